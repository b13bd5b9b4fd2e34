#pragma once

#include <memory>

class CachedDataSet;

// The library-wide auxiliary views: statements set freely by the caller, bound
// to the main connection. They exist from a TCriaCds's CriarCds until that
// object is destroyed; a newer TCriaCds replaces them.
extern CachedDataSet* cdsAux;
extern CachedDataSet* cdsAux2;

class TCriaCds
{
public:
    TCriaCds();
    ~TCriaCds();
    TCriaCds(const TCriaCds&) = delete;
    TCriaCds& operator=(const TCriaCds&) = delete;

    void CriarCds();
    // Binds both views to the main connection again.
    void ManterConex();

private:
    std::unique_ptr<CachedDataSet> m_aux;
    std::unique_ptr<CachedDataSet> m_aux2;
};
