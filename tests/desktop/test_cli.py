#!/usr/bin/env python3
"""velmora --help / --version / unknown options / the demo's failure report, with no display
at all."""
import os
import subprocess
import sys

program = sys.argv[1]
# English unless a case asks for a language.
env = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL",
                    "LC_MESSAGES", "LANG")}
failures = []


def run(*args, language=None):
    return subprocess.run([program, *args], capture_output=True, text=True, timeout=20,
                          env=dict(env, LANGUAGE=language) if language else env)


for args in (["--help"], ["-h"]):
    r = run(*args)
    if r.returncode != 0:
        failures.append("%s: exit %d, stderr %r" % (args, r.returncode, r.stderr))
    for option in ("--help", "--version", "--config-dir <DIR>", "--demo", "--check",
                   "--account <NAME>", "--json", "--verbose", "--background"):
        if option not in r.stdout:
            failures.append("%s does not list %s:\n%s" % (args, option, r.stdout))
    if "write-demo-settings" in r.stdout or "platform" in r.stdout:
        failures.append("%s lists an internal option:\n%s" % (args, r.stdout))

r = run("--version")
if r.returncode != 0 or not r.stdout.startswith("Velmora "):
    failures.append("--version: exit %d, %r" % (r.returncode, r.stdout))

for args in (["--bogus"], ["--config-dir"], ["stray"], ["-x"]):
    r = run(*args)
    if r.returncode != 2:
        failures.append("%s: exit %d, expected 2" % (args, r.returncode))
    if "Usage:" not in r.stderr or "--config-dir" not in r.stderr or r.stdout:
        failures.append("%s: no usage on stderr: %r / %r" % (args, r.stdout, r.stderr))

# The check's own options only with --check, and not together with the background.
for args in (["--json"], ["--account", "home"], ["--verbose"], ["--check", "--background"],
             ["--check", "--clean"], ["--check", "--dry-run"],
             ["--check", "--account"]):
    r = run(*args)
    if r.returncode != 2 or "Usage:" not in r.stderr or r.stdout:
        failures.append("%s: exit %d, stdout %r, stderr %r"
                        % (args, r.returncode, r.stdout, r.stderr))

# The help and the mistakes in the desktop's language (or --lang's), made after the
# translator is in; the option names and --version stay as they are.
for language, args, stream, says in (
        ("de", ["--help"], "stdout",
         ["Aufruf: velmora [Optionen]", "Diese Hilfe zeigen und beenden.", "--config-dir <VERZ>",
          "--check", "--json", "Mit --check: JSON ausgeben"]),
        ("fr", ["--help"], "stdout",
         ["Utilisation : velmora [options]", "Afficher cette aide et quitter.", "--lang <CODE>"]),
        ("de", ["--json"], "stderr", ["velmora: --json braucht --check", "Aufruf: velmora"]),
        ("de", ["stray"], "stderr", ["velmora: unerwartetes Argument „stray“"]),
        ("de", ["--bogus"], "stderr", ["Unbekannte Option 'bogus'", "Aufruf: velmora"]),
        (None, ["--lang", "de", "--check", "--clean"], "stderr",
         ["--check schließt --background und --clean aus"]),
        ("fr", ["--version"], "stdout", ["Velmora "])):
    r = run(*args, language=language)
    text = getattr(r, stream)
    missing = [s for s in says if s not in text]
    if missing:
        failures.append("%s %s lacks %s:\n%s" % (language, args, missing, text))

# --write-demo-settings writes through the real store, so the demo's password is sealed.
if run("--write-demo-settings").returncode != 2:
    failures.append("--write-demo-settings without --config-dir is not refused")

# Why the demo could not start, as the demo script reports it: without a display on stderr
# (with one, in a window too), in the desktop's language, and a failure status.
for kind, details, language, says in (
        ("packages", "dovecot-core dovecot-pop3d", None,
         ["dovecot-core dovecot-pop3d", "sudo apt install dovecot-core dovecot-pop3d",
          "system mail server", "systemctl disable --now dovecot.service"]),
        ("start", "Fatal: listen(127.0.0.1, 4711) failed", None,
         ["could not start", "Fatal: listen(127.0.0.1, 4711) failed"]),
        ("script", "", None, ["not installed", "/usr/share/velmora"]),
        ("script", "", "de", ["Die Demo ist nicht installiert.", "/usr/share/velmora"])):
    demo_env = dict(env, VELMORA_DEMO_DETAILS=details)
    if language:
        demo_env["LANGUAGE"] = language
    r = subprocess.run([program, "--demo-failed", kind], capture_output=True, text=True,
                       timeout=20, env=demo_env)
    missing = [s for s in says if s not in r.stderr]
    if r.returncode != 1 or missing:
        failures.append("--demo-failed %s (%s): exit %d, lacks %s: %r"
                        % (kind, language, r.returncode, missing, r.stderr))

if failures:
    print("\n".join(failures))
    sys.exit(1)
