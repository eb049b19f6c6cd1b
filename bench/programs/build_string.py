t = ""
for i in range(150000):
    t += "x"
print(t)
