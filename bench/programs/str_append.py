def build(n):
    t = ""
    for i in range(n):
        t = t + "ab"
    return t


t = build(3000000)
print(len(t), t[0] + t[5999999])
