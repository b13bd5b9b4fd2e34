#include "support/LoopbackHttpServer.h"
