#!/usr/bin/env python3
"""The peer of data_bench: reads the "name = value;" records of a file with re.

Prints the number of records, the sum of their values and the milliseconds that the
extraction took (the file already read), separated by blanks.
"""
import re
import sys
import time

RECORD = re.compile(r'\s*([A-Za-z_]\w*)\s*=\s*([+-]?\d+)\s*;')


def main():
    with open(sys.argv[1], encoding='ascii', newline='') as data:
        text = data.read()
    start = time.perf_counter()
    records = 0
    total = 0
    for match in RECORD.finditer(text):
        records += 1
        total += int(match.group(2))
    ms = (time.perf_counter() - start) * 1000
    print(records, total, f'{ms:.3f}')


if __name__ == '__main__':
    main()
