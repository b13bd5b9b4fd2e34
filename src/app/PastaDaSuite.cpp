#include "app/PastaDaSuite.h"

#include "connection/ApplicationFolder.h"
#include "connection/SuiteFolder.h"
#include "ui/FileFailureText.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace pasta_da_suite {
namespace {

QString comoInformar(const QProcessEnvironment& ambiente)
{
    return QStringLiteral("Informe-a com a opção --pasta <pasta>, com a variável de ambiente %1 ou com a chave "
                          "Pasta da seção [Suite] de %2.")
        .arg(QString::fromLatin1(suite_folder::kEnvironmentVariable), suite_folder::settingsFile(ambiente));
}

// Why the folder of `escolha` cannot hold the suite's files, or the empty text.
QString problema(const suite_folder::Choice& escolha, const QProcessEnvironment& ambiente)
{
    if (escolha.source == suite_folder::Source::NotNamed)
        return QStringLiteral("O assistente está instalado no sistema e não sabe em que pasta ficam os arquivos da "
                              "suíte (config.ini, ConfigCAIXA.ini, assistente.ini e dllsat.dll). ") +
               comoInformar(ambiente);
    const QString origem = suite_folder::sourceText(escolha.source, ambiente);
    const QFileInfo info(escolha.path);
    if (!info.exists())
        return QStringLiteral("A pasta da suíte %1, informada %2, não existe. Crie-a ou informe outra.")
            .arg(QDir::toNativeSeparators(escolha.path), origem);
    if (!info.isDir())
        return QStringLiteral("%1, informada %2 como pasta da suíte, não é uma pasta.")
            .arg(QDir::toNativeSeparators(escolha.path), origem);
    // The settings files and the library are replaced through new files.
    QTemporaryFile probe(QDir(escolha.path).filePath(QStringLiteral(".gravavel-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("A pasta da suíte %1, informada %2, não aceita gravação: %3")
            .arg(QDir::toNativeSeparators(escolha.path), origem, ui::fileFailureReason(probe));
    return {};
}

} // namespace

bool usa(const QString& opcao, const QProcessEnvironment& ambiente)
{
    const suite_folder::Choice escolha =
        suite_folder::choose(opcao, ambiente, application_folder::executableFolder());
    // A build folder's run keeps what it always did: its checks come later.
    if (escolha.source == suite_folder::Source::ExecutableFolder) {
        application_folder::override({});
        return true;
    }
    if (const QString motivo = problema(escolha, ambiente); !motivo.isEmpty()) {
        ui::MessageBoxes().error(motivo);
        return false;
    }
    application_folder::override(escolha.path);
    return true;
}

} // namespace pasta_da_suite
