#pragma once

#include <QString>

class CachedDataSet;

// Opens one record of a registry list for editing or appending, and saves it.
class TCadastro
{
public:
    // Closes the set, sets its first parameter (an integer when vTipo is "I",
    // text otherwise), opens it, then edits the first row ("E"), appends one
    // ("I") or just browses. Errors reach the caller.
    void pAbrirCadastro(CachedDataSet& vCds, const QString& vOperacao, const QString& vChave, const QString& vTipo);
    // The shared save, reporting an error in a plain message box.
    bool fGravaRegistros(CachedDataSet& vCds);
};
