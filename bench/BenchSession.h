#pragma once

#include "connection/DmConexao.h"
#include "ui/Messages.h"

#include <QString>

class CachedDataSet;
class DbValue;

// The embedded connection a benchmark's modules work through. Derive the
// benchmark's session from it, so the connection is made before the modules.
struct LocalConnection
{
    // Throws when the database cannot be attached.
    explicit LocalConnection(const QString& path);
    TDmConexao conexao;
};

// A value written into a statement for isql-fb.
QString sqlLiteral(const DbValue& value);
// The statement a list ran, with its parameters written in as literals: what
// isql-fb runs as the yardstick of the same work.
QString statementWithValues(const CachedDataSet& list);

// Installed as the message presenter: any box other than `expected` means the
// routine did not do the work being measured, so the benchmark stops.
class FailOnMessage final : public ui::MessagePresenter
{
public:
    explicit FailOnMessage(QString expected = {});
    ~FailOnMessage() override;
    FailOnMessage(const FailOnMessage&) = delete;
    FailOnMessage& operator=(const FailOnMessage&) = delete;
    void present(ui::MessageKind kind, const QString& text) override;

private:
    QString m_expected;
};

// The offscreen platform notes, for every wait window, what it cannot do
// (raise it, pass size hints): kept out of the benchmark's output.
void quietOffscreenPlatform();
