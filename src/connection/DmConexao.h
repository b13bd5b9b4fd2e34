#pragma once

#include "data/DataModule.h"
#include "data/DbConnection.h"

// The connection data module: the main connection every statement of the
// system runs on, and a second Firebird connection to a remote server.
class TDmConexao : public DataModule
{
public:
    TDmConexao();
    ~TDmConexao() override;

    DbConnection FBConnection{QStringLiteral("FBConnection")};
    DbConnection FBServerDramel{QStringLiteral("FBServerDramel")};

    // Firebird on the given database string; false (the error swallowed) when
    // it is empty or does not open.
    bool ConectaLocal(const QString& vCaminho);
    bool ConectaServerDramel(const QString& vCaminho);
};

extern TDmConexao* DmConexao;

// The main connection every module's statements are bound to; throws when the
// connection module has not been created first.
DbConnection& mainConnection();
