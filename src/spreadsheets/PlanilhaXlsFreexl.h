#pragma once

#include "spreadsheets/Planilha.h"

// The first worksheet of a .xls workbook read in this process by the system's
// .xls library. Only the separate reader program calls it: the library is not
// safe on hostile files, so the program never loads it itself (see
// PlanilhaXls.h). Throws PlanilhaError.
Planilha lerXlsComFreexl(const QString& caminho);
