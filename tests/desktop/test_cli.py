#!/usr/bin/env python3
"""velmora --help / --version / unknown options, with no display at all."""
import os
import subprocess
import sys

program = sys.argv[1]
env = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
failures = []


def run(*args):
    return subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=20)


for args in (["--help"], ["-h"]):
    r = run(*args)
    if r.returncode != 0:
        failures.append("%s: exit %d, stderr %r" % (args, r.returncode, r.stderr))
    for option in ("--help", "--version", "--config-dir <DIR>", "--demo"):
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

# --write-demo-settings writes through the real store, so the demo's password is sealed.
if run("--write-demo-settings").returncode != 2:
    failures.append("--write-demo-settings without --config-dir is not refused")

if failures:
    print("\n".join(failures))
    sys.exit(1)
