#!/usr/bin/env python3
"""Delayed-ACK stall: 20 TOPs one at a time against split_write_server.py (a reply and
its "." line written apart, Nagle on), by the program's client (which acknowledges
every read at once) and by Python's poplib (which does not). Prints the medians."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--driver", default=os.path.join(ROOT, "build", "bench", "net",
                                                    "velmora_pop3_bench"))
    p.add_argument("--mails", type=int, default=20)
    p.add_argument("--runs", type=int, default=5)
    args = p.parse_args()
    with tempfile.TemporaryDirectory(prefix="velmora-split.") as work:
        subprocess.run([sys.executable, os.path.join(ROOT, "tests", "fixtures", "genmails.py"),
                        "--out", work, "--count", str(args.mails)], check=True,
                       stdout=subprocess.DEVNULL)
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "split_write_server.py"),
                                   "--mails", work], stdout=subprocess.PIPE, text=True)
        try:
            port = server.stdout.readline().strip()
            env = dict(os.environ, VELMORA_BENCH_PASSWORD="x")
            clients = {
                "velmora": [args.driver, "127.0.0.1", port, "bench", "10", "1", "lockstep"],
                "poplib": [sys.executable, os.path.join(HERE, "poplib_top.py"), "127.0.0.1",
                           port, "bench", "10"],
            }
            walls = {n: [] for n in clients}
            for r in range(args.runs):
                for name in (clients if r % 2 == 0 else reversed(list(clients))):
                    out = subprocess.run(clients[name], env=env, capture_output=True, text=True,
                                         check=True).stdout
                    walls[name].append(float(out.split()[1]))
            for name, w in walls.items():
                print("%-8s %d TOPs one at a time: median %.3f s" % (name, args.mails,
                                                                  statistics.median(w)))
            print("poplib / velmora %.1f" % (statistics.median(walls["poplib"]) /
                                            statistics.median(walls["velmora"])))
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
