#pragma once

#include "connection/DmConexao.h"
#include "data/DataModule.h"

// Base of every data module created after TDmConexao: it exists once, is
// published through its process-wide reference while it lives, and its
// statements run on the main connection.
template <typename Module, Module*& Reference>
class ConnectedModule : public DataModule
{
protected:
    explicit ConnectedModule(const char* className)
        : DataModule(QString::fromLatin1(className)), m_connection(mainConnection())
    {
        claimInstance(Reference, static_cast<Module*>(this), className);
    }
    ~ConnectedModule() override { releaseInstance(Reference, static_cast<Module*>(this)); }

    DbConnection& connection() const { return m_connection; }

private:
    DbConnection& m_connection;
};
