#pragma once

class DbConnection;

// Checks that a connection still opens with its current parameters.
class TTesteConexao
{
public:
    explicit TTesteConexao(DbConnection* connection = nullptr) : FbConecta(connection) {}

    DbConnection* FbConecta;  // not owned

    // Closes FbConecta and opens it again; false when the open fails.
    bool TesteConexao();
};
