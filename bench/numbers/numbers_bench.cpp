// Times one task of the number library and prints the best time in seconds.
//   numbers_bench TASK [FILE...]
//   numbers_bench prime NUMBER COUNT
// Integer tasks read their operands as decimal texts from the files given;
// prime tests NUMBER COUNT times; the real tasks take none and work at 1000
// fraction digits, each run without the constants an earlier one kept.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "base/real_settings.h"
#include "number/big_int_theory.h"
#include "base/run_scoped.h"
#include "number/real_powers.h"
#include "number/real_trig.h"

namespace {

std::string read_file(const char* path) {
    std::ifstream f(path);
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// A value read from a file, without the text it was read from.
BIG_INT operand(const char* path) {
    BIG_INT read(read_file(path).c_str());
    return BIG_INT(read);
}

// Best of several runs, at least 0.3 seconds or 20 runs in all.
double best_time(const std::function<void()>& task) {
    double best = 1e30, total = 0;
    for (int run = 0; run < 20 && (run < 2 || total < 0.3); ++run) {
        auto start = std::chrono::steady_clock::now();
        task();
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        best = std::min(best, d.count());
        total += d.count();
    }
    return best;
}

volatile std::size_t sink;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: numbers_bench TASK [FILE...]\n");
        return 1;
    }
    std::string task = argv[1];
    double t = -1;
    if (task == "mul" && argc == 4) {
        BIG_INT a = operand(argv[2]), b = operand(argv[3]);
        t = best_time([&] { sink = a.multiply(b).limb_count(); });
    } else if (task == "div" && argc == 4) {
        BIG_INT a = operand(argv[2]), b = operand(argv[3]);
        t = best_time([&] { sink = a.divide(b).limb_count(); });
    } else if (task == "gcd" && argc == 4) {
        BIG_INT a = operand(argv[2]), b = operand(argv[3]);
        t = best_time([&] { sink = big_int_gcd(a, b).limb_count(); });
    } else if (task == "text" && argc == 3) {
        BIG_INT a = operand(argv[2]);
        t = best_time([&] {
            BIG_INT fresh(a);
            sink = std::strlen(fresh.text());
        });
    } else if (task == "prime" && argc == 4) {
        BIG_INT n(argv[2]);
        long count = std::atol(argv[3]);
        t = best_time([&] {
            std::size_t primes = 0;
            for (long i = 0; i < count; ++i) primes += big_int_is_prime(n) ? 1 : 0;
            sink = primes;
        });
    } else if (task == "fac") {
        t = best_time([&] { sink = big_int_factorial(BIG_INT(20000)).limb_count(); });
    } else if (task == "pow") {
        t = best_time([&] { sink = BIG_INT(3).power(BIG_INT(200000)).limb_count(); });
    } else {
        // The kept constants (pi, ln 2, ln 10) are forgotten before each
        // run, so that every run does the whole work.
        set_real_precision(1000);
        std::function<BIG_REAL()> f;
        if (task == "sqrt") f = [] { return real_sqrt(BIG_REAL(2)); };
        if (task == "exp") f = [] { return real_exp(BIG_REAL(1)); };
        if (task == "ln") f = [] { return real_ln(BIG_REAL(2)); };
        if (task == "pi") f = [] { return real_pi(); };
        if (!f) {
            std::fprintf(stderr, "numbers_bench: unknown task or operands: %s\n", task.c_str());
            return 1;
        }
        t = best_time([&] {
            // The kept constants (pi, ln 2, ln 10) are computed anew.
            RUN_SCOPED_BASE::reset_all();
            sink = f().limb_count();
        });
        if (argc > 2 && std::strcmp(argv[2], "print") == 0) {
            set_real_out_precision(-1);
            std::printf("%s\n", f().text());
        }
    }
    std::printf("%.6f\n", t);
    return 0;
}
