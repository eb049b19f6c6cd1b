def main():
    parts = []
    for i in range(1, 200001):
        parts.append("The Quick brown fox " + str(i % 97) + " jumps. ")
    text = "".join(parts)
    vowels = 0
    upper = 0
    for i in range(3):
        for c in text:
            if c == 'a' or c == 'e' or c == 'i' or c == 'o' or c == 'u':
                vowels += 1
            if c.isupper():
                upper += 1
    print(len(text), vowels, upper)
main()
