s = 0
for i in range(1, 18000001):
    s += i
print(s)
