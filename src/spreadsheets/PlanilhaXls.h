#pragma once

#include "spreadsheets/Planilha.h"

// The first worksheet of a .xls workbook (the binary Excel 97-2003 format).
// The reader does not expose number formats: numbers show as General, dates
// as dd/mm/yyyy, date and time as dd/mm/yyyy hh:mm:ss.
//
// The file is read by the separate program leitor-xls, so that a hostile file
// that breaks the .xls library costs that program only: a crash, a hang or a
// runaway allocation there becomes a refusal here. Throws PlanilhaError.
Planilha lerPlanilhaXls(const QString& caminho);

// Where lerPlanilhaXls finds the reader: where the program says (its own
// helpers' folder once installed), else where this build put it. An empty
// path restores that default; tests point it elsewhere.
QString leitorXls();
void definirLeitorXls(const QString& caminho);
