def editdist(a, b):
    n, m = len(a), len(b)
    t = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        t[i][0] = i
    for j in range(m + 1):
        t[0][j] = j
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            c = 1
            if a[i - 1] == b[j - 1]:
                c = 0
            x = t[i - 1][j] + 1
            y = t[i][j - 1] + 1
            z = t[i - 1][j - 1] + c
            if y < x:
                x = y
            if z < x:
                x = z
            t[i][j] = x
    return t[n][m]

def word(n, seed):
    letters = "acgt"
    v = seed
    s = []
    for i in range(n):
        v = (v * 1103515245 + 12345) % 2147483648
        s.append(letters[v // 65536 % 4])
    return "".join(s)

def main():
    total = 0
    for k in range(1, 15):
        total += editdist(word(700, k), word(650, k + 100))
    print(total)

main()
