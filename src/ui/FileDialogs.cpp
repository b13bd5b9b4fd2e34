#include "ui/FileDialogs.h"
