#include "app/ChamadorSat.h"
#include "app/LeitorPe.h"
#include "app/MotivoCarregamento.h"

#include "data/DbConnection.h"
#include "data/DbError.h"
#include "support/QStringPrinter.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

QString fixture(const char* name)
{
    return QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QString::fromLatin1(name));
}

// The tests' SAT library answering, for each function, the reply given here.
class Dispositivo
{
public:
    explicit Dispositivo(const QByteArray& respostas)
    {
        write(QStringLiteral("respostas.txt"), respostas);
        qputenv("SAT_FALSO_RESPOSTAS", QFile::encodeName(path(QStringLiteral("respostas.txt"))));
        qputenv("SAT_FALSO_CHAMADAS", QFile::encodeName(path(QStringLiteral("chamadas.txt"))));
    }
    ~Dispositivo()
    {
        qunsetenv("SAT_FALSO_RESPOSTAS");
        qunsetenv("SAT_FALSO_CHAMADAS");
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // What the library received, one call per line.
    QStringList chamadas() const
    {
        QFile file(path(QStringLiteral("chamadas.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
};

ChamadorSat chamador(const char* biblioteca, std::chrono::milliseconds limite = 10s)
{
    return ChamadorSat(QStringLiteral(CHAMADOR_SAT), fixture(biblioteca), limite);
}

// The reply comes back byte for byte, whatever it holds, and the texts reach
// the library as sent, in UTF-8.
TEST(ChamadorSatTest, TheLibrarysReplyComesBackAsItsBytesAndTheArgumentsAsSent)
{
    const Dispositivo sat("ConsultarSAT\t{sessao}|08000|SAT em opera\\xe7\\xe3o||\n"
                          "ConsultarStatusOperacional\t{sessao}|10000|Resposta com Sucesso|||a|b\\r\\n|c\n");
    ChamadorSat c = chamador("libsat_falso.so");
    EXPECT_EQ(c.abre(), QString());
    EXPECT_TRUE(c.ausentes().isEmpty());
    const ChamadorSat::Resultado consulta = c.chama(QStringLiteral("ConsultarSAT"), 123456);
    EXPECT_TRUE(consulta.retornou);
    EXPECT_EQ(consulta.resposta, QByteArray("123456|08000|SAT em opera\xe7\xe3o||"));
    const ChamadorSat::Resultado status =
        c.chama(QStringLiteral("ConsultarStatusOperacional"), 654321, {QStringLiteral("código|\t1")});
    EXPECT_EQ(status.resposta, QByteArray("654321|10000|Resposta com Sucesso|||a|b\r\n|c"));
    EXPECT_EQ(sat.chamadas(), (QStringList{QStringLiteral("ConsultarSAT|123456|||"),
                                           QStringLiteral("ConsultarStatusOperacional|654321|código|\t1||")}));
}

// A call that does not return in time, or that crashes inside the library,
// ends the helper and says so naming the function; the next call works.
TEST(ChamadorSatTest, AHangOrACrashInTheLibraryEndsOnlyTheHelper)
{
    const Dispositivo sat("ConsultarSAT\t{sessao}|08000|SAT em operação||\n"
                          "ConsultarStatusOperacional\t!dorme\n"
                          "TesteFimAFim\t!falha\n");
    ChamadorSat c = chamador("libsat_falso.so", 700ms);
    const ChamadorSat::Resultado parado =
        c.chama(QStringLiteral("ConsultarStatusOperacional"), 111111, {QStringLiteral("12345678")});
    EXPECT_FALSE(parado.retornou);
    EXPECT_EQ(parado.problema, QStringLiteral("A biblioteca do equipamento não respondeu a ConsultarStatusOperacional "
                                              "em 0,7 segundos; o programa auxiliar que a chamava foi encerrado."));
    EXPECT_EQ(c.chama(QStringLiteral("ConsultarSAT"), 222222).resposta, QByteArray("222222|08000|SAT em operação||"));

    const ChamadorSat::Resultado caiu =
        c.chama(QStringLiteral("TesteFimAFim"), 333333, {QStringLiteral("12345678"), QStringLiteral("<CFe/>")});
    EXPECT_FALSE(caiu.retornou);
    EXPECT_TRUE(caiu.problema.startsWith(
        QStringLiteral("A biblioteca do equipamento falhou durante TesteFimAFim e encerrou o programa auxiliar")))
        << caiu.problema.toStdString();
    EXPECT_EQ(c.chama(QStringLiteral("ConsultarSAT"), 444444).resposta, QByteArray("444444|08000|SAT em operação||"));
}

// The helper lives as long as the checks: it must not keep the program's own
// open files (the database engine's among them), which it would otherwise
// inherit, open behind the program's back.
TEST(ChamadorSatTest, TheHelperHoldsNoneOfTheProgramsOpenFiles)
{
    const Dispositivo sat("ConsultarSAT\t{sessao}|08000|SAT em operação||\n");
    QTemporaryDir pasta;
    const QByteArray aberto = QFile::encodeName(pasta.filePath(QStringLiteral("banco.fdb")));
    // As the engine opens its files: without close-on-exec.
    const int fd = ::open(aberto.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ChamadorSat c = chamador("libsat_falso.so");
    ASSERT_EQ(c.abre(), QString());
    QStringList quem;
    for (const QString& processo : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        processo.toInt(&numero);
        if (!numero)
            continue;  // "self" and the like: this process again
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(processo));
        for (const QString& entrada : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::encodeName(QFile::symLinkTarget(fds.filePath(entrada))) == aberto)
                quem << processo;
        }
    }
    ::close(fd);
    EXPECT_EQ(quem, QStringList{QString::number(::getpid())});
}

// The embedded engine locks a database file for the open file, which a helper
// shares from its fork until its exec: started from another thread while the
// program opens the database again and again, it must never lock the
// program out of its own database.
TEST(ChamadorSatTest, StartingTheHelperNeverLocksTheProgramOutOfItsDatabase)
{
    const Dispositivo sat("ConsultarSAT\t{sessao}|08000|SAT em operação||\n");
    TempDatabase db;
    DbConnection conexao(QStringLiteral("caixa"));
    db.pointAt(conexao);
    std::atomic<bool> fim{false};
    int iniciados = 0;
    std::thread auxiliares([&] {
        while (!fim) {
            ChamadorSat c = chamador("libsat_falso.so");
            iniciados += c.abre().isEmpty() ? 1 : 0;
        }
    });
    // Each statement attaches and lets the database go, as the window's do.
    int falhas = 0;
    QString primeira;
    for (int i = 0; i < 40; ++i) {
        try {
            conexao.execute(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        } catch (const DbError& e) {
            if (falhas++ == 0)
                primeira = e.message();
        }
    }
    fim = true;
    auxiliares.join();
    EXPECT_EQ(falhas, 0) << primeira.toStdString();
    EXPECT_GT(iniciados, 0);
}

// A helper program that is missing or cannot run is said so before anything
// is started.
TEST(ChamadorSatTest, AHelperProgramThatCannotRunIsSaidSo)
{
    QTemporaryDir pasta;
    const QString texto = pasta.filePath(QStringLiteral("chamador-sat"));
    QFile arquivo(texto);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("não é um programa");
    arquivo.close();
    const struct
    {
        QString programa;
        QString motivo;
    } casos[] = {
        {pasta.filePath(QStringLiteral("falta")), QStringLiteral("o arquivo não existe")},
        {texto, QStringLiteral("o arquivo não é um programa executável")},
    };
    for (const auto& caso : casos) {
        ChamadorSat c(caso.programa, fixture("libsat_falso.so"), 10s);
        const QString esperado =
            QStringLiteral("O programa auxiliar %1, que conversa com o equipamento, não pôde ser iniciado: %2")
                .arg(caso.programa, caso.motivo);
        EXPECT_EQ(c.abre(), esperado);
        const ChamadorSat::Resultado r = c.chama(QStringLiteral("ConsultarSAT"), 123456);
        EXPECT_FALSE(r.retornou);
        EXPECT_EQ(r.problema, esperado);
    }
}

// The system's loader decides, and what it says becomes one plain sentence.
TEST(ChamadorSatTest, WhatTheLoaderRefusesIsSaidPlainly)
{
    const QTemporaryDir dir;
    const QString sozinha = QDir(dir.path()).filePath(QStringLiteral("libsat_falso_dependente.so"));
    ASSERT_TRUE(QFile::copy(fixture("libsat_falso_dependente.so"), sozinha));
    const struct
    {
        QString biblioteca;
        QString inicio;
    } casos[] = {
        {fixture("sat32.dll"), fixture("sat32.dll") + QStringLiteral(" não é uma biblioteca deste sistema (talvez seja "
                                                                      "uma DLL do Windows)")},
        {QDir(dir.path()).filePath(QStringLiteral("falta.so")),
         QStringLiteral("O arquivo %1 não existe.").arg(QDir(dir.path()).filePath(QStringLiteral("falta.so")))},
        {sozinha, QStringLiteral("Falta a biblioteca libsat_falso_companheira.so, de que %1 depende").arg(sozinha)},
    };
    for (const auto& caso : casos) {
        ChamadorSat c(QStringLiteral(CHAMADOR_SAT), caso.biblioteca, 10s);
        const QString motivo = c.abre();
        EXPECT_TRUE(motivo.startsWith(caso.inicio)) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QStringLiteral("\nDetalhe técnico: "))) << motivo.toStdString();
        EXPECT_FALSE(c.chama(QStringLiteral("ConsultarSAT"), 1).retornou);
    }

    ChamadorSat parcial = chamador("libsat_falso_parcial.so");
    EXPECT_EQ(parcial.abre(), QString());
    EXPECT_EQ(parcial.ausentes(), QStringList{QStringLiteral("AssociarAssinatura")});
    EXPECT_EQ(parcial.chama(QStringLiteral("AssociarAssinatura"), 1, {QStringLiteral("x"), QStringLiteral("y"),
                                                                        QStringLiteral("z")})
                  .problema,
              QStringLiteral("A chamada de AssociarAssinatura foi recusada: função desconhecida ou ausente: "
                             "AssociarAssinatura"));
}

// The helper builds for Windows from the same source, for both
// architectures, and loads the maker's DLL through the system's loader.
TEST(ChamadorSatTest, TheHelperBuildsForWindowsAndUsesItsLoader)
{
    for (const auto& [nome, maquina] : {std::pair{"chamador-sat32.exe", leitor_pe::kMaquinaX86},
                                        std::pair{"chamador-sat64.exe", leitor_pe::kMaquinaX64}}) {
        QFile file(fixture(nome));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << nome;
        const QByteArray bytes = file.readAll();
        const leitor_pe::Imagem imagem = leitor_pe::le(bytes);
        EXPECT_EQ(imagem.situacao, leitor_pe::Situacao::Lida) << nome;
        EXPECT_EQ(imagem.maquina, maquina) << nome;
        EXPECT_FALSE(imagem.biblioteca) << nome;
        EXPECT_TRUE(imagem.importacoes.contains(QStringLiteral("KERNEL32.dll"), Qt::CaseInsensitive)) << nome;
        for (const char* funcao : {"LoadLibraryExA", "GetProcAddress"})
            EXPECT_TRUE(bytes.contains(funcao)) << nome << " " << funcao;
    }
}

// The Windows helper under Wine: the maker's DLL is loaded by the system's
// LoadLibrary and called through the same requests; what the loader refuses
// comes back as its own error, told plainly.
TEST(ChamadorSatTest, UnderWineTheWindowsHelperLoadsTheLibraryThroughTheSystemsLoader)
{
    const auto roda = [](const char* biblioteca, const QByteArray& pedidos) {
        QProcess wine;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(WINE_PREFIX));
        ambiente.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        wine.setProcessEnvironment(ambiente);
        wine.start(QStringLiteral(WINE64), {fixture("chamador-sat64.exe"), fixture(biblioteca)});
        EXPECT_TRUE(wine.waitForStarted());
        wine.write(pedidos);
        wine.closeWriteChannel();
        // The first run creates the prefix.
        EXPECT_TRUE(wine.waitForFinished(180000));
        return QString::fromUtf8(wine.readAllStandardOutput()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'),
                                                                                               Qt::SkipEmptyParts);
    };
    EXPECT_EQ(roda("sat64.dll", "ConsultarSAT\t123456\nAssociarAssinatura\t1\t3132\t3334\t3536\n"),
              (QStringList{QStringLiteral("PRONTO\tConsultarUltimaSessaoFiscal"), QStringLiteral("CHAMANDO\tConsultarSAT"),
                           QStringLiteral("RESPOSTA\t") + QString::fromLatin1(QByteArray("000000|06000|Resposta").toHex()),
                           QStringLiteral("CHAMANDO\tAssociarAssinatura"),
                           QStringLiteral("RESPOSTA\t") + QString::fromLatin1(QByteArray("000000|06000|Resposta").toHex())}));

    const QStringList outra = roda("sat32.dll", {});
    ASSERT_EQ(outra.size(), 1);
    EXPECT_TRUE(outra[0].startsWith(QStringLiteral("ERRO\tWindows 193:"))) << outra[0].toStdString();
    EXPECT_TRUE(motivo_carregamento::explica(fixture("sat32.dll"), outra[0].mid(5))
                    .startsWith(fixture("sat32.dll") + QStringLiteral(" é uma biblioteca de outra arquitetura (32 bits)")));
}

} // namespace
