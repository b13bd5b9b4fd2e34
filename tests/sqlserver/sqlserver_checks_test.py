#!/usr/bin/python3
"""The T-SQL checker and the schema comparison refuse what they must, on small
texts parsed by the real grammar."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_schemas  # noqa: E402
import tsql_check  # noqa: E402
import verdict_cache  # noqa: E402

GRAMMAR = tsql_check.Grammar()
CHECKER = os.path.abspath(tsql_check.__file__)

# (text, expected problem or None when the statement passes)
CHECKER_CASES = [
    ("SELECT NOME FROM USUARIO WHERE CODUSUARIO = ? AND SENHA = ?", None),
    ("SELECT NOME FROM CADASTRO WHERE NOME LIKE ? ESCAPE '\\'", None),
    ("SELECT 'a || b' /* TRIM( here is text */ FROM PRODUTO", None),
    ("INSERT INTO ICMS (UF, ID) VALUES (?, NEXT VALUE FOR GEN_ICMS_ID)", None),
    ("SELECT CODIGO FROM PRODUTO WHERE DESCRICAO STARTING WITH ?", "STARTING WITH is Firebird syntax"),
    ("SELECT CODIGO || DESCRICAO FROM PRODUTO", "|| is Firebird syntax"),
    ("SELECT FIRST 1 CODIGO FROM PRODUTO", "SELECT FIRST n / SKIP n is Firebird syntax"),
    ("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS", "RDB$ is Firebird syntax"),
    ("SELECT MAXVALUE(PRECO, 0) FROM PRODUTO", "MAXVALUE( is Firebird syntax"),
    ("SELECT CODIGO FROM PRODUTO WHERE CHAR_LENGTH(NCM) <> 8", "CHAR_LENGTH( is Firebird syntax"),
    ("SELECT SUBSTRING(NCM FROM 1 FOR 2) FROM PRODUTO", "SUBSTRING(... FROM is Firebird syntax"),
    ("SELECT SUBSTRING(NCM, 1, 2), IIF(PRECO > 0, 1, 0) FROM PRODUTO", None),
    ("UPDATE CONFIG SET DATA = CURRENT_DATE", "CURRENT_DATE / CURRENT_TIME is Firebird syntax"),
    ("UPDATE CONFIG SET DATA = CURRENT_TIMESTAMP", None),
    ("SELECT TRIM(DESCRICAO) FROM PRODUTO", "TRIM( needs SQL Server 2017"),
    ("SELECT STRING_AGG(CODIGO, ',') FROM PRODUTO", "STRING_AGG( needs SQL Server 2017"),
    ("UPDATE PRODUTO SET PRECO = ? WHERE PRECO IS NOT DISTINCT FROM ?",
     "IS [NOT] DISTINCT FROM needs SQL Server 2022"),
    ("CREATE OR ALTER VIEW V AS SELECT 1 AS UM", "CREATE OR ALTER needs SQL Server 2016 SP1"),
    ("SELEC CODIGO FROM PRODUTO", "Found unparsable section"),
    ("CREATE TABLE T (A VARCHAR(10) B INTEGER)", "Found unparsable section"),
]


class CheckerTest(unittest.TestCase):
    def test_each_statement_passes_or_fails_as_it_should(self):
        for text, expected in CHECKER_CASES:
            with self.subTest(text=text):
                statements = tsql_check.split_statements(text, "cases")
                found = [problem for _, problem in tsql_check.check(statements, GRAMMAR)]
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(expected in problem for problem in found), found)

    def test_go_lines_split_statements_and_failures_name_the_file_line(self):
        text = "SELECT 1 AS UM\nGO\n\n/* The code,\n   unfiltered. */\nSELECT CODIGO\n  FROM PRODUTO WHERE\nGO\n"
        statements = tsql_check.split_statements(text, "lote.sql")
        self.assertEqual([s.line for s in statements], [1, 4])
        found = tsql_check.check(statements, GRAMMAR)
        self.assertEqual(len(found), 1)
        statement, problem = found[0]
        self.assertEqual(statement.name(), "lote.sql:6: SELECT CODIGO")
        self.assertIn("unparsable", problem)


FIREBIRD = {
    "USUARIO": {
        "CODUSUARIO": ("INTEGER", True),
        "NOME": ("VARCHAR(15)", False),
        "SENHA": ("VARCHAR(8)", False),
        "LIMITE": ("NUMERIC(18,4)", False),
    },
}

# (T-SQL text, expected difference or None when it matches FIREBIRD)
COMPARISON_CASES = [
    ("CREATE TABLE USUARIO (CODUSUARIO INTEGER NOT NULL, NOME VARCHAR(15),"
     " SENHA VARCHAR(8) COLLATE Latin1_General_CS_AS, LIMITE NUMERIC(18,4),"
     " CONSTRAINT PK_USUARIO PRIMARY KEY (CODUSUARIO))", None),
    ("CREATE TABLE USUARIO (CODUSUARIO INTEGER NOT NULL, NOME VARCHAR(15), LIMITE NUMERIC(18,4))",
     "USUARIO.SENHA is missing from the T-SQL schema"),
    ("CREATE TABLE USUARIO (CODUSUARIO INTEGER NOT NULL, NOME VARCHAR(16), SENHA VARCHAR(8),"
     " LIMITE NUMERIC(18,4))",
     "USUARIO.NOME is VARCHAR(16), the Firebird column maps to VARCHAR(15)"),
    ("CREATE TABLE USUARIO (CODUSUARIO INTEGER NOT NULL, NOME VARCHAR(15), SENHA VARCHAR(8),"
     " LIMITE NUMERIC(18,2))",
     "USUARIO.LIMITE is NUMERIC(18,2), the Firebird column maps to NUMERIC(18,4)"),
    ("CREATE TABLE USUARIO (CODUSUARIO INTEGER, NOME VARCHAR(15), SENHA VARCHAR(8),"
     " LIMITE NUMERIC(18,4))",
     "USUARIO.CODUSUARIO is nullable unlike the Firebird column"),
    ("CREATE TABLE USUARIOS (CODUSUARIO INTEGER NOT NULL)",
     "table USUARIO is missing from the T-SQL schema"),
]


class ComparisonTest(unittest.TestCase):
    def test_a_missing_or_different_column_is_reported(self):
        for text, expected in COMPARISON_CASES:
            with self.subTest(text=text):
                statements = tsql_check.split_statements(text, "cases")
                found = compare_schemas.differences(
                    FIREBIRD, compare_schemas.tsql_tables(statements, GRAMMAR))
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertIn(expected, found)

    def test_firebird_types_map_to_their_tsql_forms(self):
        # (field type, sub type, precision, scale, character length)
        cases = [
            ((8, 0, 0, 0, 0), "INTEGER"),
            ((16, 1, 18, -4, 0), "NUMERIC(18,4)"),
            ((8, 1, 9, -2, 0), "NUMERIC(9,2)"),
            ((14, 0, 0, 0, 2), "CHAR(2)"),
            ((37, 0, 0, 0, 100), "VARCHAR(100)"),
            ((261, 1, 0, 0, 0), "VARCHAR(MAX)"),
            ((261, 0, 0, 0, 0), "VARBINARY(MAX)"),
            ((35, 0, 0, 0, 0), "DATETIME2"),
            ((13, 0, 0, 0, 0), "TIME"),
        ]
        for firebird, expected in cases:
            with self.subTest(firebird=firebird):
                self.assertEqual(compare_schemas.tsql_type(*firebird), expected)


class CacheTest(unittest.TestCase):
    """The checker run as the tests run it, on a cache folder of its own."""

    STATEMENTS = ["SELECT NOME FROM USUARIO WHERE CODUSUARIO = ?",
                  "SELEC CODIGO FROM PRODUTO",
                  "SELECT CODIGO || DESCRICAO FROM PRODUTO"]

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.env = dict(os.environ, XDG_CACHE_HOME=os.path.join(self.folder, "cache"))
        self.env.pop(verdict_cache.SWITCH, None)

    def write_statements(self, statements):
        path = os.path.join(self.folder, "lote.sql")
        with open(path, "w", encoding="utf-8") as file:
            file.write("".join(f"{text}\nGO\n" for text in statements))
        return path

    def run_checker(self, path, checker=CHECKER, **env):
        result = subprocess.run([sys.executable, checker, path], capture_output=True, text=True,
                                env=dict(self.env, **env), check=False)
        parsed = re.search(r"^Parsed (\d+), (\d+) verdicts from earlier runs", result.stdout, re.M)
        self.assertIsNotNone(parsed, result.stdout + result.stderr)
        failures = [line for line in result.stdout.splitlines() if line.startswith(("FAILED", "    "))]
        return (result.returncode, failures), (int(parsed[1]), int(parsed[2]))

    def test_a_warm_run_gives_the_cold_runs_verdicts_without_parsing(self):
        path = self.write_statements(self.STATEMENTS)
        cold, cold_counts = self.run_checker(path)
        warm, warm_counts = self.run_checker(path)
        self.assertEqual(cold_counts, (3, 0))
        self.assertEqual(warm_counts, (0, 3))
        self.assertEqual(cold, warm)
        returncode, failures = warm
        self.assertEqual(returncode, 1)
        self.assertTrue(any("unparsable" in line for line in failures), failures)
        self.assertTrue(any("|| is Firebird syntax" in line for line in failures), failures)

    def test_a_changed_statement_or_checker_is_parsed_again(self):
        self.run_checker(self.write_statements(self.STATEMENTS))
        changed = self.write_statements(self.STATEMENTS[:2] + ["SELECT CODIGO FROM PRODUTO"])
        verdict, counts = self.run_checker(changed)
        self.assertEqual(counts, (1, 2))
        self.assertEqual(len([line for line in verdict[1] if line.startswith("FAILED")]), 1)
        # The same checker with one more line is another checker.
        copy = os.path.join(self.folder, "checker")
        shutil.copytree(os.path.dirname(CHECKER), copy, ignore=shutil.ignore_patterns("__pycache__"))
        with open(os.path.join(copy, "tsql_check.py"), "a", encoding="utf-8") as file:
            file.write("# changed\n")
        _, counts = self.run_checker(changed, checker=os.path.join(copy, "tsql_check.py"))
        self.assertEqual(counts, (3, 0))

    def test_the_switch_turns_the_cache_off(self):
        path = self.write_statements(self.STATEMENTS)
        for _ in range(2):
            _, counts = self.run_checker(path, **{verdict_cache.SWITCH: "0"})
            self.assertEqual(counts, (3, 0))
        self.assertFalse(os.path.exists(os.path.join(self.folder, "cache")))

    def test_the_schema_comparison_keeps_each_statements_tables(self):
        environment = mock.patch.dict(os.environ, {"XDG_CACHE_HOME": self.env["XDG_CACHE_HOME"]})
        environment.start()
        self.addCleanup(environment.stop)
        statements = tsql_check.split_statements(
            f"{COMPARISON_CASES[0][0]}\nGO\nCREATE TABLE OUTRA (ID INTEGER NOT NULL)\n", "cases")
        cold, cold_parsed, _ = compare_schemas.cached_tsql_tables(statements)
        warm, warm_parsed, _ = compare_schemas.cached_tsql_tables(statements)
        self.assertEqual((cold_parsed, warm_parsed), (2, 0))
        self.assertEqual(cold, warm)
        self.assertEqual(compare_schemas.differences(FIREBIRD, warm), ["table OUTRA is not in the Firebird schema"])


class RecordCacheTest(unittest.TestCase):
    """A test binary's recording is run again exactly when something that
    decides it changed; a stand-in binary counts its runs."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.source = os.path.join(self.folder, "fonte")
        for sub in ("tests", "db"):
            os.makedirs(os.path.join(self.source, sub))
        self.fixture = os.path.join(self.source, "tests", "dados.txt")
        self.write(self.fixture, "um")
        self.template = os.path.join(self.folder, "template.fdb")
        self.write(self.template, "modelo")
        self.binary = os.path.join(self.folder, "module_tests")
        self.runs = os.path.join(self.folder, "runs")
        self.record = os.path.join(self.folder, "module_tests.sql")
        self.env = dict(os.environ, XDG_CACHE_HOME=os.path.join(self.folder, "cache"))
        self.env.pop(verdict_cache.SWITCH, None)

    @staticmethod
    def write(path, text):
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)

    def make_binary(self, statement, status=0):
        self.write(self.binary, f"#!/bin/sh\necho run >> {self.runs}\n"
                                f"printf '%s\\nGO\\n' \"{statement}\" > \"$TSQL_RECORD_FILE\"\nexit {status}\n")
        os.chmod(self.binary, 0o755)

    def record_once(self, *args):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "record_statements.py")
        result = subprocess.run([sys.executable, script, self.source, self.template, self.record, self.binary,
                                 *args], env=self.env, capture_output=True, text=True, check=False)
        with open(self.record, encoding="utf-8") as file:
            recorded = file.read()
        runs = 0
        if os.path.exists(self.runs):
            with open(self.runs, encoding="utf-8") as file:
                runs = len(file.readlines())
        return result.returncode, recorded, runs

    def test_a_run_is_repeated_only_when_what_decides_it_changed(self):
        self.make_binary("SELECT 1 AS UM")
        self.assertEqual(self.record_once(), (0, "SELECT 1 AS UM\nGO\n", 1))
        os.remove(self.record)
        self.assertEqual(self.record_once(), (0, "SELECT 1 AS UM\nGO\n", 1))
        self.assertEqual(self.record_once("--gtest_filter=-Lenta.*")[2], 2)
        self.write(self.fixture, "dois")
        self.assertEqual(self.record_once()[2], 3)
        self.write(self.template, "outro modelo")
        self.assertEqual(self.record_once()[2], 4)
        self.make_binary("SELECT 2 AS DOIS")
        self.assertEqual(self.record_once(), (0, "SELECT 2 AS DOIS\nGO\n", 5))
        self.assertEqual(self.record_once()[2], 5)

    def test_a_failed_run_is_not_kept(self):
        self.make_binary("SELECT 1 AS UM", status=1)
        self.assertEqual(self.record_once(), (1, "SELECT 1 AS UM\nGO\n", 1))
        self.assertEqual(self.record_once()[0:3:2], (1, 2))


if __name__ == "__main__":
    unittest.main()
