// BIG_INT against python3's integers on thousands of random operand pairs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "number/big_int.h"
#include "number/big_int_theory.h"

namespace {

// Reads "op a b" lines and prints one result per line: the operations as
// BIG_INT defines them (quotient truncated toward zero, residue from 0 to
// abs(b) - 1, gcd of absolute values with gcd(0, b) = abs(b)).
const char* REFERENCE = R"PY(
import sys, math
sys.set_int_max_str_digits(0) if hasattr(sys, "set_int_max_str_digits") else None
out = []
for line in sys.stdin:
    op, a, b = line.split()
    x, y = int(a), int(b)
    if op == "+": r = x + y
    elif op == "-": r = x - y
    elif op == "*": r = x * y
    elif op == "/":
        q = abs(x) // abs(y)
        r = q if (x < 0) == (y < 0) else -q
    elif op == "%": r = x % abs(y)
    elif op == "^": r = x ** y if y >= 0 else 1
    elif op == "g": r = math.gcd(x, y)
    elif op == "l": r = 0 if x == 0 or y == 0 else x * y // math.gcd(x, y)
    elif op == "t": r = x
    out.append(str(r))
sys.stdout.write("\n".join(out) + "\n")
)PY";

// The fixed seed makes the draws repeatable. Each pick advances the one generator, so an added or
// removed draw changes all numbers after it.
struct RANDOM_NUMBERS {
    std::mt19937_64 gen{20261212};

    // Both ends are included: pick(0, 2) gives 0, 1 or 2.
    std::size_t pick(std::size_t lo, std::size_t hi) { return std::uniform_int_distribution<std::size_t>(lo, hi)(gen); }

    // Three draws in ten give up to 9 digits and only one gives 2000 or more, so short operands
    // stay common while long ones still occur.
    std::size_t length() {
        switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2: return pick(1, 9);
        case 3:
        case 4: return pick(10, 40);
        case 5:
        case 6: return pick(40, 400);
        case 7:
        case 8: return pick(400, 2000);
        default: return pick(2000, 6000);
        }
    }

    // Random digits, sometimes with long runs of 9 or 0 that stress the
    // carries and the quotient estimates.
    std::string digits(std::size_t n) {
        std::string s;
        // Style 0 forces about three quarters of the digits to 9, style 1 does so with 0, style 2
        // gives a power of ten, and 3 to 5 leave the digits as drawn.
        int style = int(pick(0, 5));
        for (std::size_t i = 0; i < n; ++i) {
            char c = char('0' + pick(0, 9));
            if (style == 0 && pick(0, 3) != 0) c = '9';
            if (style == 1 && pick(0, 3) != 0) c = '0';
            s.push_back(c);
        }
        // A leading digit from 1 to 9 makes the length exactly n and rules out zero. It writes
        // s[0], so n must be at least 1.
        s[0] = char('1' + pick(0, 8));
        if (style == 2) {
            s.assign(n, '0');
            s[0] = '1';
        }
        return s;
    }

    std::string number(std::size_t n) {
        std::string s = digits(n);
        if (pick(0, 2) == 0) s.insert(s.begin(), '-');
        // The zero replaces the sign as well, so "-0" does not come out of here.
        if (pick(0, 40) == 0) s.assign(1, '0');
        return s;
    }
};

// The letters match those of the Python reference. "t" has no branch of its own and ends at the
// last line, which returns a copy of a.
BIG_INT compute(const std::string& op, const BIG_INT& a, const BIG_INT& b) {
    if (op == "+") return a.add(b);
    if (op == "-") return a.subtract(b);
    if (op == "*") return a.multiply(b);
    if (op == "/") return a.divide(b);
    if (op == "%") return a.modulo(b);
    if (op == "^") return a.power(b);
    if (op == "g") return big_int_gcd(a, b);
    if (op == "l") return big_int_lcm(a, b);
    return BIG_INT(a);
}

// Operands stay as text so that Python and BIG_INT read the same characters.
struct PAIR {
    std::string op, a, b;
};

