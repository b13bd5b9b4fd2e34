#pragma once

#include "FuzzCheck.h"

#include "spreadsheets/Planilha.h"

// The spreadsheet readers' one promise on any file: read it, or refuse it
// with a message.
inline void lerOuRecusar(const QString& caminho)
{
    try {
        const Planilha planilha = lerPlanilha(caminho);
        static_cast<void>(planilha.texto(1, 1));
    } catch (const PlanilhaError& error) {
        fuzzCheck(*error.what() != '\0', "a recusa diz por quê");
    }
}
