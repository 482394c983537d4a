#!/usr/bin/env python3
"""The real wizard from Next to the list on screen (velmora_wizard_bench, offscreen) against
the private dovecot, with 2,000 and 20,000 mails and an empty mailbox (the memory baseline),
beside the all-in-flight Python peer (bench/net/pipelined_top.py), in one run: straight,
through delay_proxy.py (25 ms each way), and over TLS (POP3S, STLS). Prints every run and the
medians of wall and CPU seconds and of the peak resident memory, the memory above the empty
mailbox's as a multiple of the header bytes fetched (and above a one-mail list's, which has
the list window open, per header byte above its one mail's), and the CPU per mail.

A returning user's program has met the server before: each mode starts with one untimed check
per mailbox, and what it left beside the header cache (the server's capabilities, never the
headers) is handed to every timed check of that mode (VELMORA_BENCH_STATE). --compare-driver
runs a second build (e.g. the one before a change) in the same rounds, side by side."""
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
sys.path.insert(0, os.path.join(ROOT, "bench", "net"))
from run_bench import create_mailbox, read_state  # noqa: E402

# Security as the settings number it (settings/Security.h): none, POP3S, STLS.
SECURITY = {"plain": "0", "stls": "1", "pop3s": "2"}


def run_once(cmd, env):
    out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=1800)
    if out.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (" ".join(cmd), out.stdout, out.stderr))
    for line in out.stdout.splitlines():
        if line.startswith("malloc "):
            print("    " + line, flush=True)
    return [l.split()[1:] for l in out.stdout.splitlines() if l.startswith("run ")][0]


