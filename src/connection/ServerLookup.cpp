#include "connection/ServerLookup.h"
