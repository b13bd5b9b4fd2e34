#pragma once

#include <QStringList>

namespace leitor_elf {
struct Biblioteca;
}

// The check of the SAT maker's library once installed: that it is a Windows
// library for the cash program's architecture, exports the whole SAT
// interface, and finds every library it imports on the workstation; or a
// library of this system, for this machine, with the whole interface.
namespace biblioteca_sat {

// The functions every SAT library exports.
const QStringList& funcoesSat();

struct Verificacao
{
    QStringList problemas;  // one plain sentence each
    bool aprovada() const { return problemas.isEmpty(); }
    // The problems, or the one line saying every check passed.
    QStringList linhas() const;
};

// Reads the file at `caminho` (refusing absurd sizes) and checks it: a Windows
// library for a cash program of `bitsCaixa` bits (32 or 64), a library of this
// system for this machine. Imported libraries must be system
// libraries or lie in `pastaDasImportacoes`, by default the library's own
// folder: the folder it will be loaded from.
Verificacao verifica(const QString& caminho, int bitsCaixa, const QString& pastaDasImportacoes = {});

// Why a library of this system cannot be loaded by this machine's programs;
// empty when it can.
QString arquiteturaElf(const leitor_elf::Biblioteca& biblioteca);

// Windows' own libraries, which every workstation has.
bool bibliotecaDoSistema(const QString& nome);

} // namespace biblioteca_sat
