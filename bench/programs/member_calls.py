class Counter:
    def __init__(self):
        self.n = 0

    def bump(self, k):
        self.n = self.n + k

    def get(self, k):
        return self.n + k


def main():
    c = Counter()
    s = 0
    for i in range(1, 14000001):
        c.bump(i)
        s = c.get(1)
    print(s)


main()
