import os


def main():
    name = "line_fields.txt"
    lines = []
    for i in range(1, 1200001):
        lines.append("%d %d item\n" % (i, i * 2))
    with open(name, "w") as f:
        f.write("".join(lines))
    n = 0
    total = 0
    with open(name) as f:
        for line in f:
            n += 1
            words = line.split()
            total += int(words[1])
    os.remove(name)
    print(n, total)


main()
