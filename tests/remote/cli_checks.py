"""What the Python tests of 'quorvel-cli serve' share: how they report, and the server
they start."""

import os
import re
import shutil
import sys

SERVING = re.compile(r"serving (\S+) at 127\.0\.0\.1:(\d+) uuid=(\S+) certificate=(\S+)")


def fail(what):
    print("FAILED:", what, flush=True)
    sys.exit(1)


def expect(condition, what):
    if not condition:
        fail(what)
    print("ok:", what, flush=True)


def private_cli(built_cli, work):
    """A copy of the program in WORK/bin, which keeps the server's settings file (beside
    the program in a build) apart from other tests'; its path."""
    folder = os.path.join(work, "bin")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    cli = os.path.join(folder, "quorvel-cli")
    shutil.copy2(built_cli, cli)
    os.symlink(os.path.join(os.path.dirname(built_cli), "language"),
               os.path.join(folder, "language"))
    return cli