std::vector<PAIR> make_pairs() {
    RANDOM_NUMBERS r;
    std::vector<PAIR> pairs;
    const char* ops[] = {"+", "-", "*", "/", "%", "g", "l"};
    for (int i = 0; i < 4000; ++i) {
        std::string op = ops[i % 7];
        std::string a = r.number(r.length());
        std::string b = r.number(r.length());
        if (op == "/" || op == "%") {
            // Python and BIG_INT both raise an error on a zero divisor, which would end the run.
            if (b == "0") b = "7";
            // a dividend just beside a multiple of the divisor
            if (r.pick(0, 3) == 0 && a != "0") {
                BIG_INT m = BIG_INT(b.c_str()).multiply(BIG_INT(a.c_str()));
                // Adds -1, 0 or 1 to the product: with a = 3 and b = 7 the dividend becomes 20, 21
                // or 22, where a quotient wrong by one would show.
                m = m.add(BIG_INT(int(r.pick(0, 2)) - 1));
                a = m.text();
            }
        }
        pairs.push_back({op, a, b});
    }
    // Divisions whose sizes reach the fast algorithms.
    for (int i = 0; i < 16; ++i) {
        std::size_t nb = r.pick(2000, 20000);
        std::size_t na = nb + r.pick(0, 20000);
        // The divisor comes from digits(), which cannot give zero, so no replacement is needed
        // here.
        pairs.push_back({i % 2 ? "/" : "%", r.number(na), r.digits(nb)});
        pairs.push_back({"*", r.number(na), r.number(nb)});
    }
    for (int i = 0; i < 300; ++i) {
        // Long bases get small exponents to bound the result: 30 digits to the power 120 is at
        // most 3600 digits, 300 digits to the power 20 at most 6000.
        std::string base = r.number(r.pick(1, i < 250 ? 30 : 300));
        pairs.push_back({"^", base, std::to_string(r.pick(0, i < 250 ? 120 : 20))});
    }
    for (int i = 0; i < 300; ++i) {
        std::string t = std::string(r.pick(0, 12), '0') + r.digits(r.length());
        if (r.pick(0, 1)) t.insert(t.begin(), '-');
        // Python's int() drops the leading zeros, so "-007" must come back as "-7". The "0" only
        // fills the third field that the script's split() expects.
        pairs.push_back({"t", t, "0"});
    }
    return pairs;
}

TEST(BigIntRandom, MatchesPython) {
    if (std::system("python3 -c 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 missing";
    std::vector<PAIR> pairs = make_pairs();
    // Names of their own: other test runs may share the temporary folder.
    std::string dir = ::testing::TempDir() + "/big_int_random_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    std::string script = dir + "/reference.py";
    std::string in = dir + "/pairs.txt";
    std::string out = dir + "/results.txt";
    {
        // The block closes both streams at its end, which flushes them before Python opens the
        // files.
        std::ofstream s(script);
        s << REFERENCE;
        std::ofstream f(in);
        for (const auto& p : pairs) f << p.op << ' ' << p.a << ' ' << p.b << '\n';
    }
    std::string cmd = "python3 " + script + " < " + in + " > " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream results(out);
    int failures = 0;
    for (const auto& p : pairs) {
        std::string expected;
        // Results are matched to pairs by position alone, so a missing line stops the test.
        ASSERT_TRUE(std::getline(results, expected));
        BIG_INT a(p.a.c_str()), b(p.b.c_str());
        BIG_INT r = compute(p.op, a, b);
        // A fresh copy drops the text that a text-constructed value keeps.
        std::string got = BIG_INT(r).text();
        // The increment runs on every mismatch, but only the first five are printed; the total is
        // checked after the loop.
        if (got != expected && ++failures <= 5) {
            ADD_FAILURE() << p.op << "\n a=" << p.a.substr(0, 200) << "\n b=" << p.b.substr(0, 200) << "\n got "
                          << got.substr(0, 200) << "\n want " << expected.substr(0, 200);
        }
    }
    EXPECT_EQ(failures, 0);
    // rmdir removes only an empty folder, so the files go first.
    std::remove(script.c_str());
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir.c_str());
}

}  // namespace
