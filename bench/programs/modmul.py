def power_chain(x, y, m, steps):
    for _ in range(steps):
        x = x * y % m
    return x


def main():
    m = 7 ** 1200 + 12345
    x = power_chain(3 ** 1000, 5 ** 1100 % m, m, 60000)
    print(x % 1000000007)


main()
