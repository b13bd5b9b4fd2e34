#include "registry/DmPesquisa.h"

TdmPesquisa* dmPesquisa = nullptr;

TdmPesquisa::TdmPesquisa() : ConnectedModule("TdmPesquisa")
{
    // Every dataset starts closed, whatever state its layout left it in.
    fDesativaCDS(*this);
}
