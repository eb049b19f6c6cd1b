s = 0
for i in range(1, 5001):
    for j in range(1, 5001):
        s += 1
print(s)
