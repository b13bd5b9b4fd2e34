#include "connection/ui/FrConfigConexao.h"
