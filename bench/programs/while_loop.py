i = 0
s = 0
while i < 13000000:
    s += i
    i += 1
print(s)
