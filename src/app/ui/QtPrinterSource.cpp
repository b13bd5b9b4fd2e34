/*
 * Asks Qt for the printer names afresh on each call.
 */
#include "app/ui/QtPrinterSource.h"

#include <QPrinterInfo>

QStringList QtPrinterSource::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}
