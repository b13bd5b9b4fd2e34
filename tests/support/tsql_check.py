#!/usr/bin/python3
"""Checks SQL meant for SQL Server 2016 and later without a server.

    tsql_check.py [--except FILE]... FILE...

Each FILE holds statements (or whole batches) separated by lines holding only
GO, the T-SQL batch separator, so a schema script is checked as sqlcmd would
send it. Every statement is parsed with sqlfluff's T-SQL grammar, and refused
when it uses a construct the grammar accepts but SQL Server 2016 does not run,
or a Firebird form that T-SQL reads otherwise or not at all. Prints what it
checked; exits 1 on any problem. Statements that differ only in their literals
are parsed once; those an --except file holds are not checked. The grammar's
verdict on each text is kept between runs (verdict_cache.py), so only texts
new to the cache are parsed.

Run it with the system's interpreter: Debian's sqlfluff is a module of it.
"""

import os
import re
import sys
from dataclasses import dataclass

import verdict_cache

# Constructs that need a newer server than SQL Server 2016 (RTM).
NEWER_THAN_2016 = [
    ("IS [NOT] DISTINCT FROM", r"\bIS\s+(?:NOT\s+)?DISTINCT\s+FROM\b", "SQL Server 2022"),
    ("GREATEST(", r"\bGREATEST\s*\(", "SQL Server 2022"),
    ("LEAST(", r"\bLEAST\s*\(", "SQL Server 2022"),
    ("GENERATE_SERIES(", r"\bGENERATE_SERIES\s*\(", "SQL Server 2022"),
    ("DATE_BUCKET(", r"\bDATE_BUCKET\s*\(", "SQL Server 2022"),
    ("DATETRUNC(", r"\bDATETRUNC\s*\(", "SQL Server 2022"),
    ("JSON_OBJECT(", r"\bJSON_OBJECT\s*\(", "SQL Server 2022"),
    ("JSON_ARRAY(", r"\bJSON_ARRAY\s*\(", "SQL Server 2022"),
    ("APPROX_COUNT_DISTINCT(", r"\bAPPROX_COUNT_DISTINCT\s*\(", "SQL Server 2019"),
    ("TRIM(", r"\bTRIM\s*\(", "SQL Server 2017"),
    ("CONCAT_WS(", r"\bCONCAT_WS\s*\(", "SQL Server 2017"),
    ("STRING_AGG(", r"\bSTRING_AGG\s*\(", "SQL Server 2017"),
    ("TRANSLATE(", r"\bTRANSLATE\s*\(", "SQL Server 2017"),
    # 2016 RTM refuses it; only Service Pack 1 added it.
    ("CREATE OR ALTER", r"\bCREATE\s+OR\s+ALTER\b", "SQL Server 2016 SP1"),
]

# Firebird forms: T-SQL refuses them or gives them another meaning.
FIREBIRD_ONLY = [
    ("||", r"\|\|"),
    ("STARTING WITH", r"\bSTARTING\s+WITH\b"),
    ("SIMILAR TO", r"\bSIMILAR\s+TO\b"),
    ("RDB$", r"\bRDB\$"),
    ("SELECT FIRST n / SKIP n", r"\bSELECT\s+(?:DISTINCT\s+)?(?:FIRST|SKIP)\b"),
    ("GEN_ID(", r"\bGEN_ID\s*\("),
    ("RETURNING", r"\bRETURNING\b"),
    ("EXECUTE PROCEDURE", r"\bEXECUTE\s+PROCEDURE\b"),
    ("UPDATE OR INSERT", r"\bUPDATE\s+OR\s+INSERT\b"),
    ("EXTRACT(", r"\bEXTRACT\s*\("),
    ("LIST(", r"\bLIST\s*\("),
    # Functions and values of Firebird's that T-SQL lacks or spells otherwise
    # (IIF and DATEADD are T-SQL's too).
    ("MAXVALUE(", r"\bMAXVALUE\s*\("),
    ("MINVALUE(", r"\bMINVALUE\s*\("),
    ("CHAR_LENGTH(", r"\bCHAR(?:ACTER)?_LENGTH\s*\("),
    ("OCTET_LENGTH(", r"\bOCTET_LENGTH\s*\("),
    ("POSITION(", r"\bPOSITION\s*\("),
    ("LPAD( / RPAD(", r"\b[LR]PAD\s*\("),
    ("TRUNC(", r"\bTRUNC\s*\("),
    ("BIN_AND( / BIN_OR( / BIN_XOR(", r"\bBIN_(?:AND|OR|XOR|NOT|SHL|SHR)\s*\("),
    ("GEN_UUID(", r"\bGEN_UUID\s*\("),
    ("SUBSTRING(... FROM", r"\bSUBSTRING\s*\([^()]*\bFROM\b"),
    ("CURRENT_DATE / CURRENT_TIME", r"\bCURRENT_(?:DATE|TIME)\b"),
    ("LOCALTIMESTAMP", r"\bLOCALTIMESTAMP\b"),
    ("CURRENT_CONNECTION / CURRENT_TRANSACTION", r"\bCURRENT_(?:CONNECTION|TRANSACTION)\b"),
    ("BLOB type", r"\bBLOB\b"),
]

