#include "products/DmCorrigeProdutos.h"

TdmCorrigeProdutos* dmCorrigeProdutos = nullptr;
