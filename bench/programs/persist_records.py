import pickle


def main():
    records = []
    for i in range(1, 500001):
        records.append([i, "name", 2.5])
    with open("/tmp/python_bench_persist.bin", "wb") as f:
        pickle.dump(records, f)
    with open("/tmp/python_bench_persist.bin", "rb") as f:
        back = pickle.load(f)
    print(len(back), "true" if back == records else "false")


main()
