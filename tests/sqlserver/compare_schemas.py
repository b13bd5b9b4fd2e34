#!/usr/bin/python3
"""Compares the tables of the Firebird and the T-SQL schema.

    compare_schemas.py ISQL TEMPLATE_FDB TSQL_SCHEMA

The Firebird side is what the engine made of db/schema.sql: the catalogue of
the tests' template database, read with isql in one query. The T-SQL side is
the CREATE TABLE statements of the T-SQL schema as sqlfluff's T-SQL grammar
reads them; what each statement holds is kept between runs, as the checker's
verdicts are (tsql_check.py), so only a changed statement is parsed again.
Both must hold the same tables with the same columns, each of the type the
Firebird type maps to and equally nullable. Prints what it compared; exits 1
on any difference.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import tsql_check  # noqa: E402

# rdb$fields.rdb$field_type codes of the types the schema uses.
FIREBIRD_INTEGERS = {7: "SMALLINT", 8: "INTEGER", 16: "BIGINT"}
FIREBIRD_OTHERS = {12: "DATE", 13: "TIME", 35: "DATETIME2"}

CATALOGUE_QUERY = """
SET HEADING OFF;
SELECT '|' || TRIM(rf.rdb$relation_name) || '|' || TRIM(rf.rdb$field_name)
       || '|' || f.rdb$field_type || '|' || COALESCE(f.rdb$field_sub_type, 0)
       || '|' || COALESCE(f.rdb$field_precision, 0) || '|' || COALESCE(f.rdb$field_scale, 0)
       || '|' || COALESCE(f.rdb$character_length, 0)
       || '|' || COALESCE(rf.rdb$null_flag, f.rdb$null_flag, 0) || '|'
  FROM rdb$relation_fields rf
  JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source
  JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name
 WHERE COALESCE(r.rdb$system_flag, 0) = 0 AND r.rdb$view_blr IS NULL;
"""


def tsql_type(field_type, sub_type, precision, scale, length):
    """The T-SQL type a Firebird column maps to (db/schema-sqlserver.sql's
    header states the rules)."""
    if field_type in FIREBIRD_INTEGERS:
        if sub_type in (1, 2):
            kind = "NUMERIC" if sub_type == 1 else "DECIMAL"
            return f"{kind}({precision},{-scale})"
        return FIREBIRD_INTEGERS[field_type]
    if field_type == 14:
        return f"CHAR({length})"
    if field_type == 37:
        return f"VARCHAR({length})"
    if field_type == 261:
        return "VARCHAR(MAX)" if sub_type == 1 else "VARBINARY(MAX)"
    if field_type in FIREBIRD_OTHERS:
        return FIREBIRD_OTHERS[field_type]
    return f"<Firebird type {field_type} without a mapping>"


def firebird_tables(isql, template):
    """{table: {column: (type, not_null)}} from the template's catalogue; read
    from a copy, as the template is kept read-only."""
    with tempfile.TemporaryDirectory() as folder:
        database = os.path.join(folder, "schema.fdb")
        shutil.copyfile(template, database)
        os.chmod(database, 0o600)
        script = os.path.join(folder, "catalogue.sql")
        with open(script, "w", encoding="ascii") as file:
            file.write(CATALOGUE_QUERY)
        result = subprocess.run([isql, "-q", "-user", "SYSDBA", "-i", script, database],
                                capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"isql failed: {result.stderr}")
    tables = {}
    for line in result.stdout.splitlines():
        fields = line.strip().split("|")
        if len(fields) != 10:
            continue
        table, column = fields[1], fields[2]
        field_type, sub_type, precision, scale, length, not_null = map(int, fields[3:9])
        tables.setdefault(table, {})[column] = (
            tsql_type(field_type, sub_type, precision, scale, length), not_null == 1)
    return tables


def normalised_type(data_type):
    text = "".join(data_type.raw.split()).upper()
    return {"INT": "INTEGER"}.get(text, text)


def tables_in(grammar, text):
    """{table: {column: [type, not_null]}} of the CREATE TABLE statements in
    one bridged text (lists, as the cache keeps them)."""
    tables = {}
    for create in grammar.tree(text).recursive_crawl("create_table_statement"):
        reference = next(create.recursive_crawl("table_reference"))
        table = reference.raw.split(".")[-1].strip("[]\"").upper()
        columns = tables.setdefault(table, {})
        for definition in create.recursive_crawl("column_definition"):
            name = next(s for s in definition.segments
                        if s.is_type("naked_identifier", "quoted_identifier"))
            data_type = next(s for s in definition.segments if s.is_type("data_type"))
            not_null = any(
                " ".join(c.raw.upper().split()) == "NOT NULL"
                for c in definition.segments if c.is_type("column_constraint_segment"))
            columns[name.raw.strip("[]\"").upper()] = [normalised_type(data_type), not_null]
    return tables


def merged(answers):
    """{table: {column: (type, not_null)}} of every statement's tables."""
    tables = {}
    for answer in answers:
        for table, columns in answer.items():
            tables.setdefault(table, {}).update(
                {column: tuple(description) for column, description in columns.items()})
    return tables


def tsql_tables(statements, grammar):
    """{table: {column: (type, not_null)}} from the CREATE TABLE statements."""
    return merged(tables_in(grammar, tsql_check.bridge(s.text)) for s in statements)


def cached_tsql_tables(statements):
    """tsql_tables() with each statement's tables kept between runs; returns
    the tables and how many statements were parsed."""
    cache = tsql_check.checker_cache("tables", [os.path.abspath(__file__)])
    answers, parsed = tsql_check.cached_answers(
        [tsql_check.bridge(s.text) for s in statements], tables_in, cache)
    return merged(answers), parsed, cache


def differences(firebird, tsql):
    found = []
    for table in sorted(set(firebird) - set(tsql)):
        found.append(f"table {table} is missing from the T-SQL schema")
    for table in sorted(set(tsql) - set(firebird)):
        found.append(f"table {table} is not in the Firebird schema")
    for table in sorted(set(firebird) & set(tsql)):
        expected, actual = firebird[table], tsql[table]
        for column in sorted(set(expected) - set(actual)):
            found.append(f"{table}.{column} is missing from the T-SQL schema")
        for column in sorted(set(actual) - set(expected)):
            found.append(f"{table}.{column} is not in the Firebird schema")
        for column in sorted(set(expected) & set(actual)):
            (want_type, want_not_null), (have_type, have_not_null) = expected[column], actual[column]
            if want_type != have_type:
                found.append(f"{table}.{column} is {have_type}, the Firebird column maps to {want_type}")
            if want_not_null != have_not_null:
                found.append(f"{table}.{column} is {'NOT NULL' if have_not_null else 'nullable'}"
                             f" unlike the Firebird column")
    return found


def main(args):
    if len(args) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    isql, template, schema = args
    firebird = firebird_tables(isql, template)
    with open(schema, encoding="utf-8") as file:
        statements = tsql_check.split_statements(file.read(), schema)
    tsql, parsed, cache = cached_tsql_tables(statements)
    found = differences(firebird, tsql)
    print(f"Compared {len(firebird)} Firebird tables ({sum(map(len, firebird.values()))} columns),"
          " read from the catalogue in one query,"
          f" with {len(tsql)} T-SQL tables ({sum(map(len, tsql.values()))} columns)"
          " by name, type, width, scale and nullability.")
    print(f"Parsed {parsed} of the T-SQL schema's {len(statements)} statements; {cache.describe()}.")
    for difference in found:
        print(f"DIFFERENT {difference}")
    print(f"{len(found)} differences." if found else "The schemas match.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
