#include "app/DmInstalacao.h"

TdmInstalacao* dmInstalacao = nullptr;
