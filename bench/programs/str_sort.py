def main():
    words = []
    v = 11
    for i in range(1000000):
        v = (v * 1103515245 + 12345) % 2147483648
        words.append("w" + str(v % 1000003) + "x" + str(v // 7 % 101))
    words.sort()
    print(len(words), words[0], words[-1], words[500000])
main()
