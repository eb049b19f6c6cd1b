class Node:
    __slots__ = ("value", "kids")

    def __init__(self, value):
        self.value = value
        self.kids = []


def build(depth, seed):
    n = Node(seed % 1000)
    if depth > 0:
        for j in range(1, 4):
            n.kids.append(build(depth - 1, seed * 3 + j))
    return n


def total(n):
    r = n.value
    for k in n.kids:
        r += total(k)
    return r


def count(n):
    r = 1
    for k in n.kids:
        r += count(k)
    return r


def main():
    s = 0
    for i in range(1, 12):
        t = build(10, i)
        s += total(t) + count(t)
    print(s)


main()
