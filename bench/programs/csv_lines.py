def process(n):
    fields = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"]
    v = 7
    checksum = 0
    out = ""
    for _ in range(n):
        words = []
        for _ in range(6):
            v = (v * 1103515245 + 12345) % 2147483648
            words.append(fields[v // 65536 % 8])
        line = ",".join(words)
        out = ";".join(word.upper() for word in line.split(","))
        checksum = (checksum * 31 + len(out)) % 1000000007
    return checksum * 100 + len(out)


print(process(700000))
