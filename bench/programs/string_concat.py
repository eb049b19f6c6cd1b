t = ""
for i in range(75000):
    t = t + "ab"
print(t)
