#include "app/PastaDaSuite.h"
#include "connection/ApplicationFolder.h"
#include "connection/IniFile.h"
#include "support/MessageRecorder.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempAppFolder.h"
#include "ui/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

namespace {

// The real executable where an installation puts it (a prefix's bin folder)
// or where a build does, and the folders it may be pointed at: one that
// takes files, one missing, a plain file, one refusing new files, and the
// settings file that stands for /etc/assistente-sat.conf.
class Estacao
{
public:
    explicit Estacao(bool instalado)
    {
        const QString pastaDoPrograma = caminho(instalado ? "prefixo/usr/bin" : "compilacao/src/app");
        EXPECT_TRUE(QDir().mkpath(pastaDoPrograma));
        m_programa = QDir(pastaDoPrograma).filePath(QStringLiteral("assistente-sat"));
        // A link costs nothing; the executable's folder is where the link lies.
        if (::link(ASSISTENTE_SAT, QFile::encodeName(m_programa).constData()) != 0) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(ASSISTENTE_SAT), m_programa));
        }
        EXPECT_TRUE(QDir().mkpath(caminho("valida")));
        EXPECT_TRUE(QDir().mkpath(caminho("somente-leitura")));
        EXPECT_TRUE(QDir().mkpath(caminho("etc/valida")));
        QFile arquivo(caminho("arquivo"));
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }

    QString caminho(const char* nome) const { return QDir(m_dir.path()).filePath(QString::fromLatin1(nome)); }
    QString raiz() const { return m_dir.path(); }
    QString configuracao() const { return caminho("etc/assistente-sat.conf"); }

    struct Saida
    {
        int code = -1;
        QString out;
        QString err;
    };

    // Runs an unattended check of an answer file that does not exist, so a
    // run past the folder's check ends at once with exit code 2. The
    // settings file is always the test's, never the machine's /etc.
    Saida roda(const QStringList& argumentos, const std::optional<QString>& ambiente) const
    {
        QProcess processo;
        processo.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASSISTENTE_SAT_CONF"), configuracao());
        env.remove(QStringLiteral("ASSISTENTE_SAT_PASTA"));
        if (ambiente)
            env.insert(QStringLiteral("ASSISTENTE_SAT_PASTA"), *ambiente);
        processo.setProcessEnvironment(env);
        processo.start(m_programa, QStringList{QStringLiteral("--respostas"), respostas(), QStringLiteral("--verificar")} +
                                       argumentos);
        EXPECT_TRUE(processo.waitForFinished(-1));
        return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
                QString::fromUtf8(processo.readAllStandardError())};
    }
    QString respostas() const { return caminho("respostas.ini"); }

    void escreveConfiguracao(const QString& texto) const
    {
        QFile file(configuracao());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(texto.toUtf8());
    }

private:
    QTemporaryDir m_dir;
    QString m_programa;
};

