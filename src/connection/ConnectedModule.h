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
    }
    ~ConnectedModule() override
    {
        if (m_published)
            Reference = nullptr;
    }

    // The first statement of the module's own constructor. Only from there on
    // is the object a Module, so it may not be published as one any earlier;
    // a second instance is refused here.
    void publish()
    {
        claimInstance(Reference, static_cast<Module*>(this), qPrintable(className()));
        m_published = true;
    }

    DbConnection& connection() const { return m_connection; }

private:
    DbConnection& m_connection;
    bool m_published = false;
};