# Valid forms the grammar cannot read, each replaced before parsing by one it
# reads in the same place, so that the rest of the statement is still checked:
# Debian's sqlfluff 1.4 lacks NEXT VALUE FOR (its upstream added it later),
# and the ODBC parameter marker is no T-SQL token but stands for a value.
BRIDGED = [
    ("NEXT VALUE FOR (SQL Server 2012)",
     r"\bNEXT\s+VALUE\s+FOR\s+((?:\w+\.)*\w+)", r"NEXT_VALUE_FOR(\1)"),
    ("the ODBC parameter marker ?", r"\?", r"@P"),
]

GO_LINE = re.compile(r"^[ \t]*GO[ \t]*$", re.IGNORECASE | re.MULTILINE)


@dataclass
class Statement:
    """One statement or batch and where it starts in its file."""
    text: str
    source: str
    line: int

    def name(self):
        """File, line and text of its first line of code."""
        code = mask_comments_and_strings(self.text).splitlines()
        index = next((i for i, line in enumerate(code) if line.strip()), 0)
        first = self.text.splitlines()[index].strip()
        return f"{self.source}:{self.line + index}: {first[:70]}"


def split_statements(text, source):
    """Splits at GO lines; empty or comment-only pieces are not statements."""
    statements = []
    start = 0
    for separator in list(GO_LINE.finditer(text)) + [None]:
        end = separator.start() if separator else len(text)
        piece = text[start:end]
        if mask_comments_and_strings(piece).strip():
            start += len(piece) - len(piece.lstrip())
            piece = piece.lstrip()
            line = text.count("\n", 0, start) + 1
            statements.append(Statement(piece, source, line))
        if separator:
            start = separator.end()
    return statements


def mask_comments_and_strings(text):
    """The text with comments and string literals blanked (line breaks kept),
    so that the construct lists only see code."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("--", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif text[i] == "'":
            end = i + 1
            while end < n:
                if text[end] == "'":
                    if text.startswith("''", end):
                        end += 2
                        continue
                    end += 1
                    break
                end += 1
        else:
            out.append(text[i])
            i += 1
            continue
        out.append(re.sub(r"[^\n]", " ", text[i:end]))
        i = end
    return "".join(out)


def bridge(text):
    """Rewrites the BRIDGED constructs found in code, keeping line
    breaks, so that sqlfluff's line numbers stay those of the file."""
    masked = mask_comments_and_strings(text)
    for _, pattern, replacement in BRIDGED:
        regex = re.compile(pattern, re.IGNORECASE)
        pieces, last = [], 0
        for match in regex.finditer(masked):
            pieces.append(text[last:match.start()])
            original = text[match.start():match.end()]
            pieces.append(match.expand(replacement) + "\n" * original.count("\n"))
            last = match.end()
        pieces.append(text[last:])
        text = "".join(pieces)
        masked = mask_comments_and_strings(text)
    return text


def construct_problems(statement):
    code = mask_comments_and_strings(statement.text)
    problems = []
    for label, pattern, version in NEWER_THAN_2016:
        if re.search(pattern, code, re.IGNORECASE):
            problems.append(f"{label} needs {version}")
    for label, pattern in FIREBIRD_ONLY:
        if re.search(pattern, code, re.IGNORECASE):
            problems.append(f"{label} is Firebird syntax")
    return problems


class Grammar:
    """sqlfluff's T-SQL parser, loaded once: loading it is the slow part."""

    def __init__(self):
        from sqlfluff.core import FluffConfig, Linter
        self.linter = Linter(config=FluffConfig(overrides={"dialect": "tsql"}))

    def parse(self, statement):
        """The statement's parse tree."""
        return self.tree(bridge(statement.text))

    def tree(self, text):
        """The parse tree of an already bridged text."""
        return self.linter.parse_string(text).tree

    def verdict(self, text):
        """[line within the text, description] of each place the grammar
        cannot read in an already bridged text; empty when it reads it all."""
        return [[v.line_no, v.desc()] for v in self.linter.parse_string(text).violations]

    def problems(self, statement):
        return located(statement, self.verdict(bridge(statement.text)))


def located(statement, verdict):
    return [f"line {statement.line + line_no - 1}: {description}" for line_no, description in verdict]


def problems(statement, grammar):
    return construct_problems(statement) + grammar.problems(statement)


