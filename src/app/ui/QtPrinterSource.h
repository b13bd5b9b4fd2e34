#pragma once

#include "app/ListaImpressao.h"

// The printers of the system's printing subsystem (CUPS on Linux) through Qt.
class QtPrinterSource final : public PrinterSource
{
public:
    QStringList printerNames() const override;
};
