for r in range(100000):
    f = 1
    for i in range(1, 201):
        f *= i
print(f)
