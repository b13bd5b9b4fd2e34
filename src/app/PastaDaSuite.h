#pragma once

#include <QProcessEnvironment>
#include <QString>

// Points the program at the suite's folder before anything reads or writes
// its files: `--pasta <pasta>`, then ASSISTENTE_SAT_PASTA, then [Suite] Pasta
// of /etc/assistente-sat.conf (connection/SuiteFolder says which wins).
namespace pasta_da_suite {

inline const QString kOpcao = QStringLiteral("--pasta");

// Chooses the folder (`opcao` is what --pasta gave, empty when none) and
// points application_folder at it. When it cannot be used (none named for an
// installed program, missing, not a folder, refusing new files), nothing is
// changed, the reason is shown as an error message (a message box with the
// window, standard error without it) and the result is false.
bool usa(const QString& opcao, const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment());

} // namespace pasta_da_suite
