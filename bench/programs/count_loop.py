def main():
    s = 0
    for i in range(1, 50000001):
        s += i
    print(s)


main()
