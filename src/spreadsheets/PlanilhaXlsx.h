#pragma once

#include "spreadsheets/Planilha.h"

// The first worksheet of a .xlsx workbook (an Office Open XML package): the
// shown text of every cell, through the shared and inline texts, the
// workbook's number formats and its date system. Throws PlanilhaError.
Planilha lerPlanilhaXlsx(const QString& caminho);
