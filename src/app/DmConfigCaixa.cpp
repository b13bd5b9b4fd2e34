/*
 * Defines the module's global pointer, which starts out null.
 */
#include "app/DmConfigCaixa.h"

TdmConfigCaixa* dmConfigCaixa = nullptr;
