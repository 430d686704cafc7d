#!/usr/bin/env python3
"""Runs tools/install-deps.sh against stand-in dpkg-query, id and apt-get on the PATH:
a package lock held by another install is waited for, then named; other failures end
the script at once."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "install-deps.sh")
LISTS_LOCK = ("E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)\n"
              "E: Unable to lock directory /var/lib/apt/lists/\n")
FRONTEND_LOCK = ("E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), "
                 "is another process using it?\n")
OTHER = "E: Unable to locate package g++\n"

# apt-get's answer to each call in turn (None: success); the last one repeats.
CASES = [
    # name, answers, lock wait (s), exit code, texts in the output, texts not in it, calls
    ("lock released", [LISTS_LOCK, None], 300, 0,
     ["Waiting for another package manager to release /var/lib/apt/lists/lock"], [], 3),
    ("lock kept", [FRONTEND_LOCK], 1, 1,
     ["Another package manager still holds /var/lib/dpkg/lock-frontend after 1 seconds."], [], None),
    ("other failure", [OTHER], 300, 1, ["Unable to locate package"], ["Waiting"], 1),
]


def stand_in(folder, name, body):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


def run(case):
    name, answers, wait, code, present, absent, calls = case
    with tempfile.TemporaryDirectory() as folder:
        stand_in(folder, "dpkg-query", "exit 1\n")  # every package missing
        stand_in(folder, "id", "echo 0\n")           # as root: no sudo
        for i, answer in enumerate(answers):
            with open(os.path.join(folder, "answer%d" % i), "w") as f:
                f.write(answer if answer is not None else "")
        stand_in(folder, "apt-get",
                 'd=$(dirname "$0"); n=$(cat "$d/calls" 2>/dev/null || echo 0); echo $((n + 1)) >"$d/calls"\n'
                 'i=$n; [ $i -lt %d ] || i=%d\n'
                 'if [ -s "$d/answer$i" ]; then cat "$d/answer$i" >&2; exit 100; fi\n'
                 'exit 0\n' % (len(answers), len(answers) - 1))
        env = dict(os.environ, PATH=folder + os.pathsep + os.environ.get("PATH", ""),
                   ZOP_PACKAGE_LOCK_WAIT=str(wait))
        done = subprocess.run(["sh", SCRIPT], env=env, capture_output=True, text=True, timeout=120)
        output = done.stdout + done.stderr
        made = int(open(os.path.join(folder, "calls")).read()) if os.path.exists(os.path.join(folder, "calls")) else 0
    failures = []
    if done.returncode != code:
        failures.append("exit code %d, expected %d" % (done.returncode, code))
    failures += ["missing: " + t for t in present if t not in output]
    failures += ["unexpected: " + t for t in absent if t in output]
    if calls is not None and made != calls:
        failures.append("apt-get called %d times, expected %d" % (made, calls))
    for failure in failures:
        print("%s: %s\n%s" % (name, failure, output), file=sys.stderr)
    return not failures


if __name__ == "__main__":
    results = [run(case) for case in CASES]
    sys.exit(0 if all(results) else 1)
