def fibonacci(steps):
    a, b = 0, 1
    for _ in range(steps):
        a, b = b, a + b
    return a


def main():
    f = fibonacci(400000)
    print(f % 1000000007)


main()
