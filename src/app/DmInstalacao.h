#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

class TdmInstalacao;
extern TdmInstalacao* dmInstalacao;

// The issuer (company) and fiscal-configuration statements of the setup assistant.
class TdmInstalacao : public ConnectedModule<TdmInstalacao, dmInstalacao>
{
public:
    TdmInstalacao();

    CachedDataSet cdsEmpresa;
    CachedDataSet cdsConfigFiscal;
    // Any statement given at run time.
    CachedDataSet cdsAux;
};
