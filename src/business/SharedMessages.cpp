/*
 * Chooses the presenter at every call, because dmRegras may appear later.
 */
#include "business/SharedMessages.h"

#include "business/DmRegras.h"

const ui::MessageBoxes& sharedMessages()
{
    static const ui::MessageBoxes fallback;
    return dmRegras ? dmRegras->msg : fallback;
}
