def multiply(n):
    a = [[(i * 7 + j * 3) % 11 - 5 for j in range(n)] for i in range(n)]
    b = [[(i * 5 + j * 2) % 13 - 6 for j in range(n)] for i in range(n)]
    c = [[0] * n for _ in range(n)]
    for i in range(n):
        row = a[i]
        for j in range(n):
            s = 0
            for k in range(n):
                s += row[k] * b[k][j]
            c[i][j] = s
    checksum = 0
    for i in range(n):
        for j in range(n):
            checksum = (checksum * 31 + c[i][j]) % 1000000007
    return checksum


print(multiply(300))
