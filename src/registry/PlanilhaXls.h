#pragma once

#include "registry/Planilha.h"

// The first worksheet of a .xls workbook (the binary Excel 97-2003 format).
// The reader does not expose number formats: numbers show as General, dates
// as dd/mm/yyyy, date and time as dd/mm/yyyy hh:mm:ss. Throws PlanilhaError.
Planilha lerPlanilhaXls(const QString& caminho);
