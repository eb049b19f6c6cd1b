def add1(a):
    return a + 1
s = 0
for i in range(1, 16000001):
    s = add1(s)
print(s)