def system_trust(work, ca):
    """A copy of /etc/ssl/certs with the authority added as update-ca-certificates leaves it
    (a file, its hash link, the bundle), and the command prefix that runs a client with that
    copy bound over /etc/ssl/certs in a private mount namespace: nothing of the machine
    changes."""
    certs = os.path.join(work, "certs")
    shutil.copytree("/etc/ssl/certs", certs, symlinks=True)
    shutil.copy(ca, os.path.join(certs, "velmora-bench-ca.pem"))
    digest = subprocess.run(["openssl", "x509", "-hash", "-noout", "-in", ca], check=True,
                            capture_output=True, text=True).stdout.strip()
    os.symlink("velmora-bench-ca.pem", os.path.join(certs, digest + ".0"))
    with open(ca) as src, open(os.path.join(certs, "ca-certificates.crt"), "a") as bundle:
        bundle.write(src.read())
    return ["unshare", "-m", "sh", "-c", 'mount --bind "$0" /etc/ssl/certs && exec "$@"', certs]


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--driver", default=os.path.join(ROOT, "build-rel", "bench", "app",
                                                    "velmora_wizard_bench"),
                   help="the driver; its rows are \"wizard\"")
    p.add_argument("--before", "--compare-driver", dest="compare_driver",
                   help="a second driver (an earlier build) run beside the first, each against "
                        "its own empty-mailbox baseline (its rows are \"before\")")
    p.add_argument("--mails", default="2000,20000", help="mailbox sizes, comma-separated")
    p.add_argument("--lines", type=int, default=10)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--delay-ms", type=float, default=25, help="delay each way; 0: none")
    p.add_argument("--modes", default="plain,delayed",
                   help="of plain, delayed, pop3s, stls, pop3s-delayed, stls-delayed")
    can_mount = os.geteuid() == 0 and shutil.which("unshare") is not None
    p.add_argument("--trust", choices=("system", "extra"),
                   default="system" if can_mount else "extra",
                   help="TLS: the test authority installed in the system's store, as a user's "
                        "own server's would be (a private copy of /etc/ssl/certs bound over it "
                        "in a mount namespace; root only, the default there), or named by "
                        "VELMORA_TLS_CA_FILE, which makes the program load every system root "
                        "itself")
    p.add_argument("--wrap", default="",
                   help="a command the wizard runs under, e.g. \"heaptrack -o /tmp/h\" for "
                        "where its memory goes (the times are then the tool's)")
    p.add_argument("--exit-at-list", action="store_true",
                   help="the wizard ends at the list's first paint, so a heap profiler's peak "
                        "(--wrap) is the one measured; no times, no summary")
    args = p.parse_args()
    if args.trust == "system" and not can_mount:
        sys.exit("--trust system needs root and unshare")
    drivers = {"wizard": args.driver}
    if args.compare_driver:
        drivers["before"] = args.compare_driver
    for driver in drivers.values():
        if not os.access(driver, os.X_OK):
            sys.exit("no driver at %s (build the target velmora_wizard_bench)" % driver)
    # A one-mail list beside the empty mailbox: the list window's own cost (its drawing
    # buffer, its widgets) is the same for any number of mails, so the memory above the
    # one-mail list is what the mails cost.
    sizes = [1] + [int(n) for n in args.mails.split(",") if int(n) != 1]
    wanted = args.modes.split(",")

    work = tempfile.mkdtemp(prefix="velmora-wizard-bench.")
    dovecot_dir = os.path.join(work, "dovecot")
    proxies = []
    try:
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "start", dovecot_dir], check=True,
                       stdout=subprocess.DEVNULL)
        state = read_state(os.path.join(dovecot_dir, "state"))
        host = state["host"]
        password = os.urandom(12).hex()
        boxes = {}
        for n in [0] + sizes:
            user = "bench%d" % n
            mail_dir = os.path.join(work, "mails%d" % n)
            if n > 0:
                subprocess.run([sys.executable, os.path.join(FIXTURES, "genmails.py"), "--out",
                                mail_dir, "--count", str(n)], check=True)
            else:
                os.mkdir(mail_dir)
            boxes[n] = user
            create_mailbox(state, mail_dir, user, password)
            shutil.rmtree(mail_dir)

        def proxied(port):
            proxy = subprocess.Popen([sys.executable,
                                      os.path.join(ROOT, "bench", "net", "delay_proxy.py"),
                                      "--target", "%s:%s" % (host, port),
                                      "--delay-ms", str(args.delay_ms)],
                                     stdout=subprocess.PIPE, text=True)
            proxies.append(proxy)
            return proxy.stdout.readline().strip()

        ports = {"plain": state["port"], "pop3s": state.get("tls_port"),
                 "stls": state["port"]}
        modes = []
        for mode in wanted:
            security = mode.split("-")[0] if mode != "delayed" else "plain"
            port = ports[security]
            if port is None:
                sys.exit("dovecot has no POP3S port (tests/fixtures/dovecot.sh)")
            if mode.endswith("delayed"):
                port = proxied(port)
            modes.append((mode, security, port))

        env = dict(os.environ, VELMORA_BENCH_PASSWORD=password, QT_QPA_PLATFORM="offscreen")
        env.pop("VELMORA_TLS_CA_FILE", None)
        if args.exit_at_list:
            env["VELMORA_BENCH_EXIT_AT_LIST"] = "1"
        wrap = []
        if state.get("ca") and args.trust == "extra":
            env["VELMORA_TLS_CA_FILE"] = state["ca"]
        elif state.get("ca"):
            wrap = system_trust(work, state["ca"])
        print("TLS trust: %s" % ("the test authority in the system's store" if wrap else
                                 "VELMORA_TLS_CA_FILE"), flush=True)
        results = {}
        for mode, security, port in modes:
            # The server builds its index of a mailbox at the first visit: not timed.
            for n in sizes:
                run_once([sys.executable, os.path.join(ROOT, "bench", "net", "pipelined_top.py"),
                          host, ports["plain"], boxes[n], str(args.lines)], env)
            # The returning user's earlier visit, one state folder per mode and build.
            mode_env = {}
            for client, driver in drivers.items():
                mode_env[client] = dict(env, VELMORA_BENCH_STATE=os.path.join(
                    work, "state-%s-%s" % (mode, client)))
                for n in [0] + sizes:
                    run_once((wrap if security != "plain" else []) +
                             [driver, host, port, boxes[n], str(args.lines), SECURITY[security]],
                             mode_env[client])
            for r in range(args.runs):
                jobs = [(client, n) for client in drivers for n in [0] + sizes] + \
                       [("peer", n) for n in sizes]
                if r % 2:
                    jobs.reverse()
                for client, n in jobs:
                    if client in drivers:
                        cmd = args.wrap.split() + [drivers[client], host, port, boxes[n],
                                                   str(args.lines), SECURITY[security]]
                    else:
                        cmd = [sys.executable, os.path.join(ROOT, "bench", "net",
                                                            "pipelined_top.py"),
                               host, port, boxes[n], str(args.lines)]
                        if security != "plain":
                            cmd += ["1", security]
                    fields = run_once((wrap if security != "plain" else []) + cmd,
                                      mode_env.get(client, env))
                    results.setdefault((mode, client, n), []).append(fields)
                    print("  %-14s %-6s %6d mails run %d: %s" % (mode, client, n, r + 1,
                                                                 " ".join(fields)), flush=True)

        if args.exit_at_list:
            return
        print()
        print("%-14s %-6s %6s %9s %9s %9s %10s %8s %8s %9s" %
              ("mode", "client", "mails", "wall s", "CPU s", "peak MB", "headers MB",
               "mem/hdr", "/1-mail", "CPU/mail"))
        for mode, _, _ in modes:
            med = {}
            for (m, client, n), runs in results.items():
                if m == mode:
                    med[(client, n)] = [statistics.median(float(x[i]) for x in runs)
                                        for i in range(len(runs[0]))]
            for n in [0] + sizes:
                peer = med.get(("peer", n))
                header_bytes = peer[3] if peer else 0
                one = med.get(("peer", 1))
                for client in drivers:
                    base = med[(client, 0)]
                    w = med[(client, n)]
                    extra = (w[3] - base[3]) * 1024
                    # Above the one-mail list, per header byte above its one header.
                    above_one = ((w[3] - med[(client, 1)][3]) * 1024 / (header_bytes - one[3])
                                 if one and n > 1 and header_bytes > one[3] else None)
                    print("%-14s %-6s %6d %9.3f %9.3f %9.1f %10.2f %8s %8s %9s%s" %
                          (mode, client, n, w[0], w[1], w[3] / 1024, header_bytes / 1e6,
                           "%.2f" % (extra / header_bytes) if header_bytes else "-",
                           "%.2f" % above_one if above_one is not None else "-",
                           "%.1f us" % ((w[1] - base[1]) / n * 1e6) if n else "-",
                           "   %s / peer %.2f" % (client, w[0] / peer[0]) if peer else ""))
                w = med[("wizard", n)]
                if peer:
                    print("%-14s %-6s %6d %9.3f %9.3f %9s %10.2f %8s %8s %9s   wizard / peer %.2f" %
                          (mode, "peer", n, peer[0], peer[1], "-", header_bytes / 1e6, "-", "-",
                           "-", w[0] / peer[0]))
    finally:
        for proxy in proxies:
            proxy.terminate()
            proxy.wait(timeout=10)
        subprocess.run([os.path.join(FIXTURES, "dovecot.sh"), "stop", dovecot_dir])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
