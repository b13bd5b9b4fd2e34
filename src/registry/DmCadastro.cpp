#include "registry/DmCadastro.h"

TdmCadastro* dmCadastro = nullptr;

TdmCadastro::TdmCadastro() : ConnectedModule("TdmCadastro")
{
    // Every dataset starts closed, whatever state its layout left it in.
    fDesativaCDS(*this);
}
