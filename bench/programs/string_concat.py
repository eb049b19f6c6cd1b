def main():
    t = ""
    for i in range(30000000):
        t = t + "ab"
    print(len(t), t[-2:])


main()
