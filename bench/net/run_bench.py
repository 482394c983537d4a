#!/usr/bin/env python3
"""POP3 scan benchmark: Login + TOP (10 lines) of every mail + Logout against the private
dovecot, by the program's own client (velmora_pop3_bench) and by Python's poplib, straight
and through delay_proxy.py (25 ms each way). Prints the medians of wall and CPU seconds."""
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
    p.add_argument("--mails", type=int, default=2000)
    p.add_argument("--lines", type=int, default=10)
    p.add_argument("--runs", type=int, default=5, help="runs of each client, straight")
    p.add_argument("--delayed-runs", type=int, default=3, help="runs of each, through the proxy")
    p.add_argument("--delay-ms", type=float, default=25, help="delay each way")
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
                "velmora": [args.driver, host, port, user, str(args.lines)],
                "poplib": [sys.executable, os.path.join(HERE, "poplib_top.py"), host, port, user,
                           str(args.lines)],
            }
            for r in range(runs):
                # Alternate the order so that neither client always runs on a warm server.
                order = list(clients) if r % 2 == 0 else list(reversed(list(clients)))
                for name in order:
                    wall, cpu, mails, got = run_once(clients[name], env)
                    results.setdefault((mode, name), []).append((wall, cpu, mails, got))
                    print("  %-28s %-8s run %d: %8.3f s wall, %6.3f s CPU" % (mode, name, r + 1,
                                                                            wall, cpu),
                          flush=True)
            a, b = results[(mode, "velmora")], results[(mode, "poplib")]
            if {(x[2], x[3]) for x in a} != {(x[2], x[3]) for x in b}:
                sys.exit("the two clients got different mails: %s vs %s" % (a[0][2:], b[0][2:]))

        print()
        print("%-28s %-8s %12s %12s %s" % ("mode", "client", "median wall", "median CPU",
                                          "poplib/velmora wall"))
        for mode, _, _ in modes:
            med = {}
            for name in ("velmora", "poplib"):
                runs = results[(mode, name)]
                med[name] = (statistics.median(x[0] for x in runs),
                             statistics.median(x[1] for x in runs))
            for name in ("velmora", "poplib"):
                ratio = "%.2f" % (med["poplib"][0] / med["velmora"][0]) if name == "poplib" else ""
                print("%-28s %-8s %10.3f s %10.3f s %s" % (mode, name, med[name][0], med[name][1],
                                                          ratio))
    finally:
        if proxy:
            proxy.terminate()
            proxy.wait(timeout=10)
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "stop", dovecot_dir])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
