class P:
    def __init__(self):
        self.k = 0
        self.name = ""


def fib(n, tag):
    if n < 2:
        return n
    return fib(n - 1, tag) + fib(n - 2, tag)


def depth(n, p):
    if n < p.k:
        return n
    return depth(n - 1, p) + depth(n - 2, p)


def walk(p, n, sep):
    if n < p.k:
        return n
    return walk(p, n - 1, sep) + walk(p, n - 2, sep + "") - 1


def main():
    q = P()
    q.k = 2
    q.name = "q"
    print(fib(32, "x"), depth(32, q), walk(q, 32, "-"))


main()
