#pragma once

#include "data/TSqlDialect.h"

// An ODBC data source that reads standard SQL: double-quoted identifiers and
// no error numbers of its own that mean anything here; otherwise spoken to as
// SQL Server is. It lets the ODBC plumbing be tested against a server that is
// not SQL Server (the tests' PostgreSQL).
class StandardOdbcDialect final : public TSqlDialect
{
public:
    QString quoted(const QString& identifier) const override;
    DbError::Kind errorKind(const std::vector<long>&, const QString&) const override { return DbError::Kind::Other; }

protected:
    QString callName(const QString& storedName) const override { return quoted(storedName); }
};

const StandardOdbcDialect& standardOdbc();
