#!/usr/bin/env python3
"""Writes true_digits.zel and true_digits.out beside this script: a table of
real function calls and of real products and quotients at the precisions 0,
1, 8, 20 and 50, with the values computed here at a far higher precision by
python3's decimal module (series written below for the functions it lacks),
cut toward zero to the precision, and a fraction made only of nines lifted to
the next whole number away from zero (at precision 0 no fraction is left to
lift). Regenerate after changing a case:

    python3 tests/programs/real/generate_true_digits.py
"""
import decimal
import os
from decimal import Decimal as D

WORK = 400  # significant digits of the reference values, far beyond 50
ctx = decimal.getcontext()
ctx.prec = WORK
ctx.Emax = 10**8
ctx.Emin = -(10**8)

PRECISIONS = [0, 1, 8, 20, 50]


def with_prec(digits):
    c = decimal.Context(prec=digits, Emax=10**8, Emin=-(10**8))
    return decimal.localcontext(c)


def pi():
    # Machin: 16 atan(1/5) - 4 atan(1/239)
    def atan_inv(n):
        x = D(1) / n
        x2 = x * x
        s, t, k = x, x, 1
        while True:
            t = -t * x2
            q = t / (2 * k + 1)
            if abs(q) < D(10) ** (-decimal.getcontext().prec - 5):
                return s
            s += q
            k += 1

    return 16 * atan_inv(5) - 4 * atan_inv(239)


def sin_cos(x):
    with with_prec(WORK + len(str(int(abs(x)))) + 20):
        p = pi()
        k = (x / (2 * p)).to_integral_value(rounding=decimal.ROUND_FLOOR)
        r = x - 2 * p * k
    s, c = D(0), D(0)
    term = D(1)
    n = 0
    limit = D(10) ** (-WORK - 5)
    while abs(term) > limit or n < 4:
        if n % 4 == 0:
            c += term
        elif n % 4 == 1:
            s += term
        elif n % 4 == 2:
            c -= term
        else:
            s -= term
        n += 1
        term = term * r / n
    return s, c


def atan(x):
    if x < 0:
        return -atan(-x)
    if x > 1:
        return pi() / 2 - atan(1 / x)
    halvings = 0
    while x > D("0.01"):
        x = x / (1 + (1 + x * x).sqrt())
        halvings += 1
    s, t, k = x, x, 1
    while True:
        t = -t * x * x
        q = t / (2 * k + 1)
        if abs(q) < D(10) ** (-WORK - 5):
            break
        s += q
        k += 1
    return s * 2**halvings


def exp(x):
    with with_prec(WORK + max(0, int(x * D("0.4343"))) + 20):
        return +x.exp()


def near_one(x, f):
    """f(e^-2|x|) with the sign of x, carried with enough digits to show how
    far from 1 it lies for a large x."""
    with with_prec(WORK + int(abs(x) * D("0.87")) + 20):
        v = f(exp(-2 * abs(x)))
        return v if x > 0 else -v


FUNCTIONS = {
    "sqrt": lambda x: x.sqrt(),
    "crt": lambda x: root(x, D(3)),
    "exp": exp,
    "ln": lambda x: x.ln(),
    "ld": lambda x: x.ln() / D(2).ln(),
    "lg": lambda x: x.log10(),
    "sin": lambda x: sin_cos(x)[0],
    "cos": lambda x: sin_cos(x)[1],
    "tan": lambda x: sin_cos(x)[0] / sin_cos(x)[1],
    "cot": lambda x: sin_cos(x)[1] / sin_cos(x)[0],
    "arcsin": lambda x: atan(x / (1 + (1 - x * x).sqrt())) * 2,
    "arccos": lambda x: pi() / 2 - atan(x / (1 + (1 - x * x).sqrt())) * 2,
    "arctan": atan,
    "arccot": lambda x: pi() / 2 - atan(x),
    "sinh": lambda x: (exp(x) - exp(-x)) / 2,
    "cosh": lambda x: (exp(x) + exp(-x)) / 2,
    "tanh": lambda x: near_one(x, lambda e: (1 - e) / (1 + e)),
    "coth": lambda x: near_one(x, lambda e: (1 + e) / (1 - e)),
    "arsinh": lambda x: (x + (x * x + 1).sqrt()).ln() if x >= 0 else -(-x + (x * x + 1).sqrt()).ln(),
    "arcosh": lambda x: (x + (x * x - 1).sqrt()).ln(),
    "artanh": lambda x: ((1 + x).ln() - (1 - x).ln()) / 2,
    "arcoth": lambda x: ((x + 1).ln() - (x - 1).ln()) / 2 if x > 0 else -((1 - x).ln() - (-x - 1).ln()) / 2,
}


