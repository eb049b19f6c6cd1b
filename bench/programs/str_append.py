def build(n):
    t = ""
    for i in range(n):
        t = t + "ab"
    return t


t = build(30000000)
print(len(t), t[0] + t[59999999])
