#!/usr/bin/python3
"""Runs a test binary once more with its connections in SQL Server's dialect,
recording every statement it causes (support/TSqlRecordingSession.h).

    record_statements.py SOURCE_DIR TEMPLATE_FDB RECORD_FILE BINARY [ARG...]

A run that passed is kept in the user's cache folder (verdict_cache.py) under
what decides it: the binary's bytes, the template database, the arguments and
every file of the source tree's tests/ and db/ folders, which the tests read
their fixtures from. When all of them are as in a kept run, its record is
written again instead of running the binary: the run could not go otherwise.
TSQL_CHECK_CACHE=0 always runs it.
"""

import hashlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import verdict_cache  # noqa: E402


def file_digest(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def tree_digest(*folders):
    """One hash of every file's path and content under the folders."""
    digest = hashlib.sha256()
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if d != "__pycache__")
            for name in sorted(files):
                path = os.path.join(root, name)
                digest.update(os.path.relpath(path, folder).encode("utf-8") + b"\0")
                digest.update(file_digest(path).encode("ascii"))
    return digest.hexdigest()


def main(args):
    if len(args) < 4:
        print(__doc__.strip().splitlines()[3].strip(), file=sys.stderr)
        return 2
    source, template, record, binary, *binary_args = args
    cache = verdict_cache.VerdictCache("recorded", [
        file_digest(binary), file_digest(template),
        tree_digest(os.path.join(source, "tests"), os.path.join(source, "db"))])
    key = "\0".join([os.path.basename(binary)] + binary_args)
    kept = cache.get(key)
    if kept is not None:
        with open(record, "w", encoding="utf-8") as file:
            file.write(kept)
        print(f"{os.path.basename(binary)}: the binary, the template database and the tests' files are"
              f" those of an earlier passing run; its record was written again ({cache.describe()}).")
        return 0
    if os.path.exists(record):
        os.remove(record)
    result = subprocess.run([binary] + binary_args, env=dict(os.environ, TSQL_RECORD_FILE=record), check=False)
    if result.returncode != 0:
        return result.returncode
    try:
        with open(record, encoding="utf-8") as file:
            cache.put(key, file.read())
    except FileNotFoundError:
        print(f"{os.path.basename(binary)} passed but recorded no statement.", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