def check(statements, grammar):
    """Returns (statement, problem) pairs; no pairs means all passed."""
    return [(statement, problem) for statement in statements
            for problem in problems(statement, grammar)]


_worker_grammar = None


def _load_worker_grammar():
    global _worker_grammar
    _worker_grammar = Grammar()


def _worker_answer(job):
    work, text = job
    return work(_worker_grammar, text)


def parse_on_every_core(texts, work):
    """[work(grammar, text) for each text], spread over the machine's cores,
    each loading its own grammar: parsing is the long part. Longest texts go
    first so that no core is left with a long one at the end. Joining texts
    into fewer parses does not pay: the grammar's time grows faster than the
    text (a schema of 16 batches took twelve times longer parsed whole)."""
    if not texts:
        return []
    workers = min(len(os.sched_getaffinity(0)), len(texts))
    if workers < 2:
        grammar = Grammar()
        return [work(grammar, text) for text in texts]
    import multiprocessing
    order = sorted(range(len(texts)), key=lambda i: -len(texts[i]))
    with multiprocessing.get_context("fork").Pool(workers, initializer=_load_worker_grammar) as pool:
        answers = pool.map(_worker_answer, [(work, texts[i]) for i in order], chunksize=1)
    result = [None] * len(texts)
    for i, answer in zip(order, answers):
        result[i] = answer
    return result


def cached_answers(texts, work, cache):
    """[work(grammar, text) for each text], taken from the cache where it
    holds one; returns the answers and how many texts were parsed."""
    answers = [cache.get(text) for text in texts]
    missing = [i for i, answer in enumerate(answers) if answer is None]
    for i, answer in zip(missing, parse_on_every_core([texts[i] for i in missing], work)):
        answers[i] = answer
        cache.put(texts[i], answer)
    return answers, len(missing)


def checker_cache(kind="verdicts", code=()):
    """The cache of this checker's answers: keyed by the text, this file and
    `code` (the other files that decide the answer), and the grammar's version."""
    return verdict_cache.VerdictCache(
        kind, verdict_cache.sources(os.path.abspath(__file__), *code)
        + [verdict_cache.grammar_version()])


def _grammar_verdict(grammar, text):
    return grammar.verdict(text)


def check_with_cache(statements, cache):
    """check() with the grammar's verdicts taken from the cache where it has
    them; returns the pairs and how many statements were parsed."""
    verdicts, parsed = cached_answers([bridge(s.text) for s in statements], _grammar_verdict, cache)
    found = [(statement, problem) for statement, verdict in zip(statements, verdicts)
             for problem in construct_problems(statement) + located(statement, verdict)]
    return found, parsed


def describe_checks():
    lines = [f"Grammar: sqlfluff {verdict_cache.grammar_version()}, dialect tsql."]
    lines.append("Refused as newer than SQL Server 2016: " + "; ".join(
        f"{label} ({version})" for label, _, version in NEWER_THAN_2016) + ".")
    lines.append("Refused as Firebird syntax: " + "; ".join(
        label for label, _ in FIREBIRD_ONLY) + ".")
    lines.append("Accepted beyond the grammar: " + "; ".join(
        label for label, _, _ in BRIDGED) + ".")
    return "\n".join(lines)


def shape(text):
    """The statement with its string and number literals blanked."""
    text = re.sub(r"'(?:[^']|'')*'", "''", text)
    return re.sub(r"\b\d+(?:\.\d+)?\b", "0", text)


def main(paths):
    if not paths:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    args = list(paths)
    excepted = set()
    while len(args) > 1 and args[0] == "--except":
        with open(args[1], encoding="utf-8") as file:
            excepted |= {s.text for s in split_statements(file.read(), args[1])}
        del args[:2]
    statements, seen, counts = [], set(), []
    for path in args:
        with open(path, encoding="utf-8") as file:
            pieces = [s for s in split_statements(file.read(), path) if s.text not in excepted]
        # Statements that differ only in their literals read alike: one of
        # them is parsed, where it first appears.
        new = [s for s in pieces if shape(s.text) not in seen and not seen.add(shape(s.text))]
        statements += new
        counts.append(f"{path}: {len(pieces)} statements, {len(new)} new forms")
    cache = checker_cache()
    found, parsed = check_with_cache(statements, cache)
    print(f"Checked {len(statements)} distinct forms of statements (literals aside) of:\n  "
          + "\n  ".join(counts))
    print(f"Parsed {parsed}, {len(statements) - parsed} verdicts from earlier runs; {cache.describe()}.")
    if excepted:
        print(f"Left out: {len(excepted)} statements the tests send themselves in Firebird's syntax.")
    print(describe_checks())
    for statement, problem in found:
        print(f"FAILED {statement.name()}\n    {problem}")
    failed = len({id(statement) for statement, _ in found})
    print(f"{failed} of {len(statements)} statements failed." if found
          else "All statements passed.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
