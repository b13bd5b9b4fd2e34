#pragma once

#include <QProcessEnvironment>
#include <QString>

// Points the program at the suite's folder before anything reads or writes
// its files: `--pasta <pasta>`, then ASSISTENTE_SAT_PASTA, then [Suite] Pasta
// of the user's own settings file, then of /etc/assistente-sat.conf
// (connection/SuiteFolder says which wins).
namespace pasta_da_suite {

inline const QString kOpcao = QStringLiteral("--pasta");

// What an installed program does when nothing names the folder: the
// unattended run refuses; the window, started from the desktop's menu with
// no way to name one, asks the user.
enum class SemPasta { Recusa, Pergunta };

// Chooses the folder (`opcao` is what --pasta gave, empty when none) and
// points application_folder at it. When it cannot be used (none named for an
// installed program, missing, not a folder, refusing new files), nothing is
// changed, the reason is shown as an error message (a message box with the
// window, standard error without it) and the result is false.
//
// Asked (SemPasta::Pergunta), the user picks a folder in the file dialogs'
// folder chooser until one can be used or the chooser is cancelled; the one
// taken is remembered in the user's settings file for the next start.
bool usa(const QString& opcao, SemPasta semPasta = SemPasta::Recusa,
         const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment());
// The same for a program in `pastaDoPrograma` (tests).
bool usa(const QString& opcao, SemPasta semPasta, const QProcessEnvironment& ambiente,
         const QString& pastaDoPrograma);

} // namespace pasta_da_suite
