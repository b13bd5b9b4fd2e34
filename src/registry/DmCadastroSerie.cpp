#include "registry/DmCadastroSerie.h"

TdmCadastroSerie* dmCadastroSerie = nullptr;
