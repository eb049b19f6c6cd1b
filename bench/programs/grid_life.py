def step(g, n):
    r = []
    for i in range(n):
        for j in range(n):
            c = 0
            for di in range(-1, 2):
                for dj in range(-1, 2):
                    if di != 0 or dj != 0:
                        c += g[((i + di + n) % n) * n + (j + dj + n) % n]
            r.append(1 if c == 3 or (c == 2 and g[i * n + j] == 1) else 0)
    return r


def run(n, steps):
    g = [1 if (i * 7 + j * 13) % 5 == 0 else 0 for i in range(n) for j in range(n)]
    for _ in range(steps):
        g = step(g, n)
    return sum(g)


print(run(60, 150))
