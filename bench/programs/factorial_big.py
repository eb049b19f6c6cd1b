def factorial(n):
    f = 1
    for i in range(2, n + 1):
        f *= i
    return f


def main():
    print(factorial(80000) % 1000000007)


main()
