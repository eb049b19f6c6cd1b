s = 0
for i in range(1, 1001):
    for j in range(1, 1001):
        s += 1
print(s)
