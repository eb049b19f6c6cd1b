def parse(s):
    if not s.lstrip("-").isdigit():
        raise ValueError("bad number")
    return int(s)

def main():
    texts = ["12", "x7", "40", "", "9", "abc", "100"]
    total = 0
    bad = 0
    for i in range(480000):
        for t in texts:
            try:
                total += parse(t)
            except ValueError:
                bad += 1
    print(total, bad)

main()
