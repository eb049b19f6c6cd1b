import os
def write(n):
    with open("file_records.txt", "w") as f:
        for i in range(1, n + 1): f.write("id" + str(i) + "," + str(i % 13) + "," + str(i * 7 % 1000) + ",note\n")
def read():
    lines = 0; total = 0
    with open("file_records.txt") as f:
        for line in f:
            lines += 1
            fields = line.rstrip("\n").split(",")
            total += int(fields[1]) * int(fields[2])
    os.remove("file_records.txt")
    return lines, total
def main():
    write(700000)
    a, b = read()
    print(a, b)
main()
