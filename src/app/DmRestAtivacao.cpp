#include "app/DmRestAtivacao.h"

TdmRestAtivacao* dmRestAtivacao = nullptr;
