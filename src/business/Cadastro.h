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
    // The shared save, reporting an error in a plain message box. A refusal
    // is not shown: callers such as the counter generators retry on it.
    bool fGravaRegistros(CachedDataSet& vCds);
    // The same save for a user's own changes, which also tells the user, in a
    // plain box naming vOQue, when the database refused them.
    bool fGravaRegistrosAvisando(CachedDataSet& vCds, const QString& vOQue);
};
