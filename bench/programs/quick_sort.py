def qsort(l):
    if len(l) < 2:
        return list(l)
    p = l[0]
    less = []
    more = []
    for x in l:
        if x < p:
            less.append(x)
        elif x > p:
            more.append(x)
    r = qsort(less)
    for x in l:
        if x == p:
            r.append(x)
    r.extend(qsort(more))
    return r

def main():
    data = []
    v = 7
    for i in range(200000):
        v = (v * 1103515245 + 12345) % 2147483648
        data.append(v // 65536 % 100000)
    for k in range(6):
        s = qsort(data)
    t = 0
    for i, v in enumerate(s, 1):
        t = (t + v * i) % 1000000007
    print(len(s), t)
main()
