#include "connection/BuscaTroca.h"
