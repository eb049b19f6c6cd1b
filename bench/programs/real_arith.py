def simulate(n):
    total = 0.0; price = 10.0; rate = 0.25
    for i in range(1, n + 1):
        x = price + i % 40 * rate
        total += x * 2.5 - x / 4
        if total > 1000000.0: total -= 999999.5
    return total
def main():
    t = simulate(7000000)
    print(int(t), int(t * 100))
main()
