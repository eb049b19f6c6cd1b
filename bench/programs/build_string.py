def main():
    t = ""
    for i in range(40000000):
        t += "x"
    print(len(t), t[-1])


main()
