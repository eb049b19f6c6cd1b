class Stack:
    def __init__(self):
        self.items = []
    def push(self, v):
        self.items.append(v)
    def pop(self):
        return self.items.pop()
    def empty(self):
        return len(self.items) == 0

def rpn(tokens):
    s = Stack()
    for t in tokens:
        if t == "+":
            b = s.pop(); a = s.pop(); s.push(a + b)
        elif t == "*":
            b = s.pop(); a = s.pop(); s.push(a * b % 1000003)
        else:
            s.push(int(t))
    return s.pop()

def main():
    tokens = ["3", "4", "+", "5", "*", "7", "+", "2", "*", "11", "+", "13", "*", "6", "+"]
    total = 0
    for i in range(1, 340001):
        total = (total + rpn(tokens) * i) % 1000000007
    print(total)
main()