// The folder is named by --pasta, then ASSISTENTE_SAT_PASTA, then [Suite]
// Pasta of the settings file; the first one named must be usable, and one
// that is not is said so (the later ones are not tried). With none, a build
// folder's program keeps its own folder and an installed one refuses to go on.
TEST(PastaDaSuiteTest, TheFirstFolderNamedIsTakenAndAnUnusableOneIsSaidSo)
{
    const QString naoLida = QStringLiteral("Erro: Não foi possível ler o arquivo {respostas}");
    const QString comoInformar =
        QStringLiteral("Informe-a com a opção --pasta <pasta>, com a variável de ambiente ASSISTENTE_SAT_PASTA ou com "
                       "a chave Pasta da seção [Suite] de {conf}.");
    const QString daConfiguracao = QStringLiteral("pela chave Pasta da seção [Suite] de {conf}");
    const struct
    {
        const char* caso;
        bool instalado;
        QStringList opcao;
        std::optional<const char*> ambiente;
        std::optional<const char*> configuracao;  // the Pasta key; no file when absent
        int code;
        // The start of standard error; {raiz} the test's folder, {conf} the
        // settings file, {respostas} the answer file.
        QString err;
    } casos[] = {
        {"the option before the others", true, {QStringLiteral("--pasta"), QStringLiteral("falta")}, "valida", "valida",
         9, QStringLiteral("Erro: A pasta da suíte {raiz}/falta, informada pela opção --pasta, não existe. Crie-a ou informe "
                           "outra.\n")},
        {"a usable option, the others unusable", true, {QStringLiteral("--pasta"), QStringLiteral("valida")}, "falta",
         "falta", 2, naoLida},
        {"the environment before the settings file", true, {}, "falta", "valida", 9,
         QStringLiteral("Erro: A pasta da suíte {raiz}/falta, informada pela variável de ambiente ASSISTENTE_SAT_PASTA, não "
                        "existe. Crie-a ou informe outra.\n")},
        {"a usable environment", true, {}, "valida", "falta", 2, naoLida},
        {"the settings file, relative to its own folder", true, {}, std::nullopt, "falta", 9,
         QStringLiteral("Erro: A pasta da suíte {raiz}/etc/falta, informada ") + daConfiguracao +
             QStringLiteral(", não existe. Crie-a ou informe outra.\n")},
        {"a usable settings file", true, {}, std::nullopt, "valida", 2, naoLida},
        {"a plain file", true, {}, "arquivo", std::nullopt, 9,
         QStringLiteral("Erro: {raiz}/arquivo, informada pela variável de ambiente ASSISTENTE_SAT_PASTA como pasta da "
                        "suíte, não é uma pasta.\n")},
        {"a folder refusing new files", true, {QStringLiteral("--pasta"), QStringLiteral("somente-leitura")},
         std::nullopt, std::nullopt, 9,
         QStringLiteral("Erro: A pasta da suíte {raiz}/somente-leitura, informada pela opção --pasta, não aceita gravação: ")},
        {"an empty setting names nothing", true, {}, "", "", 9,
         QStringLiteral("Erro: O assistente está instalado no sistema e não sabe em que pasta ficam os arquivos da suíte "
                        "(config.ini, ConfigCAIXA.ini, assistente.ini e dllsat.dll). ") +
             comoInformar + QLatin1Char('\n')},
        {"installed with none named", true, {}, std::nullopt, std::nullopt, 9,
         QStringLiteral("Erro: O assistente está instalado no sistema e não sabe em que pasta ficam os arquivos da suíte "
                        "(config.ini, ConfigCAIXA.ini, assistente.ini e dllsat.dll). ") +
             comoInformar + QLatin1Char('\n')},
        {"a build folder's program with none named", false, {}, std::nullopt, std::nullopt, 2, naoLida},
        {"a build folder's program takes a folder named", false, {QStringLiteral("--pasta"), QStringLiteral("falta")},
         std::nullopt, std::nullopt, 9,
         QStringLiteral("Erro: A pasta da suíte {raiz}/falta, informada pela opção --pasta, não existe. Crie-a ou informe "
                        "outra.\n")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Estacao estacao(c.instalado);
        if (c.configuracao)
            estacao.escreveConfiguracao(QStringLiteral("[Suite]\nPasta=%1\n").arg(QString::fromUtf8(*c.configuracao)));
        const ReadOnlyFolder somenteLeitura(estacao.caminho("somente-leitura"));
        ASSERT_TRUE(somenteLeitura.effective());
        const std::optional<QString> ambiente =
            c.ambiente ? std::optional<QString>(QString::fromUtf8(*c.ambiente)) : std::nullopt;
        const Estacao::Saida saida = estacao.roda(c.opcao, ambiente);
        EXPECT_EQ(saida.code, c.code) << saida.err.toStdString();
        const QString inicio = QString(c.err)
                                   .replace(QStringLiteral("{raiz}"), estacao.raiz())
                                   .replace(QStringLiteral("{conf}"), estacao.configuracao())
                                   .replace(QStringLiteral("{respostas}"), estacao.respostas());
        EXPECT_TRUE(saida.err.startsWith(inicio)) << saida.err.toStdString() << "\nexpected:\n" << inicio.toStdString();
        if (c.code == 9) {
            EXPECT_EQ(saida.out, QStringLiteral("Nada foi gravado.\n"));
        }
    }
}

// The window's path: the reason is an error message, which the window shows
// in a message box, and the program's folder stays as it was until a usable
// one is named.
TEST(PastaDaSuiteTest, AnUnusableFolderIsAnErrorMessageAndChangesNothing)
{
    const TempAppFolder anterior;
    const QTemporaryDir area;
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("ASSISTENTE_SAT_CONF"), QDir(area.path()).filePath(QStringLiteral("nenhum.conf")));
    const QString falta = QDir(area.path()).filePath(QStringLiteral("falta"));

    MessageRecorder recorder;
    EXPECT_FALSE(pasta_da_suite::usa(falta, pasta_da_suite::SemPasta::Recusa, ambiente));
    EXPECT_EQ(recorder.messages(),
              (std::vector<MessageRecorder::Message>{
                  {ui::MessageKind::Error, QStringLiteral("A pasta da suíte %1, informada pela opção --pasta, não "
                                                          "existe. Crie-a ou informe outra.")
                                               .arg(falta)}}));
    EXPECT_EQ(application_folder::path(), anterior.path());

    EXPECT_TRUE(pasta_da_suite::usa(area.path(), pasta_da_suite::SemPasta::Recusa, ambiente));
    EXPECT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(application_folder::path(), area.path());
}

