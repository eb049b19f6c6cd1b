from collections import Counter


def main():
    syllables = ["ka", "lo", "mi", "ne", "su", "ta", "ri", "po", "de", "fu"]
    vocabulary = [syllables[i % 10] + syllables[i // 10 % 10] + syllables[i // 100] for i in range(500)]
    words = [vocabulary[0]]
    v = 7
    for _ in range(1400000):
        v = (v * 1103515245 + 12345) % 2147483648
        words.append(vocabulary[v // 65536 % 500])
    counts = Counter(a + " " + b for a, b in zip(words, words[1:]))
    print(len(counts), max(counts.values()), counts[words[-2] + " " + words[-1]])


main()
