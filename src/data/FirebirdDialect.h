#pragma once

#include "data/SqlDialect.h"

// Firebird 3, dialect 3: double-quoted identifiers, the rdb$ catalogue,
// EXECUTE PROCEDURE, GDS status codes, text in Windows-1252.
class FirebirdDialect final : public SqlDialect
{
public:
    QString quoted(const QString& identifier) const override;
    QString tableColumnsQuery() const override;
    QString procedureCall(const QString& storedName, int placeholders) const override;
    QString procedureStatement(const QString& name, int inputs, const std::vector<UnreadOutput>& outputs) const override;
    DbError::Kind errorKind(const std::vector<long>& codes, const QString& engineText) const override;
    bool blobsCompareInWhere() const override { return true; }
    bool textIsWin1252() const override { return true; }
};
