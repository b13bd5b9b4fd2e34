#include "ui/widgets/QtFileDialogs.h"