def root(x, n):
    return power(x, 1 / n) if n.is_finite() else None


def power(x, y):
    if y == y.to_integral_value():
        with with_prec(WORK + 100 + int(abs(y)) * 3):
            return +(x ** int(y))
    with with_prec(WORK + max(0, int(y * x.ln() * D("0.4343"))) + 20):
        return +(x ** y)


FUNCTIONS_2 = {
    "pot": power,
    "root": lambda x, n: power(x, 1 / n),
    "log": lambda x, b: x.ln() / b.ln(),
}

# The last arguments of each function give values just below a whole number
# in size (a first fraction digit 9), which precision 0 cuts and 1 lifts.
ONE_ARGUMENT = [
    ("sqrt", ["2", "0.00004", "1e-13", "4e-13", "4.9e-13", "1e-30", "99", "4", "100000000000000000001",
              "99.9", "0.99", "8.99999999999"]),
    ("crt", ["8", "27", "2", "1e-9", "0.001", "1000000", "999", "0.999"]),
    ("exp", ["1", "-1", "10", "0.5", "1e-9", "-1e-9", "100", "-100", "-1000", "2302.6", "2.3", "-0.0001", "0.693"]),
    ("ln", ["2", "0.01", "1000", "1e-9", "1.00000000000000000001", "0.9999999999", "1e-300", "1e100", "3", "2.7",
            "0.37", "7.38"]),
    ("lg", ["1000", "1e-6", "1e-12", "4e-13", "3e-13", "2", "0.5", "99", "0.101", "999999999"]),
    ("ld", ["8", "1024", "3", "0.125", "1023", "0.51"]),
    ("sin", ["1", "-1", "1000000", "1e-9", "3.14159265358979", "100", "1e20", "1.5", "-1.5707", "4.7"]),
    ("cos", ["1", "1000000", "1.5707963267948966", "0.5", "1e-5", "-3", "0.01", "3.14"]),
    ("tan", ["1", "1.5707963", "-0.5", "100", "0.78", "-0.785", "1.4711"]),
    ("cot", ["1", "0.00001", "3.14159", "-2", "0.79", "0.1003"]),
    ("arcsin", ["0.3", "1", "-1", "0.999999999", "1e-9", "0.5", "0.84", "-0.8414"]),
    ("arccos", ["0.3", "1", "-1", "0.999999999", "-0.5", "0.541", "-0.416"]),
    ("arctan", ["1", "2", "-2", "1e-9", "1000000000", "0.5", "1.5574", "-1.55"]),
    ("arccot", ["0", "2", "-2", "1000000000", "0.6421", "-0.6421"]),
    ("sinh", ["1", "1e-9", "10", "-20", "0.5", "0.881", "-1.4436"]),
    ("cosh", ["1", "1e-5", "10", "-20", "1.3169", "2.99"]),
    ("tanh", ["1", "5001", "-6000", "1e-9", "20", "0.5", "3", "-20"]),
    ("coth", ["1", "5001", "-6000", "0.00001", "-0.5", "0.5494", "-0.5494"]),
    ("arsinh", ["1", "-1", "1e-9", "1000000000", "0.5", "1.1752", "-3.6268"]),
    ("arcosh", ["1", "2", "1.0000000000001", "1.00000000000025", "1000000000", "1.543", "3.7621"]),
    ("artanh", ["0.5", "-0.5", "0.99999999", "1e-9", "-0.9999999999", "0.7615", "-0.964"]),
    ("arcoth", ["2", "-2", "1.00000001", "1000000000", "1.313", "-1.0373"]),
]

