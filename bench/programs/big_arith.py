for r in range(3000):
    a, b = 0, 1
    for i in range(5000):
        a, b = b, a + b
m = 1000000007
print(b % m, (a * b) % m)
