s = 0
for i in range(1, 20000001):
    s += i
print(s)
