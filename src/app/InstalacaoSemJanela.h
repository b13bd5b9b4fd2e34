#pragma once

#include <QStringList>

#include <optional>

// The installation run from an answer file, with no window: the window's steps
// through the same controller, messages on standard error and a summary on
// standard output. Needs a QCoreApplication; never a display.
namespace instalacao_sem_janela {

// The exit codes, one per kind of failure.
enum Saida {
    Concluida = 0,
    ArgumentosInvalidos = 2,   // bad arguments, or the answer file cannot be read
    RespostaInvalida = 3,      // an answer missing or meaningless
    BancoInacessivel = 4,      // the database of config.ini cannot be reached
    EmissorDesconhecido = 5,   // no single company matches the issuer
    FalhaAssinatura = 6,       // the signing service gave no signature
    BibliotecaRecusada = 7,    // the SAT library fails its check
    GravacaoFalhou = 8,        // a file or the database refused a write
    PastaInutilizavel = 9,     // the suite's folder is not named, missing or refuses new files
    EmissaoNaoPermitida = 10,  // saved (or checked), but the issuer's state does not let SAT or MF-e issue CF-e today
    EquipamentoSemResposta = 11,  // the device, its driver or its library did not answer a call
    CodigoAtivacaoErrado = 12,    // the device refused the activation code (never tried twice)
    EquipamentoRecusou = 13,      // the device answered but is not ready for the issuer, or refused a request
};

// Whether the arguments (without the program's name) ask for a run without
// the window; none at all, or only --pasta <pasta>, starts the window.
bool semJanela(const QStringList& argumentos);

// The folder --pasta gives when the arguments start the window.
QString pastaDaJanela(const QStringList& argumentos);

// Runs what the arguments ask for (--respostas <arquivo> [--verificar]
// [--pasta <pasta>], or --ajuda) and gives the exit code.
int executa(const QStringList& argumentos);

// The text of --ajuda: the command, the answer file and the exit codes.
QString ajuda();

} // namespace instalacao_sem_janela
