class Item:
    def __init__(self, name, price):
        self.name = name
        self.qty = 0
        self.price = price

def main():
    stock = {}
    v = 7
    for i in range(2500000):
        v = (v * 1103515245 + 12345) % 2147483648
        name = "item" + str(v // 65536 % 2000)
        if name not in stock:
            stock[name] = Item(name, v % 97 + 1)
        q = v // 1024 % 10 + 1
        stock[name].qty += q
    total = 0
    for name, it in stock.items():
        total = (total + it.qty * it.price) % 1000000007
    print(len(stock), total)
main()
