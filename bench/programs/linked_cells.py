class Cell:
    def __init__(self, val, nxt):
        self.val = val; self.next = nxt
def run(n, rounds):
    head = Cell(0, None)
    for i in range(1, n + 1): head = Cell(i, head)
    total = 0
    for r in range(1, rounds + 1):
        p = head
        while p is not None:
            total = (total + p.val * r) % 1000000007
            p = p.next
    return total
def main(): print(run(2000, 4500))
main()
