"""Answers of the slow T-SQL checks kept between runs.

An answer depends only on the text checked, the checking code and the
grammar's version, so it is stored under a hash of the three in the user's
cache folder ($XDG_CACHE_HOME, else ~/.cache), shared by every clone and build
folder like the compiler's cache. TSQL_CHECK_CACHE=0 turns it off: every text
is then parsed again and nothing is stored.
"""

import hashlib
import json
import os
import tempfile

SWITCH = "TSQL_CHECK_CACHE"


def cache_root():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "assistente-sat", "tsql-check")


def enabled():
    return os.environ.get(SWITCH, "1") != "0"


def sources(*paths):
    """The bytes of the files whose code decides an answer."""
    contents = []
    for path in paths:
        with open(path, "rb") as file:
            contents.append(file.read())
    return contents


def grammar_version():
    # Read from the package's metadata: importing sqlfluff costs a second,
    # which a run answered wholly from the cache does not need to pay.
    from importlib.metadata import version
    return version("sqlfluff")


class VerdictCache:
    """JSON answers by text, one file each, for one kind of answer."""

    def __init__(self, kind, salts):
        self.on = enabled()
        self.folder = os.path.join(cache_root(), kind)
        digest = hashlib.sha256()
        for salt in salts:
            digest.update(salt if isinstance(salt, bytes) else salt.encode("utf-8"))
            digest.update(b"\0")
        self._salt = digest.digest()

    def _path(self, text):
        key = hashlib.sha256(self._salt + text.encode("utf-8")).hexdigest()
        return os.path.join(self.folder, key[:2], key + ".json")

    def get(self, text):
        """The stored answer, or None when there is none (or the cache is off)."""
        if not self.on:
            return None
        try:
            with open(self._path(text), encoding="utf-8") as file:
                return json.load(file)
        except (OSError, ValueError):
            return None

    def put(self, text, answer):
        """Stores the answer; a cache folder that refuses it only costs the
        next run a parse."""
        if not self.on:
            return
        path = self._path(text)
        try:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            # Written whole under another name, then renamed: runs in parallel
            # never read half an answer.
            with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=os.path.dirname(path),
                                             suffix=".tmp", delete=False) as file:
                json.dump(answer, file)
            os.replace(file.name, path)
        except OSError:
            pass

    def describe(self):
        return (f"answers cached in {self.folder}" if self.on
                else f"cache off ({SWITCH}=0)")
