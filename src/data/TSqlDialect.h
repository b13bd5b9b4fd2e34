#pragma once

#include "data/SqlDialect.h"

// SQL Server 2016 and later through ODBC: bracketed identifiers, LIKE
// character classes, INFORMATION_SCHEMA, the ODBC call escape, native error
// numbers, text in Unicode.
class TSqlDialect : public SqlDialect
{
public:
    QString quoted(const QString& identifier) const override;
    QString likeLiteral(const QString& text) const override;
    QString greatestDigitsOnly(const QString& column) const override;
    QString tableColumnsQuery() const override;
    QString procedureCall(const QString& storedName, int placeholders) const override;
    QString procedureStatement(const QString& name, int inputs, const std::vector<UnreadOutput>& outputs) const override;
    DbError::Kind errorKind(const std::vector<long>& codes, const QString& engineText) const override;
    bool blobsCompareInWhere() const override { return false; }
    bool textIsWin1252() const override { return false; }

protected:
    // The procedure's name inside the ODBC call escape.
    virtual QString callName(const QString& storedName) const;
};
