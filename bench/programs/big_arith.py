def main():
    for r in range(4500):
        a, b = 0, 1
        for i in range(5000):
            a, b = b, a + b
    m = 1000000007
    print(b % m, (a * b) % m)


main()
