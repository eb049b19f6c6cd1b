def main():
    i = 0
    s = 0
    while i < 45000000:
        s += i
        i += 1
    print(s)


main()
