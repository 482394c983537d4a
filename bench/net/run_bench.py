#!/usr/bin/env python3
"""POP3 scan benchmark: Login + TOP (10 lines) of every mail + Logout against the private
dovecot, by the program's own client (velmora_pop3_bench) one command at a time and
pipelined, by Python's poplib and by an all-in-flight pipelining Python peer, straight and
through delay_proxy.py (25 ms each way); plus a re-check through the mailbox session
whose header cache lacks the 10 newest mails (velmora_recheck_bench). Prints the medians of wall and CPU seconds and their ratios."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")


def read_state(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def create_mailbox(state, mail_dir, user, password):
    """The same layout as tests/support/Dovecot.cpp: a maildir owned by the mail user, then
    the user's passwd-file."""
    uid, gid = int(state["mail_uid"]), int(state["mail_gid"])
    home = os.path.join(state["mail_root"], user)
    maildir = os.path.join(home, "Maildir")
    for d in (home, maildir, *(os.path.join(maildir, s) for s in ("cur", "new", "tmp"))):
        os.mkdir(d, 0o700)
        if os.geteuid() == 0:
            os.chown(d, uid, gid)
    names = sorted(n for n in os.listdir(mail_dir) if n.endswith(".eml"))
    for n, name in enumerate(names, 1):
        target = os.path.join(maildir, "cur", "%d.M%06dP0.velmora:2," % (1700000000 + n, n))
        shutil.copyfile(os.path.join(mail_dir, name), target)
        if os.geteuid() == 0:
            os.chown(target, uid, gid)
    passwd = os.path.join(state["users_dir"], user)
    with open(passwd + ".tmp", "w") as f:
        f.write("%s:{PLAIN}%s::::::\n" % (user, password))
    if os.geteuid() == 0:
        os.chown(passwd + ".tmp", uid, gid)
    os.rename(passwd + ".tmp", passwd)
    return len(names)


def run_once(cmd, env):
    out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=1800)
    if out.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (cmd[0], out.stdout, out.stderr))
    fields = [l.split() for l in out.stdout.splitlines() if l.startswith("run ")][0]
    return float(fields[1]), float(fields[2]), int(fields[3]), int(fields[4])


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--driver", default=os.path.join(ROOT, "build", "bench", "net",
                                                    "velmora_pop3_bench"))
    p.add_argument("--recheck-driver", default=os.path.join(ROOT, "build", "bench", "app",
                                                            "velmora_recheck_bench"))
    p.add_argument("--mails", type=int, default=2000)
    p.add_argument("--lines", type=int, default=10)
    p.add_argument("--runs", type=int, default=5, help="runs of each client, straight")
    p.add_argument("--delayed-runs", type=int, default=3, help="runs of each, through the proxy")
    p.add_argument("--delay-ms", type=float, default=25, help="delay each way")
    p.add_argument("--lockstep-delayed-runs", type=int, default=1,
                   help="delayed runs of the two one-at-a-time clients (each takes ~100 s)")
    p.add_argument("--window", type=int, default=0, help="pipeline window (0: the client's own)")
    args = p.parse_args()
    if not os.access(args.driver, os.X_OK):
        sys.exit("no driver at %s (build the target velmora_pop3_bench, or pass --driver)"
                 % args.driver)

    work = tempfile.mkdtemp(prefix="velmora-bench.")
    dovecot_dir = os.path.join(work, "dovecot")
    proxy = None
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
        print("mailbox: %d mails, %.1f MB; TOP %d lines" % (count, size / 1e6, args.lines))

        env = dict(os.environ, VELMORA_BENCH_PASSWORD=password, QT_QPA_PLATFORM="offscreen")
        host = state["host"]
        results = {}
        modes = [("straight", state["port"], args.runs)]
        if args.delayed_runs > 0:
            proxy = subprocess.Popen([sys.executable, os.path.join(HERE, "delay_proxy.py"),
                                      "--target", "%s:%s" % (host, state["port"]),
                                      "--delay-ms", str(args.delay_ms)],
                                     stdout=subprocess.PIPE, text=True)
            modes.append(("delayed %g ms each way" % args.delay_ms, proxy.stdout.readline().strip(),
                          args.delayed_runs))
        for mode, port, runs in modes:
            clients = {
                "lockstep": [args.driver, host, port, user, str(args.lines), "1", "lockstep"],
                "pipelined": [args.driver, host, port, user, str(args.lines), "1", "pipelined",
                              str(args.window)],
                "poplib": [sys.executable, os.path.join(HERE, "poplib_top.py"), host, port, user,
                           str(args.lines)],
                "peer": [sys.executable, os.path.join(HERE, "pipelined_top.py"), host, port, user,
                         str(args.lines)],
                "recheck": [args.recheck_driver, host, port, user, "10", "1", "held"],
                "recheck-fresh": [args.recheck_driver, host, port, user, "10", "1", "fresh"],
            }
            for r in range(runs):
                # Alternate the order so that neither client always runs on a warm server.
                order = list(clients) if r % 2 == 0 else list(reversed(list(clients)))
                if mode != "straight" and r >= args.lockstep_delayed_runs:
                    # One command per round trip: minutes per run at 50 ms.
                    order = [n for n in order if n not in ("lockstep", "poplib")]
                for name in order:
                    wall, cpu, mails, got = run_once(clients[name], env)
                    results.setdefault((mode, name), []).append((wall, cpu, mails, got))
                    print("  %-28s %-13s run %d: %8.3f s wall, %6.3f s CPU" % (mode, name, r + 1,
                                                                            wall, cpu),
                          flush=True)
            got = {name: {(x[2], x[3]) for x in results[(mode, name)]}
                   for name in clients if not name.startswith("recheck") and (mode, name) in results}
            if len(set(map(frozenset, got.values()))) != 1:
                sys.exit("the clients got different mails: %s" % got)

        print()
        print("%-28s %-10s %12s %12s  %s" % ("mode", "client", "median wall", "median CPU",
                                            "wall / pipelined"))
        for mode, _, _ in modes:
            med = {name: (statistics.median(x[0] for x in runs),
                          statistics.median(x[1] for x in runs))
                   for (m, name), runs in results.items() if m == mode}
            for name, (wall, cpu) in med.items():
                print("%-28s %-10s %10.3f s %10.3f s  %6.2f" % (mode, name, wall, cpu,
                                                              wall / med["pipelined"][0]))
            ratios = ["pipelined / %s %.3f" % (n, med["pipelined"][0] / med[n][0])
                      for n in ("peer", "lockstep", "poplib") if n in med]
            ratios += ["%s / pipelined %.3f" % (n, med[n][0] / med["pipelined"][0])
                       for n in ("recheck", "recheck-fresh") if n in med]
            print("%-28s %s" % (mode, ", ".join(ratios)))
    finally:
        if proxy:
            proxy.terminate()
            proxy.wait(timeout=10)
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "stop", dovecot_dir])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
