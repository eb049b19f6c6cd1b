def build(n):
    adjacent = [[] for _ in range(n)]
    v = 7
    for i in range(n):
        for _ in range(4):
            v = (v * 1103515245 + 12345) % 2147483648
            adjacent[i].append(v // 65536 % n)
    return adjacent


def bfs(adjacent, n, start):
    dist = [-1] * n
    dist[start] = 0
    queue = [start]
    head = 0
    while head < len(queue):
        u = queue[head]
        head += 1
        for v in adjacent[u]:
            if dist[v] < 0:
                dist[v] = dist[u] + 1
                queue.append(v)
    reached = sum(1 for d in dist if d >= 0)
    far = sum(d for d in dist if d >= 0)
    return reached * 1000000 + far


def main():
    n = 40000
    adjacent = build(n)
    s = 0
    for r in range(45):
        s += bfs(adjacent, n, r * 887)
    print(s)


main()