TWO_ARGUMENTS = [
    ("root", [("16", "4"), ("2", "7"), ("32", "2.5"), ("1e-12", "3"), ("8", "-3"), ("2", "0.5"), ("999", "3"),
              ("0.99", "2")]),
    ("pot", [("0.5", "-20"), ("0.7", "-20"), ("0.001", "-5"), ("4", "0.5"), ("2", "10.0"), ("1e-9", "0.5"),
             ("2", "0.5"), ("10", "-0.5"), ("1.5", "2"), ("-2", "3"), ("3", "-3"), ("0.5", "100.5"),
             ("1.99", "1"), ("-1.99", "1"), ("0.101", "-1"), ("2", "3.32")]),
    ("log", [("8", "4"), ("1000", "10"), ("2", "1.0000001"), ("0.001", "10"), ("5", "0.5"), ("99", "10"),
             ("0.5", "2.01")]),
]

# The arithmetic whose result is cut: products and quotients, with divisors
# far below a unit of the precision, quotients just below a whole number and
# dividends with more digits than the precision.
ARITHMETIC = {
    "/": [("1", "3"), ("2", "3"), ("-2", "3"), ("10", "0.5"), ("1", "0.000000001"), ("1", "3e-9"), ("1", "1e-60"),
          ("0.99999999", "1"), ("1", "1.00000001"), ("-1", "1.0000000001"), ("7", "2"), ("19", "2"), ("29", "3"),
          ("-29", "3"), ("22", "7"), ("123456789.123456789", "0.000123"), ("1e-30", "3"),
          ("2", "2.00000000000000000000000000000000000000000000000000000001"), ("1e-10", "3e-10"),
          ("5", "-0.999999999999"), ("0", "7"), ("1e20", "1e-20"), ("0.19", "0.2"), ("9.99", "1"),
          ("0.12345678912345678912345678912345678912345678912345678912345", "0.1")],
    "*": [("0.33333333", "3"), ("0.333333333333", "3"), ("1.5", "1.5"), ("-0.999", "1.0001"), ("123.456", "0.001"),
          ("0.1", "0.1"), ("-3.14159265358979323846", "2"), ("1e-30", "1e-30"), ("0.95", "1"),
          ("1.99999999999999999999999", "1"), ("-0.19", "5")],
}

ARITHMETIC_VALUES = {"/": lambda a, b: a / b, "*": lambda a, b: a * b}

# Refused calls: the message quotes the number the program wrote.
REFUSED = [
    ("sqrt", "-1", None, "-1"), ("ln", "0", None, "0.0"), ("ln", "-2", None, "-2"), ("crt", "-8", None, "-8"),
    ("arcosh", "0.9999999999", None, "0.9999999999"), ("artanh", "1", None, "1"), ("arcoth", "0.5", None, "0.5"),
    ("coth", "0", None, "0"), ("cot", "0", None, "0"), ("arcsin", "1.0000001", None, "1.0000001"),
    ("pot", "-2", "0.5", "-2"), ("pot", "0", "-1", "0"), ("root", "-8", "3", "-8"), ("log", "2", "-3", "-3"),
]

# Only an exact zero divides by 0.
REFUSED_QUOTIENTS = ["0", "0.000", "-0"]


# The functions whose value at a decimal argument can be a decimal other than
# at 0 and 1: roots, powers and logarithms.
ALGEBRAIC = {"sqrt", "crt", "root", "pot", "log", "ld", "lg"}


