#pragma once

#include "spreadsheets/Planilha.h"

#include <QByteArray>

// What the .xls reader program hands back on its standard output: the cells
// it read, or the refusal it met, in a versioned binary form.
QByteArray respostaComPlanilha(const Planilha& planilha);
QByteArray respostaComRecusa(const QString& motivo);

// The sheet in a reader's answer about the file at caminho. A refusal is
// thrown as it was written; an answer that is cut short, malformed or out of
// the readers' limits is refused as damaged. Throws PlanilhaError.
Planilha planilhaDaResposta(const QByteArray& resposta, const QString& caminho);
