def main():
    seen = set()
    kept = 0
    total = 0
    v = 7
    for _ in range(2500000):
        v = (v * 1103515245 + 12345) % 2147483648
        x = v // 1024 % 500000
        if x not in seen:
            seen.add(x)
            kept += 1
            total += x
    print(kept, total, len(seen))


main()
