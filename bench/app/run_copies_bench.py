#!/usr/bin/env python3
"""Deleting with kept copies beside deleting without: 200 marked mails of 20 KB, straight to
the private dovecot and through delay_proxy.py (25 ms each way, a 50 ms round trip); then the
resident memory while one 50 MB mail is copied. A fresh mailbox for every run. Prints every
run and the medians."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench", "net"))
from run_bench import FIXTURES, create_mailbox, read_state  # noqa: E402


def write_mails(folder, count, size):
    os.makedirs(folder)
    for n in range(count):
        head = "From: s%d@example.org\r\nSubject: mail %d\r\n\r\n" % (n, n)
        line = ("line of mail %d " % n).ljust(76, "x") + "\r\n"
        body = line * (max(size - len(head), 0) // len(line) + 1)
        with open(os.path.join(folder, "%06d.eml" % n), "w", newline="") as f:
            f.write(head + body)


def run(driver, host, port, state, work, count, size, mode, sample=False):
    name = "b%s" % os.urandom(4).hex()
    mails = os.path.join(work, name)
    write_mails(mails, count, size)
    password = os.urandom(12).hex()
    create_mailbox(state, mails, name, password)
    shutil.rmtree(mails)
    env = dict(os.environ, VELMORA_BENCH_PASSWORD=password)
    cmd = [driver, host, port, name, mode] + (["sample"] if sample else [])
    out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=1800)
    if out.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (driver, out.stdout, out.stderr))
    lines = {l.split()[0]: l.split()[1:] for l in out.stdout.splitlines()}
    return lines


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--driver", default=os.path.join(ROOT, "build", "bench", "app",
                                                    "velmora_copies_bench"))
    p.add_argument("--mails", type=int, default=200)
    p.add_argument("--size", type=int, default=20 * 1024)
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--delay-ms", type=float, default=25)
    p.add_argument("--big-mb", type=int, default=50)
    args = p.parse_args()
    work = tempfile.mkdtemp(prefix="velmora-copies.")
    proxy = None
    try:
        dovecot_dir = os.path.join(work, "dovecot")
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "start", dovecot_dir], check=True,
                       stdout=subprocess.DEVNULL)
        state = read_state(os.path.join(dovecot_dir, "state"))
        host = state["host"]
        proxy = subprocess.Popen([sys.executable, os.path.join(ROOT, "bench", "net",
                                                               "delay_proxy.py"),
                                  "--target", "%s:%s" % (host, state["port"]),
                                  "--delay-ms", str(args.delay_ms)],
                                 stdout=subprocess.PIPE, text=True)
        delayed = proxy.stdout.readline().strip()
        print("%d mails of %d bytes, %d runs each" % (args.mails, args.size, args.runs))
        for label, port in (("straight", state["port"]),
                            ("%g ms each way" % args.delay_ms, delayed)):
            for mode in ("plain", "copies"):
                walls = []
                for _ in range(args.runs):
                    r = run(args.driver, host, port, state, work, args.mails, args.size, mode)
                    walls.append(float(r["run"][0]))
                    print("  %-16s %-6s %.3f s (cpu %s s, %s deleted)" %
                          (label, mode, walls[-1], r["run"][1], r["run"][2]))
                print("%-16s %-6s median %.3f s" % (label, mode, statistics.median(walls)))
        r = run(args.driver, host, delayed, state, work, 1, args.big_mb * 1024 * 1024, "copies",
                sample=True)
        # The driver's peak RSS is not shown: a child inherits its parent's high-water mark.
        print("one %d MB mail copied at %g ms each way: %.2f s, resident %s..%s KB during it" %
              (args.big_mb, args.delay_ms, float(r["run"][0]), r["rss"][0], r["rss"][1]))
    finally:
        if proxy:
            proxy.terminate()
            proxy.wait()
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "stop",
                        os.path.join(work, "dovecot")], stdout=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
