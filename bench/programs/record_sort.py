class Record:
    __slots__ = ("key", "stamp", "name")

    def __init__(self, key, stamp, name):
        self.key = key
        self.stamp = stamp
        self.name = name

    def __lt__(self, other):
        return self.key < other.key or self.key == other.key and self.stamp < other.stamp


def make(n):
    records = []
    v = 7
    for i in range(1, n + 1):
        v = (v * 1103515245 + 12345) % 2147483648
        records.append(Record(v // 65536 % 50000, i, "r" + str(i)))
    return records


def check(records):
    s = 0
    for i, x in enumerate(records, 1):
        s = (s * 31 + x.stamp * i) % 1000000007
    return s


def main():
    records = make(230000)
    records.sort()
    print(records[0].key, records[-1].key, check(records))
    records.sort(key=lambda x: x.stamp % 1000 * 1000000 + x.key)
    print(records[0].stamp, records[-1].stamp, check(records))


main()
