def main():
    for r in range(150000):
        f = 1
        for i in range(1, 201):
            f *= i
    print(f)


main()
