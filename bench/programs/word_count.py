def main():
    words = ["the", "of", "and", "to", "in", "is", "was", "that", "for", "with", "as", "his", "on", "be", "at",
             "by", "had", "from", "not", "but", "what", "all", "were", "when", "we", "there", "can", "an",
             "your", "which", "their", "said", "if", "will", "each", "about", "how", "up", "out", "them"]
    parts = []
    size = 0
    v = 7
    while size < 7500000:
        v = (v * 75 + 74) % 65537
        word = words[v % 40]
        parts.append(word + " ")
        size += len(word) + 1
    t = "".join(parts)
    counts = {}
    w = []
    for c in t:
        if c == " ":
            key = "".join(w)
            counts[key] = counts.get(key, 0) + 1
            w = []
        else:
            w.append(c)
    if w:
        key = "".join(w)
        counts[key] = counts.get(key, 0) + 1
    most = max(counts, key=lambda k: counts[k])
    print(len(t), len(counts) , counts["the"], counts["them"], most)


main()
