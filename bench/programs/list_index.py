def random_reads(n, rounds):
    l = list(range(1, n + 1))
    v = 7
    s = 0
    for i in range(rounds):
        v = (v * 75 + 74) % 65537
        s += l[v % n]
    for i in range(rounds):
        v = (v * 75 + 74) % 65537
        s -= l[v % n]
    return s + len(l)


print(random_reads(60000, 4000000))
