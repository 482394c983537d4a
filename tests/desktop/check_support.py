"""Shared by the command-line and background tests: a mailbox on the private dovecot of
the CTest fixture, and a settings folder with one account for it."""
import os
import pathlib
import re
import secrets
import subprocess
import time


def dovecot_state():
    path = pathlib.Path(os.environ.get("VELMORA_DOVECOT_DIR", "")) / "state"
    state = {}
    for line in path.read_text().splitlines():
        key, _, value = line.partition("=")
        state[key] = value
    return state


class Mailbox:
    """A fresh dovecot user whose maildir holds exactly the given mails (bytes)."""

    def __init__(self, state, mails):
        self.state = state
        self.user = "cli" + secrets.token_hex(6)
        self.password = secrets.token_hex(8)
        home = pathlib.Path(state["mail_root"]) / self.user
        self.maildir = home / "Maildir"
        for d in (home, self.maildir, self.maildir / "cur", self.maildir / "new",
                  self.maildir / "tmp"):
            d.mkdir(mode=0o700)
            self._own(d)
        self.mails = []
        for mail in mails:
            self.add(mail)
        users = pathlib.Path(state["users_dir"])
        tmp = users / ("." + self.user + ".tmp")
        tmp.write_text("%s:{PLAIN}%s::::::\n" % (self.user, self.password))
        self._own(tmp)
        tmp.rename(users / self.user)

    def _own(self, path):
        if os.getuid() == 0:
            os.chown(path, int(self.state["mail_uid"]), int(self.state["mail_gid"]))

    def add(self, mail):
        self.mails.append(mail)
        name = "%d.M%06dP%d.velmora:2," % (1700000000 + len(self.mails), len(self.mails),
                                            os.getpid())
        tmp = self.maildir / "tmp" / name
        tmp.write_bytes(mail)
        tmp.chmod(0o600)
        self._own(tmp)
        tmp.rename(self.maildir / "new" / name)


def served_size(mail):
    """The size dovecot gives in LIST: every line ending in CR LF."""
    return len(re.sub(rb"(?<!\r)\n", b"\r\n", mail))


def mail(number, sender, subject, extra=b""):
    return (b"From: " + sender + b"\r\nTo: you@example.org\r\nSubject: " + subject +
            b"\r\nDate: Thu, 31 Dec 2026 10:4%d:00 +0000\r\nMessage-ID: <m%d@example.org>\r\n"
            % (number % 10, number) + extra + b"\r\nBody of mail %d.\r\n" % number)


def program_env(base):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(VELMORA_KEY_BACKEND="file", HOME=str(base / "home"),
               XDG_CONFIG_HOME=str(base / "home/config"), XDG_CACHE_HOME=str(base / "home/cache"),
               XDG_RUNTIME_DIR=str(base / "run"), TZ="UTC")
    (base / "home").mkdir(exist_ok=True)
    (base / "run").mkdir(mode=0o700, exist_ok=True)
    return env


def write_settings(program, config, env, box, port, rules=(), values=None, host="127.0.0.1"):
    """One account "Test box" for box with a saved password, then the given values set
    (name without the account number, "dword:..." or text) and rules added."""
    subprocess.run([program, "--config-dir", str(config), "--write-demo-settings"], check=True,
                   env=dict(env, VELMORA_DEMO_USER=box.user, VELMORA_DEMO_PASSWORD=box.password,
                            VELMORA_DEMO_HOST=host, VELMORA_DEMO_PORT=str(port)),
                   timeout=30)
    ini = config / "velmora.ini"
    text = ini.read_text()
    settings = {"name": "Test box", "security": "dword:00000002"}
    settings.update(values or {})
    for key, value in settings.items():
        line = "Velmora\\2.0\\Accounts\\%s0=%s" % (key, value)
        pattern = re.compile(r"^Velmora\\2\.0\\Accounts\\%s0=.*$" % re.escape(key), re.M)
        if pattern.search(text):
            text = pattern.sub(line.replace("\\", "\\\\"), text)
        else:
            text = text.rstrip("\n") + "\n" + line + "\n"
    # The blocked senders are the given ones only (the demo settings block one of theirs).
    text = re.sub(r"^Velmora\\2\.0\\Rules\\blocked(\d+|Count)=.*\n", "", text, flags=re.M)
    for i, blocked in enumerate(rules):
        text += "Velmora\\2.0\\Rules\\blocked%d=%s\n" % (i, blocked)
    text += "Velmora\\2.0\\Rules\\blockedCount=dword:%08x\n" % len(rules)
    ini.write_text(text)


def wait_for(predicate, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()
