#!/usr/bin/env python3
"""The demo: dovecot with the sample mailbox and a config pointing at it, and nothing left
running or on disk once the program ends, after SIGTERM or Ctrl-C; when the server cannot
start, the program is told why (it shows that in a window) and nothing is left either.

The program is a stand-in that checks the demo's state with POP3 and the config, reports,
and then ends or waits to be stopped, as each case needs."""
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time

demo, velmora = sys.argv[1], sys.argv[2]

STAND_IN = r'''#!/usr/bin/env python3
import os, poplib, re, sys, time
args = sys.argv[1:]
if "--write-demo-settings" in args:
    os.execv(os.environ["TEST_VELMORA"], [os.environ["TEST_VELMORA"]] + args)
if "--demo-failed" in args:
    with open(os.environ["TEST_REPORT"], "w") as f:
        f.write(args[args.index("--demo-failed") + 1] + "\n" + os.environ["VELMORA_DEMO_DETAILS"])
    sys.exit(1)
config = args[args.index("--config-dir") + 1]
work = os.path.dirname(config)
ini = open(os.path.join(config, "velmora.ini"), encoding="latin-1").read()
def value(key):
    return re.search(r"^Velmora\\2\.0\\" + key + "=(.*)$", ini, re.M).group(1)
state = dict(l.strip().split("=", 1) for l in open(os.path.join(work, "server", "state")))
user = value(r"Accounts\\userId0")
line = open(os.path.join(state["users_dir"], user)).read()
password = line.split(":", 2)[1].replace("{PLAIN}", "")
pop = poplib.POP3(value(r"Accounts\\popServer0"), int(value(r"Accounts\\port0")), timeout=10)
pop.user(user)
pop.pass_(password)
count, size = pop.stat()
# What the demo's rules mark: the mails the server calls spam and the blocked sender's.
rules = lambda key: value(r"Rules\\" + key)
blocked = rules("blocked0").strip('"').encode()
flagged = from_blocked = 0
for n in range(1, count + 1):
    header = pop.top(n, 0)[1]
    flagged += b"X-Spam-Flag: YES" in header
    from_blocked += any(l.startswith(b"From:") and blocked in l for l in header)
pop.quit()
with open(os.environ["TEST_REPORT"] + ".tmp", "w") as f:
    f.write("\n".join([work, state["pid"], state["run_dir"], str(count), str(size),
                       value("Accounts\\\\savePassword0"), value("Accounts\\\\password0")[:5],
                       value("Accounts\\\\security0"),
                       os.getcwd(), rules("spamFlag") + " " + rules("spamStatus"),
                       "%d %d" % (flagged, from_blocked)]))
os.rename(os.environ["TEST_REPORT"] + ".tmp", os.environ["TEST_REPORT"])
if os.environ["TEST_MODE"] == "wait":
    time.sleep(120)
sys.exit(int(os.environ.get("TEST_EXIT", "0")))
'''