// The folder chooser answers in turn with each of its answers, then as if
// cancelled.
class ChooserAnswers final : public ui::FileDialogs
{
public:
    explicit ChooserAnswers(QStringList answers) : m_answers(std::move(answers)) { ui::setFileDialogs(this); }
    ~ChooserAnswers() override { ui::setFileDialogs(nullptr); }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString pickFolder(const QString& title) override
    {
        titles << title;
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }
    QStringList titles;

private:
    QStringList m_answers;
};

// Started from the desktop's menu, an installed window named no folder: the
// user chooses one, an unusable choice is said and asked again, and the one
// taken is remembered for the next start in the user's own settings file,
// which comes before /etc's. Cancelling ends as when nothing names it.
TEST(PastaDaSuiteTest, FromTheMenuTheUserChoosesTheFolderOnceAndItIsRemembered)
{
    const TempAppFolder anterior;
    const QTemporaryDir area;
    const auto em = [&area](const char* nome) { return QDir(area.path()).filePath(QString::fromLatin1(nome)); };
    ASSERT_TRUE(QDir().mkpath(em("usr/bin")) && QDir().mkpath(em("caixa")) && QDir().mkpath(em("etc/outra")));
    QFile conf(em("etc/assistente-sat.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Suite]\nPasta=outra\n");
    conf.close();
    QProcessEnvironment menu;
    menu.insert(QStringLiteral("XDG_CONFIG_HOME"), em("config"));
    menu.insert(QStringLiteral("ASSISTENTE_SAT_CONF"), em("nenhum.conf"));
    const QString programa = em("usr/bin");
    const QString escolha = QStringLiteral("Escolha a pasta dos arquivos da suíte (config.ini, ConfigCAIXA.ini, "
                                           "assistente.ini e dllsat.dll)");

    MessageRecorder recorder;
    {
        ChooserAnswers chooser({em("falta"), em("caixa")});
        EXPECT_TRUE(pasta_da_suite::usa({}, pasta_da_suite::SemPasta::Pergunta, menu, programa));
        EXPECT_EQ(chooser.titles, (QStringList{escolha, escolha}));
    }
    EXPECT_EQ(recorder.messages(),
              (std::vector<MessageRecorder::Message>{
                  {ui::MessageKind::Error, QStringLiteral("A pasta da suíte %1, informada na janela de escolha, não "
                                                          "existe. Crie-a ou informe outra.")
                                               .arg(em("falta"))}}));
    EXPECT_EQ(application_folder::path(), em("caixa"));
    EXPECT_EQ(ini_file::read(em("config/assistente-sat/assistente-sat.conf"), QStringLiteral("Suite"),
                             QStringLiteral("Pasta"), ini_file::Encoding::Utf8WhenValid),
              em("caixa"));

    // The next start takes it without asking, even before /etc's.
    menu.insert(QStringLiteral("ASSISTENTE_SAT_CONF"), em("etc/assistente-sat.conf"));
    application_folder::override(anterior.path());
    {
        ChooserAnswers chooser({});
        EXPECT_TRUE(pasta_da_suite::usa({}, pasta_da_suite::SemPasta::Pergunta, menu, programa));
        EXPECT_TRUE(chooser.titles.isEmpty());
    }
    EXPECT_EQ(application_folder::path(), em("caixa"));

    // Nothing remembered and the chooser cancelled: the program's folder stays.
    menu.insert(QStringLiteral("XDG_CONFIG_HOME"), em("outro-usuario"));
    menu.insert(QStringLiteral("ASSISTENTE_SAT_CONF"), em("nenhum.conf"));
    application_folder::override(anterior.path());
    {
        ChooserAnswers chooser({});
        EXPECT_FALSE(pasta_da_suite::usa({}, pasta_da_suite::SemPasta::Pergunta, menu, programa));
    }
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_TRUE(recorder.messages().back().text.startsWith(
        QStringLiteral("O assistente está instalado no sistema e não sabe em que pasta ficam os arquivos da suíte")));
    EXPECT_EQ(application_folder::path(), anterior.path());
}

} // namespace
