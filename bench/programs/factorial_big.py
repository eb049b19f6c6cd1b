def factorial(n):
    f = 1
    for i in range(2, n + 1):
        f *= i
    return f


def main():
    print(factorial(66000) % 1000000007)


main()
