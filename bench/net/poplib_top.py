#!/usr/bin/env python3
"""The same work as velmora_pop3_bench with Python's poplib, in the same output format:
   run <wall seconds> <cpu seconds> <mails> <bytes of all TOP texts>
The password comes from VELMORA_BENCH_PASSWORD."""
import os
import poplib
import sys
import time


def main():
    if len(sys.argv) < 4 or "VELMORA_BENCH_PASSWORD" not in os.environ:
        sys.exit("usage: poplib_top.py HOST PORT USER [LINES [RUNS]]")
    host, port, user = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    lines = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    for _ in range(runs):
        wall0, cpu0 = time.perf_counter(), time.process_time()
        pop = poplib.POP3(host, port)
        pop.user(user)
        pop.pass_(os.environ["VELMORA_BENCH_PASSWORD"])
        count = pop.stat()[0]
        pop.list()
        size = 0
        for n in range(1, count + 1):
            # Lines come back without CR LF and with the stuffing dot removed.
            size += sum(len(line) + 2 for line in pop.top(n, lines)[1])
        pop.quit()
        print("run %.6f %.6f %d %d" % (time.perf_counter() - wall0, time.process_time() - cpu0,
                                       count, size), flush=True)


if __name__ == "__main__":
    main()
