def main():
    l = []
    v = 7
    for i in range(1600000):
        v = (v * 75 + 74) % 65537
        l.append(v)
    l.sort()
    first = next(i for i, x in enumerate(l) if x > 32768)
    last = next(i for i in range(len(l) - 1, -1, -1) if l[i] < 100)
    print(len(l), l[0], l[-1], first, last)


main()
