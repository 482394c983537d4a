#!/usr/bin/env python3
"""velmora --check against the private dovecot, with no display: the table, the JSON
compared with the maildir, the header cache filled and used, and every exit status."""
import json
import os
import pathlib
import socket
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_support import (Mailbox, dovecot_state, mail, program_env, served_size,  # noqa: E402
                           write_settings)

program = sys.argv[1]
failures = []
state = dovecot_state()
base = pathlib.Path(tempfile.mkdtemp(prefix="velmora-check."))
env = program_env(base)
env["VELMORA_TLS_CA_FILE"] = state["ca"]
tls_port = int(state["tls_port"])


def run(config, *args, stdin=subprocess.DEVNULL):
    return subprocess.run([program, "--config-dir", str(config), "--check", *args], env=env,
                          capture_output=True, text=True, timeout=60, stdin=stdin)


def expect(what, ok, detail=""):
    if not ok:
        failures.append("%s%s" % (what, (": " + detail) if detail else ""))


mails = [mail(1, b"Alice <alice@example.org>", b"Alpha report"),
         mail(2, b"News <daily@news.example.com>", b"Beta offers"),
         mail(3, b"Bob <bob@example.org>", b"Gamma =?UTF-8?Q?gr=C3=BC=C3=9Fe?=")]
box = Mailbox(state, mails)
config = base / "config"
write_settings(program, config, env, box, tls_port, rules=["*@news.example.com"])

# JSON: what the server holds, number by number.
r = run(config, "--json")
expect("--json exit", r.returncode == 0, "%d %r" % (r.returncode, r.stderr))
doc = json.loads(r.stdout) if r.returncode == 0 else {"version": 0, "accounts": []}
expect("version", doc.get("version") == 1, repr(doc.get("version")))
expect("one account", len(doc["accounts"]) == 1, repr(doc["accounts"]))
if doc["accounts"]:
    account = doc["accounts"][0]
    expect("account", (account["name"], account["server"], account["user"], account["ok"])
           == ("Test box", "127.0.0.1", box.user, True), repr(account))
    got = [(m["number"], m["size"], m["from"], m["subject"], m["marked"]) for m in
           account["mails"]]
    want = [(1, served_size(mails[0]), "Alice", "Alpha report", False),
            (2, served_size(mails[1]), "News", "Beta offers", True),
            (3, served_size(mails[2]), "Bob", "Gamma grüße", False)]
    expect("mails", got == want, "%r != %r" % (got, want))
    uids = [m["uid"] for m in account["mails"]]
    expect("unique ids", all(uids) and len(set(uids)) == 3, repr(uids))
    expect("dates", [m["date"] for m in account["mails"]] ==
           ["2026-12-31T10:41:00Z", "2026-12-31T10:42:00Z", "2026-12-31T10:43:00Z"],
           repr([m["date"] for m in account["mails"]]))
    expect("reason of the blocked sender", account["mails"][1]["reason"] and
           account["mails"][0]["reason"] is None, repr(account["mails"]))
expect("nothing on stderr", r.stderr == "", repr(r.stderr))
expect("nothing deleted", sorted(p.name for p in (box.maildir / "cur").iterdir()) +
       sorted(p.name for p in (box.maildir / "new").iterdir()) != [], "")
held = list((box.maildir / "cur").iterdir()) + list((box.maildir / "new").iterdir())
expect("all mails kept", len(held) == 3, repr(held))

# The table: a line per mail with its id, size, sender, subject and verdict.
r = run(config)
expect("table exit", r.returncode == 0, "%d %r" % (r.returncode, r.stderr))
lines = r.stdout.splitlines()
expect("table title", lines and lines[0] == "Test box (127.0.0.1): 3 mails", repr(lines[:1]))
expect("table head", len(lines) > 1 and lines[1].split()[:3] == ["No.", "Unique", "id"],
       repr(lines[1:2]))
for n, row in enumerate(lines[2:5], start=1):
    m = doc["accounts"][0]["mails"][n - 1] if doc["accounts"] else {}
    for part in (str(n), m.get("uid") or "?", str(m.get("size")), m.get("subject", "?")):
        expect("table row %d has %r" % (n, part), part in row, row)
expect("table verdict", len(lines) > 3 and "marked" in lines[3] and "marked" not in lines[2],
       repr(lines))

# The cache: filled by the first check, used by the next. Mail 1's subject changes on the
# server's disk without changing its size or unique id: a check that reads the cache
# still shows the old one.
cache_files = [p for p in (config / "cache").rglob("*") if p.is_file()] \
    if (config / "cache").exists() else []
expect("header cache filled", cache_files, repr(list(config.rglob("*"))))
first = next(p for p in held if p.read_bytes() == mails[0])
first.write_bytes(mails[0].replace(b"Alpha report", b"Omega report"))
r = run(config, "--json")
subjects = [m["subject"] for m in json.loads(r.stdout)["accounts"][0]["mails"]] \
    if r.returncode == 0 else []
expect("subject from the cache", subjects[:1] == ["Alpha report"], repr(subjects))

# --account names one; an unknown name is a usage error.
r = run(config, "--account", "Test box", "--json")
expect("--account exit", r.returncode == 0, r.stderr)
r = run(config, "--account", "No such box")
expect("unknown account: 2", r.returncode == 2 and "No such box" in r.stderr,
       "%d %r" % (r.returncode, r.stderr))


def variant(name, values, host="127.0.0.1", port=tls_port):
    folder = base / name
    write_settings(program, folder, env, box, port, values=values, host=host)
    return folder


# A server that is not there: 3, the reason in the program's words.
with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    closed_port = s.getsockname()[1]
r = run(variant("closed", {}, port=closed_port))
expect("closed port: 3", r.returncode == 3 and "not able to login" in r.stderr,
       "%d %r" % (r.returncode, r.stderr))

# A certificate that does not fit: the question is not asked here, 3 says where to answer.
r = run(variant("certificate", {}, host=state["wrong_host"],
                port=int(state["wrong_host_tls_port"])))
expect("certificate question: 3", r.returncode == 3 and "certificate" in r.stderr and
       "Run velmora once" in r.stderr, "%d %r" % (r.returncode, r.stderr))

# No saved password and no terminal to ask on: 4.
nopass = variant("nopass", {"savePassword": "dword:00000000", "password": ""})
r = run(nopass, "--account", "Test box", "--json")
expect("no password: 4", r.returncode == 4 and "password" in r.stderr,
       "%d %r" % (r.returncode, r.stderr))
expect("no password: JSON says why", r.returncode != 4 or
       json.loads(r.stdout)["accounts"][0]["ok"] is False, r.stdout)
r = run(nopass)
expect("none has a saved password: 4", r.returncode == 4, "%d %r" % (r.returncode, r.stderr))

if failures:
    print("\n".join(failures))
sys.exit(1 if failures else 0)
