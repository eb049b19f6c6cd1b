def main():
    n = 1000000
    table = {}
    v = 7
    for i in range(1, n + 1):
        v = (v * 1103515245 + 12345) % 2147483648
        table[v] = i
    v = 7
    total = 0
    for _ in range(n):
        v = (v * 1103515245 + 12345) % 2147483648
        total += table[v]
    found = 0
    for i in range(n):
        if i * 4096 in table:
            found += 1
    print(len(table), total, found)


main()
