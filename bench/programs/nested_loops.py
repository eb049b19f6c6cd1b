def main():
    s = 0
    for i in range(1, 5001):
        for j in range(1, 10001):
            s += 1
    print(s)


main()