def cut(value, p, name):
    """The value cut toward zero to p fraction digits, a fraction of p nines
    lifted; as the interpreter prints it with every digit shown."""
    with with_prec(WORK * 20):
        return text(cut_exactly(value, p, name in ALGEBRAIC), p)


def cut_exactly(value, p, may_be_exact):
    """The digits of the finished value as an integer of p fraction digits."""
    scaled = value.scaleb(p)
    nearest = scaled.to_integral_value(rounding=decimal.ROUND_HALF_EVEN)
    # A root, power or logarithm this close to a cut point is on it.
    if may_be_exact and abs(scaled - nearest) < D(10) ** -150:
        scaled = nearest
    q = int(scaled.to_integral_value(rounding=decimal.ROUND_DOWN))
    unit = 10**p
    if p > 0 and abs(q) % unit == unit - 1:
        q = (abs(q) // unit + 1) * unit * (1 if q > 0 else -1)
    return q


def text(q, p):
    negative = q < 0
    digits = str(abs(q)).rjust(p + 1, "0")
    whole, fraction = digits[: len(digits) - p], digits[len(digits) - p :]
    fraction = fraction.rstrip("0")
    if q == 0:
        return "0"
    return ("-" if negative else "") + whole + ("." + fraction if fraction else "")


def is_pole(name, x, p):
    """tan and cot are refused where their divisor, the cosine or the sine,
    cut to four digits more than the precision, is zero."""
    if name not in ("tan", "cot"):
        return False
    divisor = sin_cos(x)[1 if name == "tan" else 0]
    return abs(divisor) < D(10) ** -(p + 4)


def literal(x):
    return f'real:("{x}")'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    program = [
        "#( generated by generate_true_digits.py: real functions against values computed",
        "   independently at a far higher precision, cut toward zero, nines lifted )#",
        "real x;",
        "error e;",
    ]
    output = []
    for p in PRECISIONS:
        program.append(f"x.set_prec({p});")
        for name, args in ONE_ARGUMENT:
            for a in args:
                program.append(f'outl("{name} {a} {p}: ", {literal(a)}.{name}());')
                if is_pole(name, D(a), p):
                    program.append("catch(e, {outl(e)});")
                    output.append(f"Function 'real:{name}': Infeasible function argument '{a}'")
                else:
                    output.append(f"{name} {a} {p}: {cut(FUNCTIONS[name](D(a)), p, name)}")
        for name, pairs in TWO_ARGUMENTS:
            for a, b in pairs:
                program.append(f'outl("{name} {a} {b} {p}: ", {literal(a)}.{name}({literal(b)}));')
                output.append(f"{name} {a} {b} {p}: {cut(FUNCTIONS_2[name](D(a), D(b)), p, name)}")
        program.append(f'outl("pi {p}: ", x.pi());')
        output.append(f"pi {p}: {cut(pi(), p, 'pi')}")
        for op, pairs in ARITHMETIC.items():
            for a, b in pairs:
                program.append(f'outl("{a} {op} {b} {p}: ", {literal(a)} {op} {literal(b)});')
                output.append(f"{a} {op} {b} {p}: {cut(ARITHMETIC_VALUES[op](D(a), D(b)), p, op)}")
    for name, a, b, quoted in REFUSED:
        call = f"{literal(a)}.{name}({literal(b) if b else ''})"
        program.append(f"outl({call});")
        program.append("catch(e, {outl(e)});")
        output.append(f"Function 'real:{name}': Infeasible function argument '{quoted}'")
    for b in REFUSED_QUOTIENTS:
        program.append(f"outl({literal('1')} / {literal(b)});")
        program.append("catch(e, {outl(e)});")
        output.append("Operator '/': Division by 0")
    with open(os.path.join(here, "true_digits.zel"), "w") as f:
        f.write("\n".join(program) + "\n")
    with open(os.path.join(here, "true_digits.out"), "w") as f:
        f.write("\n".join(output) + "\n")


if __name__ == "__main__":
    main()