failures = []


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    try:  # a zombie of another parent counts as gone
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def case(name, mode, stop=None, exit_code=0, expected=0):
    with tempfile.TemporaryDirectory() as tmp:
        stand_in = os.path.join(tmp, "velmora")
        with open(stand_in, "w") as f:
            f.write(STAND_IN)
        os.chmod(stand_in, 0o755)
        report = os.path.join(tmp, "report")
        env = dict(os.environ, TEST_VELMORA=velmora, TEST_REPORT=report, TEST_MODE=mode,
                   TEST_EXIT=str(exit_code), TMPDIR=tmp, VELMORA_DEMO_MAILS="120")
        proc = subprocess.Popen(["bash", demo, stand_in], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 90
        while not os.path.exists(report) and proc.poll() is None and \
                time.monotonic() < deadline:
            time.sleep(0.05)
        if not os.path.exists(report):
            proc.kill()
            failures.append("%s: no report; output:\n%s" % (name, proc.communicate()[0].decode()))
            return
        work, pid, run_dir, count, size, saved, sealed, security, cwd, verdicts, marked = \
            open(report).read().split("\n")
        if verdicts != "dword:00000001 dword:00000001":
            failures.append("%s: the server's verdicts are off: %s" % (name, verdicts))
        flagged, from_blocked = map(int, marked.split())
        if flagged == 0 or from_blocked == 0:
            failures.append("%s: the demo's rules mark %d flagged and %d blocked mails" %
                            (name, flagged, from_blocked))
        if count != "120" or int(size) < 120 * 500:
            failures.append("%s: STAT gave %s mails, %s bytes" % (name, count, size))
        if saved != "dword:00000001" or not sealed.startswith('"hex'):
            failures.append("%s: the password is not saved sealed: %s %s" % (name, saved, sealed))
        # The server's plain port: anything else fails the demo's first check.
        if security != "dword:00000000":
            failures.append("%s: the account's security is %s, not plain" % (name, security))
        if not work.startswith(tmp) or cwd != work:
            failures.append("%s: work folder %s, cwd %s, not in %s" % (name, work, cwd, tmp))
        if stop is not None:
            proc.send_signal(stop)
        try:
            out = proc.communicate(timeout=30)[0].decode()
        except subprocess.TimeoutExpired:
            proc.kill()
            failures.append("%s: the demo did not end" % name)
            return
        if proc.returncode != expected:
            failures.append("%s: exit %d, expected %d:\n%s" % (name, proc.returncode, expected,
                                                                out))
        for _ in range(100):
            if not alive(int(pid)):
                break
            time.sleep(0.05)
        else:
            failures.append("%s: dovecot %s still runs" % (name, pid))
        left = [p for p in (work, run_dir) if os.path.exists(p)]
        left += glob.glob(os.path.join(tmp, "velmora-demo.*"))
        if left:
            failures.append("%s: left on disk: %s" % (name, left))


def failed_case(name, tool, script, kind, reason):
    """TOOL, replaced by SCRIPT on the PATH, keeps the server from starting."""
    with tempfile.TemporaryDirectory() as tmp:
        stand_in = os.path.join(tmp, "velmora")
        with open(stand_in, "w") as f:
            f.write(STAND_IN)
        os.chmod(stand_in, 0o755)
        os.mkdir(os.path.join(tmp, "bin"))
        with open(os.path.join(tmp, "bin", tool), "w") as f:
            f.write("#!/bin/sh\n" + script)
        os.chmod(os.path.join(tmp, "bin", tool), 0o755)
        report = os.path.join(tmp, "report")
        env = dict(os.environ, TEST_VELMORA=velmora, TEST_REPORT=report, TMPDIR=tmp,
                   PATH=os.path.join(tmp, "bin") + ":" + os.environ["PATH"])
        env.pop("VELMORA_DOVECOT_INSTALL", None)
        try:
            proc = subprocess.run(["bash", demo, stand_in], env=env, capture_output=True,
                                  timeout=90)
        except subprocess.TimeoutExpired:
            failures.append("%s: the demo did not end" % name)
            return
        told = open(report).read() if os.path.exists(report) else "(not told)"
        if proc.returncode != 1 or not told.startswith(kind + "\n") or reason not in told:
            failures.append("%s: exit %d, program told %r, expected %s with %r; output:\n%s"
                            % (name, proc.returncode, told, kind, reason,
                               (proc.stdout + proc.stderr).decode()))
        left = glob.glob(os.path.join(tmp, "velmora-demo.*"))
        if left:
            failures.append("%s: left on disk: %s" % (name, left))


case("program ends", "exit")
case("program crashes", "exit", exit_code=134, expected=134)
case("SIGTERM", "wait", stop=signal.SIGTERM, expected=143)
case("Ctrl-C", "wait", stop=signal.SIGINT, expected=130)
failed_case("dovecot missing", "dpkg-query", "exit 1\n", "packages", "dovecot-pop3d")
failed_case("dovecot fails", "dovecot", "echo 'Fatal: broken for the test' >&2\nexit 89\n",
            "start", "broken for the test")

if failures:
    print("\n".join(failures))
    sys.exit(1)
