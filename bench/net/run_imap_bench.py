#!/usr/bin/env python3
"""IMAP scan beside the POP3 scan of the same mails, in the same run, against the private
dovecot: velmora_imap_bench (Login, EXAMINE, one UID FETCH of size, flags, header and the
first bytes of every mail, Logout) and velmora_pop3_bench pipelined (Login, TOP of every
mail, QUIT), straight and through delay_proxy.py (25 ms each way). Prints every run, the
medians of wall and CPU seconds, and IMAP / POP3."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
sys.path.insert(0, HERE)
from run_bench import create_mailbox, read_state, run_once  # noqa: E402


def start_proxy(host, port, delay_ms):
    proxy = subprocess.Popen([sys.executable, os.path.join(HERE, "delay_proxy.py"),
                              "--target", "%s:%s" % (host, port), "--delay-ms", str(delay_ms)],
                             stdout=subprocess.PIPE, text=True)
    return proxy, proxy.stdout.readline().strip()


def main():
    p = argparse.ArgumentParser(description=__doc__)
    build = os.path.join(ROOT, "build", "bench", "net")
    p.add_argument("--imap-driver", default=os.path.join(build, "velmora_imap_bench"))
    p.add_argument("--pop3-driver", default=os.path.join(build, "velmora_pop3_bench"))
    p.add_argument("--mails", type=int, default=2000)
    p.add_argument("--lines", type=int, default=10, help="POP3 TOP lines")
    p.add_argument("--preview", type=int, default=1024, help="IMAP first bytes of the text")
    p.add_argument("--runs", type=int, default=5, help="runs of each client, straight")
    p.add_argument("--delayed-runs", type=int, default=5, help="runs of each, through the proxy")
    p.add_argument("--delay-ms", type=float, default=25, help="delay each way")
    args = p.parse_args()
    for driver in (args.imap_driver, args.pop3_driver):
        if not os.access(driver, os.X_OK):
            sys.exit("no driver at %s (build velmora_imap_bench and velmora_pop3_bench)" % driver)

    work = tempfile.mkdtemp(prefix="velmora-imap-bench.")
    dovecot_dir = os.path.join(work, "dovecot")
    proxies = []
    try:
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "start", dovecot_dir], check=True,
                       stdout=subprocess.DEVNULL)
        state = read_state(os.path.join(dovecot_dir, "state"))
        mail_dir = os.path.join(work, "mails")
        subprocess.run([sys.executable, os.path.join(FIXTURES, "genmails.py"), "--out", mail_dir,
                        "--count", str(args.mails)], check=True)
        user, password = "bench", os.urandom(12).hex()
        count = create_mailbox(state, mail_dir, user, password)
        size = sum(os.path.getsize(os.path.join(mail_dir, n)) for n in os.listdir(mail_dir))
        print("mailbox: %d mails, %.1f MB; POP3 TOP %d lines, IMAP first %d bytes"
              % (count, size / 1e6, args.lines, args.preview))
        env = dict(os.environ, VELMORA_BENCH_PASSWORD=password)
        host = state["host"]
        modes = [("straight", state["imap_port"], state["port"], args.runs)]
        if args.delayed_runs > 0:
            imap_proxy, imap_port = start_proxy(host, state["imap_port"], args.delay_ms)
            pop3_proxy, pop3_port = start_proxy(host, state["port"], args.delay_ms)
            proxies += [imap_proxy, pop3_proxy]
            modes.append(("delayed %g ms each way" % args.delay_ms, imap_port, pop3_port,
                          args.delayed_runs))
        results = {}
        for mode, imap_port, pop3_port, runs in modes:
            clients = {
                "imap": [args.imap_driver, host, imap_port, user, str(args.preview), "1"],
                "pop3": [args.pop3_driver, host, pop3_port, user, str(args.lines), "1",
                         "pipelined"],
            }
            for r in range(runs):
                order = list(clients) if r % 2 == 0 else list(reversed(list(clients)))
                for name in order:
                    wall, cpu, mails, got = run_once(clients[name], env)
                    if mails != count:
                        sys.exit("%s saw %d mails, not %d" % (name, mails, count))
                    results.setdefault((mode, name), []).append((wall, cpu))
                    print("  %-24s %-5s run %d: %8.3f s wall, %6.3f s CPU, %d bytes"
                          % (mode, name, r + 1, wall, cpu, got), flush=True)
        print()
        print("%-24s %-6s %12s %12s" % ("mode", "client", "median wall", "median CPU"))
        for mode, _, _, _ in modes:
            med = {name: (statistics.median(x[0] for x in runs),
                          statistics.median(x[1] for x in runs))
                   for (m, name), runs in results.items() if m == mode}
            for name, (wall, cpu) in sorted(med.items()):
                print("%-24s %-6s %10.3f s %10.3f s" % (mode, name, wall, cpu))
            print("%-24s imap / pop3 wall %.2f" % (mode, med["imap"][0] / med["pop3"][0]))
    finally:
        for proxy in proxies:
            proxy.terminate()
            proxy.wait(timeout=10)
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "stop", dovecot_dir])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
