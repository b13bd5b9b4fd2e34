#!/usr/bin/python3
"""The T-SQL checker and the schema comparison refuse what they must, on small
texts parsed by the real grammar."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_schemas  # noqa: E402
import tsql_check  # noqa: E402

GRAMMAR = tsql_check.Grammar()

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


if __name__ == "__main__":
    unittest.main()
