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
    // SQL Server on the host; false (the error swallowed) when the host, user or
    // password is empty (connection untouched) or it does not open. vGetDriver
    // is accepted and ignored.
    bool ConectaServer(const QString& vHost, const QString& vDataBase, const QString& vNomeUser,
                       const QString& vGetDriver, const QString& vSenha);
    bool ConectaServerDramel(const QString& vCaminho);

    // Why the last ConectaLocal or ConectaServer that tried to open did not,
    // for the user (see dbOpenFailureText); empty after one that opened.
    QString MotivoFalha;
};

extern TDmConexao* DmConexao;

// The parameters of the main connection on a Firebird database: SYSDBA with
// the administrator password setting, dialect 3, WIN1252.
void setLocalFirebirdParams(ConnectionParams& params, const QString& database);

// The main connection every module's statements are bound to; throws when the
// connection module has not been created first.
DbConnection& mainConnection();
