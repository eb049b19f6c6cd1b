def main():
    n = 250000
    nodes = list(range(n + 1))
    edges = {}
    leaving = [[] for _ in nodes]
    for i in range(1, n + 1):
        edges.setdefault((0, i), []).append(i)
        leaving[0].append(i)
    total = 0
    for target in leaving[0]:
        total += edges[(0, target)][0]
    reads = 0
    for i in range(1, n + 1):
        reads += edges[(0, i)][0]
    print(len(nodes), len(edges), total, reads, len(leaving[0]))


main()
