def sieve(n):
    composite = [False] * (n + 1)
    i = 2
    while i * i <= n:
        if not composite[i]:
            for j in range(i * i, n + 1, i):
                composite[j] = True
        i += 1
    return sum(1 for i in range(2, n + 1) if not composite[i])


print(sieve(14000000))
