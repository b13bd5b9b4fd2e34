/*
 * Settles which folder holds the suite's files and makes it the application folder. usa takes the
 * choice from suite_folder::choose: the executable's own folder is accepted without checks, a
 * named one must pass problema, and when nothing names one the caller decides between an error and
 * asking the user. pergunta repeats the chooser until a folder passes the same check, then
 * remembers it for the next start. A false result means that no folder was set and that the user
 * has already been told why.
 */
#include "app/PastaDaSuite.h"

#include "connection/ApplicationFolder.h"
#include "connection/IniFile.h"
#include "connection/SuiteFolder.h"
#include "ui/ErrorHandler.h"
#include "ui/FileDialogs.h"
#include "ui/FileFailureText.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace pasta_da_suite {
namespace {

// The ways to name the folder, shared by the messages; the settings file's path depends on the
// environment received.
QString comoInformar(const QProcessEnvironment& ambiente)
{
    return QStringLiteral("Informe-a com a opção --pasta <pasta>, com a variável de ambiente %1 ou com a chave "
                          "Pasta da seção [Suite] de %2.")
        .arg(QString::fromLatin1(suite_folder::kEnvironmentVariable), suite_folder::settingsFile(ambiente));
}

QString textoSemPasta(const QProcessEnvironment& ambiente)
{
    return QStringLiteral("O assistente está instalado no sistema e não sabe em que pasta ficam os arquivos da "
                          "suíte (config.ini, ConfigCAIXA.ini, assistente.ini e dllsat.dll). ") +
           comoInformar(ambiente);
}

// Why `pasta`, named as `origem` says, cannot hold the suite's files, or the
// empty text.
QString problema(const QString& pasta, const QString& origem)
{
    // From the plainest cause to the subtlest, so that a missing folder is not reported as one
    // that refuses writing.
    const QFileInfo info(pasta);
    if (!info.exists())
        return QStringLiteral("A pasta da suíte %1, informada %2, não existe. Crie-a ou informe outra.")
            .arg(QDir::toNativeSeparators(pasta), origem);
    if (!info.isDir())
        return QStringLiteral("%1, informada %2 como pasta da suíte, não é uma pasta.")
            .arg(QDir::toNativeSeparators(pasta), origem);
    // The settings files and the library are replaced through new files.
    QTemporaryFile probe(QDir(pasta).filePath(QStringLiteral(".gravavel-XXXXXX")));
    // Creating a real file tests what permission bits alone may not show, such as a read-only file
    // system. QTemporaryFile removes it when the function ends.
    if (!probe.open())
        return QStringLiteral("A pasta da suíte %1, informada %2, não aceita gravação: %3")
            .arg(QDir::toNativeSeparators(pasta), origem, ui::fileFailureReason(probe));
    return {};
}

// Kept for the next start; a folder that cannot be remembered is still used now.
void lembra(const QString& pasta, const QProcessEnvironment& ambiente)
{
    const QString arquivo = suite_folder::userSettingsFile(ambiente);
    const QString pastaDoArquivo = QFileInfo(arquivo).absolutePath();
    QString motivo;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pastaDoArquivo)) {
        motivo = QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pastaDoArquivo));
    } else {
        // A failure to write becomes a warning instead of leaving this function, because the
        // folder is good for this run.
        try {
            ini_file::write(arquivo, suite_folder::kSection, suite_folder::kKey, pasta);
        } catch (const std::exception& e) {
            motivo = ui::errorMessage(e);
        }
    }
    if (!motivo.isEmpty())
        ui::MessageBoxes().warning(QStringLiteral("A pasta da suíte %1 será usada agora, mas não pôde ser lembrada "
                                                  "para a próxima vez: %2")
                                       .arg(QDir::toNativeSeparators(pasta), motivo));
}

// The user picks the folder until one can be used; false when the chooser
// was cancelled, said as when nothing names the folder.
bool pergunta(const QProcessEnvironment& ambiente)
{
    for (;;) {
        const QString escolhida = ui::fileDialogs().pickFolder(
            QStringLiteral("Escolha a pasta dos arquivos da suíte (config.ini, ConfigCAIXA.ini, assistente.ini e "
                           "dllsat.dll)"));
        if (escolhida.isEmpty()) {
            ui::MessageBoxes().error(textoSemPasta(ambiente));
            return false;
        }
        // Made absolute because it is saved for later starts, which may have another working
        // directory; cleanPath turns /srv/suite/../loja into /srv/loja.
        const QString pasta = QDir::cleanPath(QDir(escolhida).absolutePath());
        if (const QString motivo = problema(pasta, QStringLiteral("na janela de escolha")); !motivo.isEmpty()) {
            ui::MessageBoxes().error(motivo);
            // Back to the chooser: only cancelling or a usable folder ends the loop.
            continue;
        }
        // Remembered only after passing the check, so a refused folder is never saved.
        lembra(pasta, ambiente);
        application_folder::override(pasta);
        return true;
    }
}

} // namespace

bool usa(const QString& opcao, SemPasta semPasta, const QProcessEnvironment& ambiente)
{
    // The usual entry, with the running program's own folder.
    return usa(opcao, semPasta, ambiente, application_folder::executableFolder());
}

bool usa(const QString& opcao, SemPasta semPasta, const QProcessEnvironment& ambiente,
         const QString& pastaDoPrograma)
{
    const suite_folder::Choice escolha = suite_folder::choose(opcao, ambiente, pastaDoPrograma);
    // A build folder's run keeps what it always did: its checks come later.
    if (escolha.source == suite_folder::Source::ExecutableFolder) {
        application_folder::override({});
        return true;
    }
    if (escolha.source == suite_folder::Source::NotNamed) {
        // Only this case opens the chooser; without SemPasta::Pergunta the run ends with a
        // message, which suits a run that has nobody to answer.
        if (semPasta == SemPasta::Pergunta)
            return pergunta(ambiente);
        ui::MessageBoxes().error(textoSemPasta(ambiente));
        return false;
    }
    // A folder that was named but cannot be used is an error even when asking is allowed: the
    // message says where the name came from, so it can be corrected there.
    if (const QString motivo = problema(escolha.path, suite_folder::sourceText(escolha.source, ambiente));
        !motivo.isEmpty()) {
        ui::MessageBoxes().error(motivo);
        return false;
    }
    // Not passed to lembra, which saves only what the user picked in the chooser.
    application_folder::override(escolha.path);
    return true;
}

} // namespace pasta_da_suite
