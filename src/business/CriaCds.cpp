/*
 * Owns two auxiliary data sets and publishes them through global pointers, which are null until
 * CriarCds runs.
 */
#include "business/CriaCds.h"

#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"

CachedDataSet* cdsAux = nullptr;
CachedDataSet* cdsAux2 = nullptr;

TCriaCds::TCriaCds() = default;

TCriaCds::~TCriaCds()
{
    // Only our own views are forgotten: a newer TCriaCds may have replaced them.
    if (cdsAux == m_aux.get())
        cdsAux = nullptr;
    if (cdsAux2 == m_aux2.get())
        cdsAux2 = nullptr;
}

void TCriaCds::CriarCds()
{
    // Calling this again destroys the earlier views, so a pointer copied from cdsAux before then
    // is no longer valid.
    m_aux = std::make_unique<CachedDataSet>(QStringLiteral("cdsAux"), &mainConnection());
    m_aux2 = std::make_unique<CachedDataSet>(QStringLiteral("cdsAux2"), &mainConnection());
    cdsAux = m_aux.get();
    cdsAux2 = m_aux2.get();
}

void TCriaCds::ManterConex()
{
    // Does nothing before CriarCds.
    if (m_aux)
        m_aux->setConnection(&mainConnection());
    if (m_aux2)
        m_aux2->setConnection(&mainConnection());
}
