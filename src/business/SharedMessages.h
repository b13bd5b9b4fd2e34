#pragma once

#include "ui/Messages.h"

// The message component of the rules module (`dmRegras->msg`); the same
// presenter serves before that module exists.
const ui::MessageBoxes& sharedMessages();
