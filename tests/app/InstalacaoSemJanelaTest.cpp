/*
 * Installs the fiscal setup without a window on throwaway workstations and compares the exit code,
 * both output streams, the settings files and the database rows with what is expected. Caixa
 * builds one workstation; a test then edits its answer file or device replies, may take a
 * snapshot, and starts the real executable, or calls the same entry point in this process when the
 * date must be fixed. The signing service and the device's reply file are shared through the
 * fixture and the environment, so they have to be set before a run. Exit codes tell the kinds of
 * failure apart, and most tests also check what was left unchanged.
 */
#include "FrPrincipalFixture.h"
#include "SatFalsoChamadas.h"
#include "StoredFiscalRow.h"
#include "app/InstalacaoSemJanela.h"
#include "business/Relogio.h"
#include "connection/IniFile.h"
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The folder comes from the build as a string macro. filePath joins the two parts without looking
// at the disk, so a wrong name shows only later, when the file is used.
QString peFixture(const char* name)
{
    return QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QString::fromLatin1(name));
}

// The macro must expand to a string literal, because it is joined to the file name at compile
// time. Caixa edits a copy of this file; the one test that passes it directly to the program does
// so with --verificar, which writes nothing.
const QString kExemplo = QStringLiteral(APP_FIXTURES_DIR "/respostas-exemplo.ini");

// The address of a signing service that is not running: a port just freed.
QString semServico()
{
    // With no port given, listen() lets the system pick a free one. The port is read before
    // `closed` is destroyed on return; after that a connection there is refused at once instead of
    // waiting for a timeout, unless another program takes the port meanwhile.
    QTcpServer closed;
    EXPECT_TRUE(closed.listen(QHostAddress::LocalHost));
    return QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
}

// A cash register the real executable configures: its own demo database and a
// program folder holding the executable, config.ini, assistente.ini and the
// example answer file, its library pointed at a real one and its issuer the
// company without a signature, so that a run asks the signing service. Its
// companies are in `uf`, by default Ceará, whose device issues coupons on any
// date, so that a complete run ends with 0; null keeps the demo's own states.
class Caixa
{
public:
    // The order counts: the demo data must be loaded before the states are changed, and the answer
    // file must be copied before responde() edits it. A constructor cannot use ASSERT_*, which
    // returns from the function, so a failed step is recorded here and the construction goes on.
    explicit Caixa(const QString& signingService, const char* uf = "CE")
    {
        db.loadDemoData();
        db.pointAt(connection);
        // Null and an empty string differ: null skips the update, while "" runs it and leaves the
        // companies with no state, which is a case of its own below. The update has no WHERE, so
        // it covers the whole table.
        if (uf)
            connection.execute(QStringLiteral("UPDATE EMPRESA SET UF = ?"), {DbValue(QString::fromLatin1(uf))});
        const QString program = file(QStringLiteral("assistente-sat"));
        // The program's folder is where the executable lies: a link costs nothing.
        if (::link(ASSISTENTE_SAT, QFile::encodeName(program).constData()) != 0) {
            // A hard link cannot cross file systems, as when the temporary folder is on another
            // disk; then the program is copied. QFile::copy also copies the permissions, so the
            // copy can still be executed.
            EXPECT_TRUE(QFile::copy(QStringLiteral(ASSISTENTE_SAT), program));
        }
        // The path is the one `connection` was pointed at, so the tests read back the same
        // database the program writes. It is also the one part of config.ini that differs between
        // two workstations, which the comparison with the window's file relies on.
        write(QStringLiteral("config.ini"), QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=%1\r\n").arg(db.path()));
        // write() replaces the whole file, so a test that needs one more section here has to
        // repeat these two.
        write(QStringLiteral("assistente.ini"),
              QStringLiteral("[AssinaturaAC]\nBaseUrl=%1/AssinaturaAc\n[Rede]\nTimeoutSeconds=1\n").arg(signingService));
        EXPECT_TRUE(QFile::copy(kExemplo, respostas()));
        // The copy takes the permissions of its source, which may be read-only in a source tree;
        // responde() has to be able to write to it.
        QFile::setPermissions(respostas(), QFile::ReadOwner | QFile::WriteOwner);
        // Replaces the example's relative path, which would depend on the folder the command runs
        // in.
        responde(QStringLiteral("SAT"), QStringLiteral("BIBLIOTECA"), peFixture("sat32.dll"));
        // The example as it stands picks company 1; this CNPJ picks company 2, the one whose row
        // the tests read back. It is written with its punctuation, and the program has to reduce
        // it to digits for the signing service.
        responde(QStringLiteral("EMPRESA"), QStringLiteral("CNPJ"), QStringLiteral("27.481.390/0001-15"));
    }

    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString respostas() const { return file(QStringLiteral("respostas.ini")); }
    // Replaces the file's whole content and writes UTF-8 without a mark. The ASSERT_TRUE leaves
    // this function but not its caller, so a test goes on after a failed write, already marked as
    // failed.
    void write(const QString& name, const QString& text) const
    {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    // Changes one answer and leaves the others in place; a section or key the file does not have
    // yet is added. An empty value is how the tests leave a question unanswered: an empty
    // BIBLIOTECA is refused as a required field.
    void responde(const QString& section, const QString& key, const QString& value) const
    {
        ini_file::write(respostas(), section, key, value);
    }

    struct Saida
    {
        // The value a crashed program leaves here. No case expects it, so a crash cannot pass for
        // one of the program's own exit codes.
        int code = -1;
        QString out;
        QString err;
    };

    // Runs the executable with no display and waits for it, serving the
    // loopback signing service meanwhile.
    Saida roda(const QStringList& arguments, const QString& workingDirectory = {}) const
    {
        QProcess process;
        // Left empty, the program starts in the folder of the test itself. That matters just for
        // answers holding a relative path.
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        // The copy starts from the test's own environment, so the SAT_FALSO_ variables that
        // equipamento() sets reach the program and the library it loads.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        // waitForFinished() would block this thread, and the signing service could not answer the
        // program that is waiting for it. An event loop serves both.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // A program that cannot be started emits no finished signal; without this connection the
        // loop would never end.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        process.start(file(QStringLiteral("assistente-sat")), arguments);
        loop.exec();
        Saida saida;
        // exitCode() means something only after a normal exit, so the status is looked at first.
        saida.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // QProcess collected both channels while the loop ran, so the program could not block on a
        // full pipe and its whole output is here now.
        saida.out = QString::fromUtf8(process.readAllStandardOutput());
        saida.err = QString::fromUtf8(process.readAllStandardError());
        return saida;
    }
    // The same run inside the test's process, where relogio::DataFixa sets the
    // day the state's rule is read on.
    Saida rodaAqui(const QStringList& extra = {}) const
    {
        // The capture redirects the process's own output streams. Each start must be matched by
        // its GetCaptured call below, and a second capture of the same stream cannot begin before
        // that.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Saida saida;
        // The executable running here is the test's, which is not in the workstation's folder, so
        // the folder has to be named with --pasta. instala() can do without it.
        saida.code = instalacao_sem_janela::executa(
            QStringList{QStringLiteral("--respostas"), respostas(), QStringLiteral("--pasta"), dir.path()} + extra);
        saida.out = QString::fromStdString(testing::internal::GetCapturedStdout());
        saida.err = QString::fromStdString(testing::internal::GetCapturedStderr());
        return saida;
    }
    // Writes the bytes as they are, with no conversion, so a test controls the encoding and the
    // line numbers exactly. It also drops the library and the CNPJ the constructor answered, so
    // the caller has to supply what its run still needs.
    void escreveRespostas(const QByteArray& bytes) const
    {
        QFile out(respostas());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // The tests' SAT library of this system as the library to install,
    // answering as `respostas` says, each call recorded in chamadas.txt.
    void equipamento(const QByteArray& respostas) const
    {
        // The parameter hides the method of the same name: here `respostas` is the device's
        // replies, not the path of the answer file. Each line of them is a function's name, a tab
        // and its reply.
        write(QStringLiteral("respostas-sat.txt"), QString::fromUtf8(respostas));
        // The environment belongs to the process, not to this object, so two workstations with a
        // device cannot be alive at the same time. The variables must be set before the run,
        // because the program gets a copy of them when it starts.
        qputenv("SAT_FALSO_RESPOSTAS", QFile::encodeName(file(QStringLiteral("respostas-sat.txt"))));
        // Nothing here empties this file between runs, so the calls of a second run on the same
        // workstation follow those of the first.
        qputenv("SAT_FALSO_CHAMADAS", QFile::encodeName(file(QStringLiteral("chamadas.txt"))));
        // This replaces the library the constructor answered. A test that wants the device's
        // replies but no library in the file has to blank the answer after this call.
        responde(QStringLiteral("SAT"), QStringLiteral("BIBLIOTECA"), peFixture("libsat_falso.so"));
    }
    // The functions the device was asked, in order.
    QStringList chamadas() const { return funcoesChamadas(file(QStringLiteral("chamadas.txt"))); }
    // Without this, a later workstation would inherit variables naming files in a folder that is
    // gone. Removing a variable that was never set does nothing, so workstations without a device
    // need no special case.
    ~Caixa()
    {
        qunsetenv("SAT_FALSO_RESPOSTAS");
        qunsetenv("SAT_FALSO_CHAMADAS");
    }

    // Passes no --pasta, so the program works in the folder of its own executable, the one the
    // constructor filled. The extra arguments come after the answer file.
    Saida instala(const QStringList& extra = {}) const
    {
        return roda(QStringList{QStringLiteral("--respostas"), respostas()} + extra);
    }

    // Everything a run may change.
    struct Estado
    {
        QByteArray config;
        QByteArray configCaixa;
        QByteArray dll;
        std::vector<DbRow> fiscal;
        std::vector<DbRow> produtos;
        // Compares the members in turn, so one changed byte or column makes two snapshots differ.
        // Tests that need to know which part changed compare the members themselves.
        bool operator==(const Estado&) const = default;
    };
    Estado estado()
    {
        // The values must follow the order of the struct's members. ORDER BY gives both snapshots
        // the same row order, so index i is the same product before and after. The column
        // positions matter too: in `produtos`, 1 is UNIDADE, 2 NCM, 3 CFOP, 4 CFOPSAT, 5 TRIB_ICMS
        // and 6 TRIB_ICMS_SAT, and the table of fills below uses these numbers.
        return {fileBytes(file(QStringLiteral("config.ini"))), fileBytes(file(QStringLiteral("ConfigCAIXA.ini"))),
                fileBytes(file(QStringLiteral("dllsat.dll"))),
                connection
                    .execute(QStringLiteral("SELECT CODEMPRESA, ASSINATURASAT, CODATIVACAOSAT, PATHSAT, VERSAOSAT "
                                            "FROM CONFIG_FISCAL ORDER BY CODEMPRESA"))
                    .rows,
                connection
                    .execute(QStringLiteral("SELECT CODIGO, UNIDADE, NCM, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT "
                                            "FROM PRODUTO ORDER BY CODIGO"))
                    .rows};
    }

    // Members are destroyed in reverse order: the connection first, then the database, and this
    // folder last.
    QTemporaryDir dir;
    TempDatabase db;
    // Attached only while a statement runs, so never while the program does.
    DbConnection connection{QStringLiteral("caixa")};
};

using InstalacaoSemJanelaTest = FrPrincipalFixture;

// The window runs first, in the fixture's own folder and database, and what it stores is the
// reference. The executable then runs on a second workstation with the same answers, and rows and
// files are compared whole, so a setting that one of the two forgets shows up without being listed
// here.
TEST_F(InstalacaoSemJanelaTest, TheExampleAnswersStoreWhatTheWindowStoresForTheSameAnswers)
{
    // The window, given the example's answers by hand.
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);  // the fixture's issuer; no stored signature
    avancar();
    find<QLineEdit>("edtChaveAtivacao")->setText(QStringLiteral("11223344"));
    find<QLineEdit>("edtCaminhoSAT")->setText(QStringLiteral("C:\\SAT\\Loja12"));
    avancar();
    find<QLineEdit>("edtModImpressora")->setText(QStringLiteral("EPSON"));
    find<QLineEdit>("edtCaminhoImpressora")->setText(QStringLiteral("\\\\CAIXA01\\EPSON"));
    // Set before the click, which asks for the file and takes this one.
    files.answer = peFixture("sat32.dll");
    click(find<ui::GradientButton>("btnAdicionarDll"));
    avancar();
    avancar();
    // If the window stopped on an earlier page it has not stored its data, and the comparison
    // below would mean nothing, so the test ends here.
    ASSERT_EQ(page(), 9);

    Caixa caixa(server.url());
    const Caixa::Saida run = caixa.instala();
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Instalação concluída.\nEmissor: 2 - "))) << run.out.toStdString();
    // Stored, but never written where a deployment log would keep it.
    EXPECT_FALSE(run.out.contains(QStringLiteral("11223344"))) << run.out.toStdString();
    // One request came from the window and one from the executable, since both use this server.
    // The last one is therefore the executable's, and its query shows 27.481.390/0001-15 sent as
    // the 14 digits 27481390000115.
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.lastRequest().rawQuery, QByteArray("cnpj=27481390000115"));

    const DbRow row = storedFiscalRow(caixa.connection, 2);
    // Stops the test before the columns are read by position: 0 is the signature, 1 the activation
    // code and 2 the folder of the device's files.
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row, storedFiscalRow(other, 2));
    EXPECT_EQ(row[0].toText(), QString::fromLatin1(kAssinaturaDoServico));
    EXPECT_EQ(row[1].toText(), QStringLiteral("11223344"));
    QByteArray windowConfig = fileBytes(folder.file(QStringLiteral("config.ini")));
    // The database path is the one expected difference between the two files. Once it is replaced,
    // the comparison covers every byte, line ends and encoding included.
    windowConfig.replace(db.path().toUtf8(), caixa.db.path().toUtf8());
    EXPECT_EQ(fileBytes(caixa.file(QStringLiteral("config.ini"))), windowConfig);
    for (const char* name : {"ConfigCAIXA.ini", "dllsat.dll"}) {
        const QString n = QString::fromLatin1(name);
        // Two empty results would also be equal, so the window's file must have content before the
        // comparison proves anything.
        EXPECT_FALSE(fileBytes(folder.file(n)).isEmpty()) << name;
        EXPECT_EQ(fileBytes(caixa.file(n)), fileBytes(folder.file(n))) << name;
    }
}

// A signature the device would refuse is saved, as the window saves it, but
// the check and the summary say what is wrong with it instead of "in order".
// The demo's issuer is in São Paulo, and the program reads today's date: the
// summary says the state's rule and what to do, and both runs end with 10.
TEST_F(InstalacaoSemJanelaTest, TheCheckAndTheSummaryTellTheStatesRuleAndWhatIsWrongWithTheSignature)
{
    // Null leaves the demo's states as they are, which puts company 2 in São Paulo.
    Caixa caixa(server.url(), nullptr);
    // Three characters against the 344 the message asks for. The answer is short but holds nothing
    // forbidden, so it gives a warning and not a refusal, unlike the signature with tabs further
    // down.
    caixa.responde(QStringLiteral("SAT"), QStringLiteral("ASSINATURA_AC"), QStringLiteral("abc"));
    const QString linha = QStringLiteral("A assinatura AC do emissor tem 3 caracteres, e uma assinatura AC tem 344; "
                                         "confira se ela foi copiada inteira.");
    // Begins and ends with a line break, so the text has to fill whole lines of the summary, with
    // nothing before or after it on them.
    const QString regra = QStringLiteral(
        "\nEmissor em SP: a emissão de CF-e pelo SAT é vedada desde 01/01/2026 (Portaria SRE 79/2024). Use NFC-e "
        "(modelo 65).\nEste caixa não pode emitir cupons fiscais pelo SAT: emita NFC-e (modelo 65) ou NF-e. Deixe "
        "que os cupons ainda guardados no SAT sejam transmitidos à SEFAZ, desative o equipamento no site da SEFAZ-SP "
        "e guarde os arquivos XML dos cupons.\n");
    // The check runs first because it stores nothing; the installation after it starts from the
    // same workstation.
    const Caixa::Saida verificacao = caixa.instala({QStringLiteral("--verificar")});
    EXPECT_EQ(verificacao.code, 10) << verificacao.err.toStdString();
    EXPECT_TRUE(verificacao.out.contains(regra)) << verificacao.out.toStdString();
    // The check puts "Atenção: " before the warning, while the installation below gives the same
    // sentence alone on its line. In both it is the last line.
    EXPECT_TRUE(verificacao.out.endsWith(QStringLiteral("\nAtenção: ") + linha + QLatin1Char('\n')))
        << verificacao.out.toStdString();
    const Caixa::Saida instalacao = caixa.instala();
    // The code is not 0 although everything was saved: 10 says that the workstation cannot be used
    // for coupons yet. The stored row is read at the end to show that the saving did happen.
    EXPECT_EQ(instalacao.code, 10) << instalacao.err.toStdString();
    EXPECT_TRUE(instalacao.out.startsWith(QStringLiteral("Instalação gravada, mas o caixa ainda não está pronto.\n")))
        << instalacao.out.toStdString();
    EXPECT_TRUE(instalacao.out.contains(regra)) << instalacao.out.toStdString();
    EXPECT_TRUE(instalacao.out.endsWith(QLatin1Char('\n') + linha + QLatin1Char('\n'))) << instalacao.out.toStdString();
    EXPECT_FALSE(instalacao.out.contains(QStringLiteral("Tudo verificado"))) << instalacao.out.toStdString();
    EXPECT_EQ(storedFiscalRow(caixa.connection, 2)[0].toText(), QStringLiteral("abc"));
}

// What the issuer's state allows on the day of the run decides the summary's
// lines, the name it gives the device and the exit code, after everything
// was checked or saved alike.
TEST_F(InstalacaoSemJanelaTest, TheIssuersStateOnTheDayOfTheRunDecidesTheSummaryAndTheExitCode)
{
    // Two fixed days, one on each side of the change in São Paulo's rule. The second is called
    // `hoje` but does not follow the clock, so the expected texts do not go out of date.
    const QDate antes(2025, 12, 31);
    const QDate hoje(2026, 12, 18);
    const QString semSatNemMfe = QStringLiteral(
        "Emissor em MG: o CF-e pelo SAT ou pelo MF-e não é usado neste estado; as vendas ao consumidor usam NFC-e "
        "(modelo 65).\nEste caixa não emite cupons fiscais pelo SAT nem pelo MF-e no estado do emissor: use NFC-e "
        "(modelo 65).");
    // Only São Paulo gives different results on the two days. Ceará and Minas Gerais are tried on
    // both to show that the day does not matter there, and the empty state shows that a missing
    // registration ends with 10 rather than 0.
    const struct
    {
        const char* uf;
        QDate dia;
        int code;
        QString regra;
        // What the summary must call the device: MF-e for Ceará and SAT for the others, including
        // the company without a state.
        const char* dispositivo;
    } cases[] = {
        {"SP", antes, 0,
         QStringLiteral("Emissor em SP: o CF-e é emitido pelo SAT até 31/12/2025 (Portaria SRE 79/2024); depois, use "
                        "NFC-e (modelo 65)."),
         "SAT"},
        {"SP", hoje, 10,
         QStringLiteral("Emissor em SP: a emissão de CF-e pelo SAT é vedada desde 01/01/2026 (Portaria SRE 79/2024). "
                        "Use NFC-e (modelo 65).\nEste caixa não pode emitir cupons fiscais pelo SAT: emita NFC-e "
                        "(modelo 65) ou NF-e. Deixe que os cupons ainda guardados no SAT sejam transmitidos à SEFAZ, "
                        "desative o equipamento no site da SEFAZ-SP e guarde os arquivos XML dos cupons."),
         "SAT"},
        {"CE", antes, 0, QStringLiteral("Emissor no CE: o CF-e é emitido pelo MF-e (Decreto 35.061/2022)."), "MF-e"},
        {"CE", hoje, 0, QStringLiteral("Emissor no CE: o CF-e é emitido pelo MF-e (Decreto 35.061/2022)."), "MF-e"},
        {"MG", antes, 10, semSatNemMfe, "SAT"},
        {"MG", hoje, 10, semSatNemMfe, "SAT"},
        {"", hoje, 10,
         QStringLiteral("O emissor não tem estado (UF) no cadastro da empresa: não se sabe se o CF-e pelo SAT ou pelo "
                        "MF-e vale para ele.\nCadastre a UF da empresa para saber se este caixa pode emitir cupons "
                        "fiscais pelo SAT ou pelo MF-e."),
         "SAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.dia.toString(Qt::ISODate).toStdString());
        // The fixed date exists in this process alone, so the runs below must use rodaAqui(); a
        // separate executable would read the real date. It is declared before the runs and lives
        // until the end of the iteration.
        const relogio::DataFixa dia(c.dia);
        Caixa caixa(server.url(), c.uf);
        // A complete signature leaves no warning about it, so the state and the day are what
        // decide each result.
        caixa.responde(QStringLiteral("SAT"), QStringLiteral("ASSINATURA_AC"), QString::fromLatin1(kAssinaturaDoServico));
        const QString dispositivo = QString::fromLatin1(c.dispositivo);
        // The rule is joined to the line before it and the line after it. This checks its place as
        // well: directly after the issuer's registration numbers and directly before the
        // activation code, which is reported as given but not shown.
        const QString regra = QStringLiteral(" (CNPJ 27.481.390/0001-15, IE 582.147.360.115)\n") + c.regra +
                              QStringLiteral("\nChave de ativação: informada (não exibida)\nPasta dos arquivos do ") +
                              dispositivo;

        const Caixa::Saida verificacao = caixa.rodaAqui({QStringLiteral("--verificar")});
        EXPECT_EQ(verificacao.code, c.code) << verificacao.err.toStdString();
        EXPECT_TRUE(verificacao.err.isEmpty()) << verificacao.err.toStdString();
        EXPECT_TRUE(verificacao.out.contains(regra)) << verificacao.out.toStdString();

        const Caixa::Saida instalacao = caixa.rodaAqui();
        EXPECT_EQ(instalacao.code, c.code) << instalacao.err.toStdString();
        EXPECT_TRUE(instalacao.err.isEmpty()) << instalacao.err.toStdString();
        EXPECT_TRUE(instalacao.out.startsWith(c.code == 0 ? QStringLiteral("Instalação concluída.\n")
                                                          : QStringLiteral("Instalação gravada, mas o caixa ainda não "
                                                                           "está pronto.\n")))
            << instalacao.out.toStdString();
        EXPECT_TRUE(instalacao.out.contains(regra)) << instalacao.out.toStdString();
        EXPECT_TRUE(instalacao.out.contains(QStringLiteral("\nGravado: biblioteca %1 (").arg(dispositivo)))
            << instalacao.out.toStdString();
        // Checked for the cases ending with 10 too: the state's rule changes the summary and the
        // exit code, not what is saved.
        EXPECT_EQ(storedFiscalRow(caixa.connection, 2)[1].toText(), QStringLiteral("11223344"));
    }
}

// The fills the window leaves to the correction assistant: the conversions
// copy each product's own value, the values given fill what stays empty.
TEST_F(InstalacaoSemJanelaTest, TheExampleAnswersFillEveryIncompleteProduct)
{
    // Takes a snapshot, installs, and works out from each product's old values what its new ones
    // must be, so no product of the demo is named here and the counts in the summary are checked
    // against the same calculation.
    Caixa caixa(server.url());
    // With the device's replies in place the run gets as far as the last line, "Tudo verificado",
    // which needs the library, the device, the signature and the products all in order.
    caixa.equipamento(fileBytes(QStringLiteral(APP_FIXTURES_DIR "/sat-pronto.txt")));
    const Caixa::Estado antes = caixa.estado();
    const Caixa::Saida run = caixa.instala();
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Verificando Unidade dos Produtos: Ok\nVerificando NCM dos Produtos: "
                                                "Ok\nVerificando CFOP dos Produtos: Ok\nVerificando ICMS dos Produtos: Ok")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("\nTudo verificado: a biblioteca MF-e, o equipamento, a assinatura AC e "
                                                "os cadastros de produtos estão em ordem.\n")))
        << run.out.toStdString();
    const Caixa::Estado depois = caixa.estado();
    // The loop below reads both lists with the same index, so their sizes must match first.
    ASSERT_EQ(depois.produtos.size(), antes.produtos.size());

    // Each row is one kind of fill. In the third, a product with an empty CFOPSAT and a CFOP of
    // its own gets that CFOP and counts for CONVERTER_CFOP=SIM; with both empty it gets 5.102 and
    // counts for CFOP_SAT=5.102. Units and NCM have no column to copy from, so their source is -1.
    const struct
    {
        int column;
        int source;  // the column a conversion copies, or -1
        const char* value;
        const char* key;
        const char* conversion;  // its answer, or nullptr
    } fills[] = {{1, -1, "UN", "UNIDADE", nullptr},
                 {2, -1, "22021000", "NCM", nullptr},
                 {4, 3, "5.102", "CFOP_SAT", "CONVERTER_CFOP"},
                 {6, 5, "102", "ICMS_SAT", "CONVERTER_ICMS"}};
    for (const auto& f : fills) {
        SCOPED_TRACE(f.value);
        int filled = 0;
        int converted = 0;
        for (std::size_t i = 0; i < antes.produtos.size(); ++i) {
            const DbRow& before = antes.produtos[i];
            const QString after = depois.produtos[i][f.column].toText().trimmed();
            // The three branches follow the order of precedence: a value already there stays, then
            // the conversion applies, then the given value. Values are trimmed because a field
            // holding only blanks counts as empty.
            if (!before[f.column].toText().trimmed().isEmpty()) {
                EXPECT_EQ(after, before[f.column].toText().trimmed());
            } else if (f.source >= 0 && !before[f.source].toText().trimmed().isEmpty()) {
                EXPECT_EQ(after, before[f.source].toText().trimmed());
                ++converted;
            } else {
                EXPECT_EQ(after, QString::fromLatin1(f.value));
                ++filled;
            }
        }
        // If the demo had no incomplete product of this kind, the loop would pass without having
        // tested a fill.
        EXPECT_GT(filled + converted, 0);
        // The summary says what each answer changed.
        const auto alterados = [&](const QString& answer, int count) {
            // For the NCM the line reads "Produtos alterados por NCM=22021000: " and the count.
            // The line break after the count keeps an expected 1 from matching a reported 12.
            const QString line = QStringLiteral("Produtos alterados por %1: %2\n").arg(answer).arg(count);
            EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << run.out.toStdString();
        };
        alterados(QStringLiteral("%1=%2").arg(QLatin1String(f.key), QLatin1String(f.value)), filled);
        if (f.source >= 0) {
            // Proves that the conversion itself was used, since the check above would also pass
            // with given values alone. The count of given values may be 0 here, and its line is
            // expected even so.
            EXPECT_GT(converted, 0);
            alterados(QStringLiteral("%1=SIM").arg(QLatin1String(f.conversion)), converted);
        }
    }
}

// An installation that leaves products incomplete still succeeds, as the
// window lets the user finish, but its summary says what is left.
TEST_F(InstalacaoSemJanelaTest, TheSummaryListsTheProductsStillIncomplete)
{
    Caixa caixa(server.url());
    // With these six answers blank nothing fills a product, so the gaps of the demo are still
    // there when the summary is written.
    for (const char* key : {"CONVERTER_CFOP", "CONVERTER_ICMS", "UNIDADE", "NCM", "CFOP_SAT", "ICMS_SAT"})
        caixa.responde(QStringLiteral("PRODUTOS"), QString::fromLatin1(key), QString());
    // Counted before the run, with empty and NULL both taken as missing. The run fills nothing, so
    // the summary must report this same number.
    const int semNcm = int(caixa.connection.execute(QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE NCM = '' OR "
                                                                   "NCM IS NULL"))
                               .rows.at(0)
                               .at(0)
                               .toInt());
    // With no product lacking an NCM the summary would have nothing to list, and the test could
    // not show its point.
    ASSERT_GT(semNcm, 0);
    const Caixa::Saida run = caixa.instala();
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nProdutos incompletos: %1 itens sem NCM cadastrado.\n").arg(semNcm)))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Tudo verificado"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("biblioteca MF-e:"))) << run.out.toStdString();
}

// Every case gets a new workstation, prepares one fault, takes a snapshot, runs, and compares. The
// fault is prepared before the snapshot, so the changes it makes itself, such as a new config.ini,
// are not taken for changes made by the program.
TEST_F(InstalacaoSemJanelaTest, EachFailureHasItsExitCodeAndMessageAndChangesNothing)
{
    const QTemporaryDir scratch;
    const QString text = QDir(scratch.path()).filePath(QStringLiteral("leiame.dll"));
    {
        // The block closes the file at its end, so the text is on disk before a case uses it.
        QFile out(text);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Instale a biblioteca do fabricante.\r\n");
    }
    using Hold = std::shared_ptr<void>;
    // Builds the preparation most cases need, which is to change one answer. The lambda runs
    // later, inside the loop, so it captures by copy. It returns null because nothing has to stay
    // alive during the run; a preparation that returns an object keeps it in force until the
    // iteration ends, and shared_ptr<void> still destroys it as its real type.
    const auto answer = [](const char* section, const char* key, QString value) {
        return [=](Caixa& c) -> Hold {
            c.responde(QString::fromLatin1(section), QString::fromLatin1(key), value);
            return nullptr;
        };
    };
    const struct
    {
        const char* why;
        // Null means that the workstation is used as the constructor left it.
        std::function<Hold(Caixa&)> prepare;
        QStringList extra;
        // In this table 3 is an answer that is missing or not acceptable, 4 a database that cannot
        // be reached, 5 an issuer not found or not unique, 6 no signature from the service, 7 a
        // refused library and 8 a file that cannot be written. The last case, a check without
        // problems, gives 0.
        int code;
        // A function and not a text, because some messages hold the path of the workstation's
        // folder, known only once it exists. An empty result asks for nothing at all on standard
        // error; otherwise it is the start of what must be there.
        std::function<QString(const Caixa&)> message;  // on standard error
        QString summary;                               // on standard output
    } cases[] = {
        {"no library", answer("SAT", "BIBLIOTECA", {}), {}, 3,
         [](const Caixa&) { return QStringLiteral("Erro: Biblioteca SAT ([SAT] BIBLIOTECA): (Campo Obrigatório)\n"); },
         QStringLiteral("Nada foi gravado.\n")},
        // A tab pasted into the file with the signature: never stored.
        {"a signature holding tabs",
         answer("SAT", "ASSINATURA_AC", QString::fromLatin1(kAssinaturaDoServico).insert(100, QStringLiteral("\t\t"))),
         {}, 3,
         [](const Caixa&) {
             // The tabs were inserted after the 100th character, in the middle of the signature,
             // and the message counts both of them.
             return QStringLiteral("Erro: [SAT] ASSINATURA_AC: a assinatura tem 2 caracteres de controle (uma "
                                   "tabulação, por exemplo), que uma assinatura AC não leva; copie-a de novo, sem "
                                   "eles.\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"no printer model here nor in config.ini", answer("IMPRESSORA", "MODELO", {}), {}, 3,
         [](const Caixa&) { return QStringLiteral("Erro: Modelo da impressora: (Campo Obrigatório)\n"); },
         QStringLiteral("Nada foi gravado.\n")},
        // Stored, it would be cut to the column's width: another code.
        {"an activation code longer than its column", answer("SAT", "CHAVE_ATIVACAO", QStringLiteral("112233445566")),
         {}, 3,
         [](const Caixa&) {
             // 112233445566 has 12 characters and the column takes 10. The message gives both
             // numbers and does not repeat the code itself.
             return QStringLiteral("Erro: Chave de ativação tem 12 caracteres, e o campo CODATIVACAOSAT comporta 10.\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"a fill of the wrong length", answer("PRODUTOS", "NCM", QStringLiteral("2202")), {}, 3,
         [](const Caixa&) { return QStringLiteral("Erro: [PRODUTOS] NCM: NCM precisa ter 8 caracteres\n"); },
         QStringLiteral("Nada foi gravado.\n")},
        {"an NCM of letters", answer("PRODUTOS", "NCM", QStringLiteral("abcdefgh")), {}, 3,
         [](const Caixa&) { return QStringLiteral("Erro: [PRODUTOS] NCM: NCM deve ter somente dígitos\n"); },
         QStringLiteral("Nada foi gravado.\n")},
        {"a CFOP of no group, checked only", answer("PRODUTOS", "CFOP_SAT", QStringLiteral("9.102")),
         {QStringLiteral("--verificar")}, 3,
         [](const Caixa&) {
             // 9.102 has the right form but its first digit is none of the six allowed. The case
             // runs with --verificar to show that the check refuses the same answers an
             // installation does.
             return QStringLiteral("Erro: [PRODUTOS] CFOP_SAT: CFOP deve começar por 1, 2 ou 3 (entradas) ou por 5, 6 "
                                   "ou 7 (saídas)\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        // A coupon documents a sale inside the state.
        {"a CFOP-SAT of another group", answer("PRODUTOS", "CFOP_SAT", QStringLiteral("6.102")), {}, 3,
         [](const Caixa&) {
             // 6.102 passes the general rule of the case before, since 6 is an outgoing group, and
             // fails this narrower one, which takes only 5.
             return QStringLiteral("Erro: [PRODUTOS] CFOP_SAT: O CFOP-SAT deve começar por 5: o cupom fiscal documenta "
                                   "uma venda ao consumidor final dentro do estado (ex.: 5.102)\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        // The database reads it as no unit: the product would stay incomplete.
        {"a unit of two blanks", answer("PRODUTOS", "UNIDADE", QStringLiteral("  ")), {}, 3,
         [](const Caixa&) { return QStringLiteral("Erro: [PRODUTOS] UNIDADE: Unidade não informada\n"); },
         QStringLiteral("Nada foi gravado.\n")},
        {"a flag that is neither SIM nor NÃO", answer("PRODUTOS", "CONVERTER_CFOP", QStringLiteral("TALVEZ")), {}, 3,
         [](const Caixa&) {
             return QStringLiteral("Erro: [PRODUTOS] CONVERTER_CFOP deve ser SIM ou NÃO, e não \"TALVEZ\".\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"an unknown CNPJ", answer("EMPRESA", "CNPJ", QStringLiteral("11.111.111/0001-11")), {}, 5,
         [](const Caixa&) {
             return QStringLiteral("Erro: Nenhuma empresa cadastrada tem o CNPJ 11.111.111/0001-11.\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"a CNPJ two companies share",
         [](Caixa& c) -> Hold {
             // Company 3 gets the number without punctuation while the answer has it with
             // punctuation. Both companies are found, so the comparison is made on the digits.
             c.db.runScript(QStringLiteral("UPDATE EMPRESA SET CNPJ = '27481390000115' WHERE CODEMPRESA = 3;\n"));
             return nullptr;
         },
         {}, 5,
         [](const Caixa&) {
             // The message lists the codes found, so the user can choose one of them for CODIGO.
             return QStringLiteral("Erro: Mais de uma empresa cadastrada tem o CNPJ 27.481.390/0001-15 (códigos 2, 3): "
                                   "informe [EMPRESA] CODIGO.\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"an unreachable database",
         [](Caixa& c) -> Hold {
             // Points the program at a database file that does not exist. The test's own
             // connection keeps the path it was given in the constructor, so the snapshots can
             // still be taken.
             c.write(QStringLiteral("config.ini"),
                     QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=%1\r\n").arg(c.file(QStringLiteral("nada.fdb"))));
             return nullptr;
         },
         {}, 4,
         [](const Caixa& c) {
             return QStringLiteral("Erro: Não foi possível estabelecer uma conexão com o Servidor local. Verifique sua "
                                   "conexão.\nMotivo: o arquivo do banco de dados não foi encontrado.\nDetalhe técnico: "
                                   "I/O error during \"open\" operation for file \"%1\"\n-Error while trying to open "
                                   "file\n-No such file or directory\nErro: falha ao iniciar conexão\n")
                 .arg(c.file(QStringLiteral("nada.fdb")));
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"a signing service with no signature",
         [this](Caixa&) -> Hold {
             // The server belongs to the fixture and outlives this case, so the loop sets the good
             // reply again at the start of every iteration.
             server.respond(500, "text/html", "<html><body>Erro interno</body></html>");
             return nullptr;
         },
         {}, 6,
         [](const Caixa&) {
             // The body is HTML, so what the user reads is that the reply could not be parsed as
             // JSON.
             return QStringLiteral("Erro: O serviço de assinatura AC não devolveu uma assinatura: Erro no JSON\n");
         },
         QStringLiteral("Nada foi gravado.\n")},
        // Its companion lies beside it but not beside the program, where it
        // will be loaded from: refused before anything is written.
        {"a library whose companion is not beside the program",
         answer("SAT", "BIBLIOTECA", peFixture("sat32_dependente.dll")), {}, 7,
         [](const Caixa&) {
             return QStringLiteral("Erro: A biblioteca MF-e %1 foi recusada:\nFalta o arquivo companheira.dll na pasta "
                                   "do programa\n")
                 .arg(peFixture("sat32_dependente.dll"));
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"a 64-bit library", answer("SAT", "BIBLIOTECA", peFixture("sat64.dll")), {}, 7,
         [](const Caixa&) {
             return QStringLiteral("Erro: A biblioteca MF-e %1 foi recusada:\nA biblioteca é de 64 bits e o programa de "
                                   "caixa é de 32 bits\n")
                 .arg(peFixture("sat64.dll"));
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"a text file named as a library", answer("SAT", "BIBLIOTECA", text), {}, 7,
         [text](const Caixa&) { return QStringLiteral("Erro: A biblioteca MF-e %1 foi recusada:\n").arg(text); },
         QStringLiteral("Nada foi gravado.\n")},
        {"a folder that takes no new file",
         [](Caixa& c) -> Hold {
             // Kept alive through the returned pointer, so the folder stays closed to new files
             // during the run. Permission bits do not stop the superuser, hence the check that the
             // restriction really works.
             auto readOnly = std::make_shared<ReadOnlyFolder>(c.dir.path());
             EXPECT_TRUE(readOnly->effective());
             return readOnly;
         },
         {}, 8,
         [](const Caixa& c) {
             // Ends at the colon because the system's own reason follows, and only the beginning
             // of the message is compared.
             return QStringLiteral("Erro: Não foi possível gravar o arquivo %1: ").arg(c.file(QStringLiteral("dllsat.dll")));
         },
         QStringLiteral("Nada foi gravado.\n")},
        {"a check only", nullptr, {QStringLiteral("--verificar")}, 0, [](const Caixa&) { return QString(); },
         QStringLiteral("Verificação concluída: as respostas e o banco de dados estão em ordem. Nada foi gravado.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Undoes what an earlier case may have set on the shared server. A preparation that wants
        // another reply comes later and so wins.
        server.respond(200, "application/json", QByteArray(R"({"retorno":")") + kAssinaturaDoServico + "\"}");
        Caixa caixa(server.url());
        // Declared after `caixa`, so it is released first, while the workstation's folder still
        // exists.
        const Hold held = c.prepare ? c.prepare(caixa) : nullptr;
        const Caixa::Estado before = caixa.estado();
        const Caixa::Saida run = caixa.instala(c.extra);
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        const QString message = c.message(caixa);
        if (message.isEmpty()) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.startsWith(message)) << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.startsWith(c.summary)) << run.out.toStdString();
        const Caixa::Estado after = caixa.estado();
        // Compared part by part, so a failure names the file or the table that changed.
        EXPECT_EQ(after.config, before.config);
        EXPECT_EQ(after.configCaixa, before.configCaixa);
        EXPECT_EQ(after.dll, before.dll);
        EXPECT_TRUE(after.fiscal == before.fiscal);
        EXPECT_TRUE(after.produtos == before.produtos);
    }
}

// The answer file in either of the encodings the workstation's files use, and
// in UTF-8 without its mark, as today's editors save it.
TEST_F(InstalacaoSemJanelaTest, AnAnswerFileInWindows1252OrUtf8IsReadAlike)
{
    // The letter ã is what tells the encodings apart: one byte, E3, in Windows-1252 and two bytes,
    // C3 A3, in UTF-8. The answer NÃO brings in a second such letter, and a wrong reading of it
    // would make the flag neither SIM nor NÃO, which ends with 3.
    const QString pasta = QStringLiteral("C:\\SAT\\São João");
    const QByteArray utf8 = "[EMPRESA]\r\nCODIGO=2\r\n[SAT]\r\nPASTA_ARQUIVOS=" + pasta.toUtf8() +
                            "\r\n[PRODUTOS]\r\nCONVERTER_CFOP=N\xC3\x83O\r\n";
    const struct
    {
        const char* encoding;
        // In the first case E3 is followed by a plain "o", which no valid UTF-8 text can have. A
        // file without a mark can therefore be recognized by whether its bytes are valid UTF-8.
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252",
         "[EMPRESA]\r\nCODIGO=2\r\n[SAT]\r\nPASTA_ARQUIVOS=C:\\SAT\\S\xE3o Jo\xE3o\r\n[PRODUTOS]\r\nCONVERTER_CFOP=N\xC3O\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-8 without its mark", utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        Caixa caixa(server.url());
        // Read before the next line replaces the whole file, and written back after it.
        const QString biblioteca = ini_file::read(caixa.respostas(), QStringLiteral("SAT"), QStringLiteral("BIBLIOTECA"));
        caixa.escreveRespostas(c.bytes);
        caixa.responde(QStringLiteral("SAT"), QStringLiteral("BIBLIOTECA"), biblioteca);
        // The three byte strings say nothing of the printer, which the program requires, so its
        // model and path are added here.
        caixa.responde(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QStringLiteral("ELGIN"));
        caixa.responde(QStringLiteral("IMPRESSORA"), QStringLiteral("CAMINHO"), QStringLiteral("USB001"));
        const Caixa::Saida run = caixa.instala();
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const DbRow row = storedFiscalRow(caixa.connection, 2);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[1].toText(), QStringLiteral("87654321"));  // the issuer's own, none given
        // The same path must come out of all three files, letter by letter.
        EXPECT_EQ(row[2].toText(), pasta);
    }
}

// The README's example as it stands, after scripts/demo --prepare: the demo
// database, no signing service, the demo library where the example names it
// (relative to the folder the command runs in). The demo's issuer is in São
// Paulo, where the SAT no longer issues coupons, as the README says.
TEST_F(InstalacaoSemJanelaTest, TheDocumentedExampleChecksOutOnTheDemoDatabase)
{
    // This workstation supplies the program's folder and the database. Its own edited answer file
    // is not used, because the run below is given the example itself.
    Caixa caixa(semServico(), nullptr);
    const QString biblioteca = ini_file::read(kExemplo, QStringLiteral("SAT"), QStringLiteral("BIBLIOTECA"));
    // filePath() returns an absolute path unchanged, so with one the library would be copied
    // outside the temporary folder.
    ASSERT_TRUE(QFileInfo(biblioteca).isRelative()) << biblioteca.toStdString();
    const QTemporaryDir repositorio;
    const QString destino = QDir(repositorio.path()).filePath(biblioteca);
    // QFile::copy does not create missing folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).path()));
    // As scripts/demo places them: the device's replies beside its library.
    ASSERT_TRUE(QFile::copy(peFixture("libsat_falso.so"), destino));
    ASSERT_TRUE(QFile::copy(QStringLiteral(APP_FIXTURES_DIR "/sat-pronto.txt"),
                            QDir(QFileInfo(destino).path()).filePath(QStringLiteral("respostas-sat.txt"))));

    // The temporary folder is the working directory, which is what makes the example's relative
    // library path lead to the copy.
    const Caixa::Saida run =
        caixa.roda({QStringLiteral("--respostas"), kExemplo, QStringLiteral("--verificar")}, repositorio.path());
    // The 10 comes from the state's rule. Standard error stays empty even so, because this outcome
    // is told in the summary and is not an error of the check, and it also shows that no failure
    // of the absent signing service is reported.
    EXPECT_EQ(run.code, 10) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nVerificação do equipamento:\nO SAT respondeu: ")))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Verificação concluída: as respostas e o banco de dados estão em "
                                                  "ordem. Nada foi gravado.\nEmissor: 1 - ")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nEmissor em SP: a emissão de CF-e pelo SAT é vedada desde ")))
        << run.out.toStdString();
}

// One run lists every problem of the answers and of the workstation, each
// check going as far as the earlier ones let it, and ends with the first
// problem's code; technical details in Portuguese, as the window gives them.
TEST_F(InstalacaoSemJanelaTest, EveryProblemIsListedAndTheFirstGivesTheExitCode)
{
    Caixa caixa(semServico());
    // The message quotes the service's address, and its port was chosen when the test began, so
    // the text is read back from the settings file.
    const QString servico = ini_file::read(caixa.file(QStringLiteral("assistente.ini")), QStringLiteral("AssinaturaAC"),
                                           QStringLiteral("BaseUrl"));
    caixa.escreveRespostas("[EMPRESA]\n"
                           "CODIGO=2\n"
                           "[SAT]\n"
                           "CHAVE_ATIVASAO=11223344\n"
                           "BIBLIOTECA=" + peFixture("sat64.dll").toUtf8() + "\n"
                           "[SATT]\n"
                           "PASTA=C:\\SAT\n"
                           "[IMPRESSORA]\n"
                           "MODELO=EPSON\n"
                           "modelo=ELGIN\n"
                           "CAMINHO USB001\n"
                           "; comentário\n"
                           "\n"
                           "[PRODUTOS]\n"
                           "NCM=2202\n");
    // Made after the answers are written and declared after `caixa`, so it ends before the
    // workstation does. Reading is still possible, which the snapshots need.
    const ReadOnlyFolder readOnly(caixa.dir.path());
    ASSERT_TRUE(readOnly.effective());
    const Caixa::Estado before = caixa.estado();
    // The check and the installation must report the same problems, and with problems found the
    // installation stores as little as the check does.
    for (const QStringList& extra : {QStringList{QStringLiteral("--verificar")}, QStringList{}}) {
        SCOPED_TRACE(extra.join(QLatin1Char(' ')).toStdString());
        const Caixa::Saida run = caixa.instala(extra);
        // Other problems in the list give 3, 6, 7 or 8 when they come alone; the lines of the
        // answer file come first and give 2.
        EXPECT_EQ(run.code, 2);
        const QString linha = QStringLiteral("Erro: Linha %1 do arquivo de respostas: ");
        const QStringList expected{
            linha.arg(4) + QStringLiteral("a chave CHAVE_ATIVASAO não existe na seção [SAT] (as chaves dessa seção são "
                                          "CHAVE_ATIVACAO, ASSINATURA_AC, PASTA_ARQUIVOS, BIBLIOTECA, "
                                          "ASSOCIAR_ASSINATURA, TESTE_FIM_A_FIM).\n"),
            linha.arg(6) + QStringLiteral("a seção [SATT] não existe (as seções são [EMPRESA], [SAT], [IMPRESSORA], "
                                          "[PRODUTOS]).\n"),
            linha.arg(10) + QStringLiteral("a chave modelo da seção [IMPRESSORA] já foi informada na linha 9.\n"),
            linha.arg(11) + QStringLiteral("\"CAMINHO USB001\" não é uma seção ([SEÇÃO]), uma resposta (CHAVE=valor) "
                                           "nem um comentário (; ou #).\n"),
            QStringLiteral("Erro: [PRODUTOS] NCM: NCM precisa ter 8 caracteres\n"),
            QStringLiteral("Erro: Não foi possível acessar o serviço de assinatura AC em %1: o servidor 127.0.0.1 "
                           "recusou a conexão. O endereço é a configuração [AssinaturaAC] BaseUrl do arquivo "
                           "assistente.ini.\nDetalhe técnico: Conexão recusada\n")
                .arg(servico),
            QStringLiteral("Erro: Caminho da impressora: (Campo Obrigatório)\n"),
            QStringLiteral("Erro: A biblioteca MF-e %1 foi recusada:\nA biblioteca é de 64 bits e o programa de caixa é "
                           "de 32 bits\n")
                .arg(peFixture("sat64.dll")),
            QStringLiteral("Erro: Não foi possível gravar o arquivo %1: ").arg(caixa.file(QStringLiteral("dllsat.dll"))),
            QStringLiteral("Erro: Não foi possível gravar o arquivo %1: ").arg(caixa.file(QStringLiteral("config.ini"))),
            QStringLiteral("Erro: Não foi possível gravar o arquivo %1: ")
                .arg(caixa.file(QStringLiteral("ConfigCAIXA.ini"))),
        };
        // These messages in this order, and no other.
        qsizetype at = 0;
        // Each search starts where the message before it ended, so a message out of order is not
        // found and indexOf gives -1, which is below `at`. The maximum keeps the position from
        // moving backwards after such a failure.
        for (const QString& e : expected) {
            const qsizetype found = run.err.indexOf(e, at);
            EXPECT_GE(found, at) << e.toStdString() << "\n" << run.err.toStdString();
            at = std::max(at, found + e.size());
        }
        // Every expected message holds "Erro: " once, so a count of 11 leaves no room for a
        // message that is not in the list.
        EXPECT_EQ(run.err.count(QStringLiteral("Erro: ")), expected.size()) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("Nada foi gravado.\n"));
        EXPECT_TRUE(caixa.estado() == before);
    }
}

// A trigger refusing, with `mensagem`, the `eventos` on `tabela` that
// `condicao` picks, as a database that does not take a write would.
void recusaNoBanco(const TempDatabase& db, const char* tabela, const char* eventos, const char* condicao,
                   const char* mensagem)
{
    // The trigger's body has semicolons of its own, so the script changes its terminator to ^
    // around it and then back. The exception must exist before the trigger that names it. The
    // multi-argument arg() fills all places in one pass, so a percent sign in a condition or
    // message is not taken for a place. The message goes between single quotes as it is, so it
    // must not hold one. The names are fixed, so a database can take one such trigger.
    db.runScript(QStringLiteral("CREATE EXCEPTION RECUSA_TESTE '%4';\n"
                                "SET TERM ^ ;\n"
                                "CREATE TRIGGER RECUSA_TESTE FOR %1 BEFORE %2 AS\n"
                                "BEGIN IF (%3) THEN EXCEPTION RECUSA_TESTE; END^\n"
                                "SET TERM ; ^\n")
                     .arg(QLatin1String(tabela), QLatin1String(eventos), QLatin1String(condicao),
                          QString::fromUtf8(mensagem)));
}

// The database refuses the fiscal configuration after the library, the
// products and the settings files were stored: the summary says so, piece by
// piece, and the run ends with the save's own reason.
TEST_F(InstalacaoSemJanelaTest, AFailureAfterWritingBeganSaysWhatWasAndWasNotStored)
{
    Caixa caixa(server.url());
    // The condition is true for every row, so neither a new nor an existing row of the table can
    // be written.
    recusaNoBanco(caixa.db, "CONFIG_FISCAL", "INSERT OR UPDATE", "1 = 1", "configuração fiscal bloqueada");
    const DbRow fiscal = storedFiscalRow(caixa.connection, 2);
    const Caixa::Saida run = caixa.instala();
    EXPECT_EQ(run.code, 8);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Erro: Os dados do MF-e não foram gravados no banco de dados: ")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("configuração fiscal bloqueada"))) << run.err.toStdString();
    // The two lists together give the order of writing: the library, the products, config.ini,
    // ConfigCAIXA.ini and last the fiscal configuration. The text is compared whole, so no piece
    // can be missing from it.
    EXPECT_EQ(run.out, QStringLiteral("Gravado: biblioteca MF-e (%1); preenchimentos dos produtos; config.ini; "
                                      "ConfigCAIXA.ini\nNão gravado: CONFIG_FISCAL da empresa 2\n")
                           .arg(caixa.file(QStringLiteral("dllsat.dll"))));
    // What the summary calls stored is checked on disk, and the row it calls not stored is
    // compared with its earlier values.
    EXPECT_EQ(fileBytes(caixa.file(QStringLiteral("dllsat.dll"))), fileBytes(peFixture("sat32.dll")));
    EXPECT_TRUE(fileBytes(caixa.file(QStringLiteral("config.ini"))).contains("[SAT]\r\nCAMINHO=\\\\CAIXA01\\EPSON\r\n"));
    EXPECT_EQ(storedFiscalRow(caixa.connection, 2), fiscal);
}

// The products' fills are written together or not at all, so the report's
// "Não gravado" is what the database holds.
TEST_F(InstalacaoSemJanelaTest, FillsRefusedPartWayLeaveEveryProductAsItWas)
{
    Caixa caixa(server.url());
    // Refuses just the updates that change CFOPSAT, so fills of other columns can succeed before
    // one fails. IS DISTINCT FROM treats NULL as a value: going from NULL to 5.102 counts as a
    // change, while with <> the comparison would be unknown and the trigger would let it pass.
    recusaNoBanco(caixa.db, "PRODUTO", "UPDATE", "NEW.CFOPSAT IS DISTINCT FROM OLD.CFOPSAT", "CFOP-SAT bloqueado");
    const Caixa::Estado antes = caixa.estado();
    const Caixa::Saida run = caixa.instala();
    EXPECT_EQ(run.code, 8) << run.err.toStdString();
    // The library was copied before the products and is a file, so undoing the database changes
    // does not take it back. The steps after the failed one are all listed as not stored.
    EXPECT_EQ(run.out, QStringLiteral("Gravado: biblioteca MF-e (%1)\nNão gravado: preenchimentos dos produtos; "
                                      "config.ini; ConfigCAIXA.ini; CONFIG_FISCAL da empresa 2\n")
                           .arg(caixa.file(QStringLiteral("dllsat.dll"))));
    const Caixa::Estado depois = caixa.estado();
    // Units and NCM are part of this comparison, so fills made before the refusal must have been
    // undone as well.
    EXPECT_EQ(depois.produtos, antes.produtos);
    EXPECT_EQ(depois.fiscal, antes.fiscal);
}

// After installing, the device is asked through the library just installed,
// each check only after the one before passed; a device that does not answer
// and a wrong activation code end with codes of their own, what was stored
// stays stored, and the summary says what the device answered.
TEST_F(InstalacaoSemJanelaTest, TheDeviceIsAskedAfterInstallingAndItsFailuresHaveTheirOwnCodes)
{
    const QByteArray consulta = "ConsultarSAT\t{sessao}|08000|SAT em operação||\n";
    // The replies differ in one field, the key of the last coupon, from which the issuer is read.
    // After "CFe" come two digits for the state, four for year and month and then the 14 of the
    // CNPJ: in CFe23261227481390000115..., skipping 232612 leaves 27481390000115, the issuer's
    // own.
    const auto status = [](const char* chave) {
        return QByteArray("ConsultarStatusOperacional\t{sessao}|10000|Resposta com Sucesso|||900004019|DHCP|"
                          "10.0.0.108|00:11:22:33:44:55|255.255.255.0|10.0.0.1|8.8.8.8|8.8.4.4|CONECTADO|ALTO|4 GB|"
                          "260 MB|20261218100000|01.00.00|0.08|") +
               chave + "|||20261218100000|20261218100000|20250101|20301231|0\n";
    };
    const struct
    {
        const char* caso;
        QByteArray respostas;
        // 11 is a device that does not answer or whose library crashes, 12 a wrong activation
        // code, 13 a device activated for another taxpayer.
        int code;
        // The exact calls show where the checks stopped: after an unanswered ConsultarSAT nothing
        // more is asked, and after a wrong code the status is not asked a second time, since
        // repeated wrong codes block the device.
        QStringList funcoes;
        QString linha;  // the device's last line, in the summary and, on failure, on standard error
    } cases[] = {
        {"activated for the issuer", consulta + status("CFe23261227481390000115599000040190000013645638"), 0,
         {QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional")},
         QStringLiteral("O MF-e emite cupons para o CNPJ do emissor (27481390000115).")},
        {"no answer", "ConsultarSAT\t\n", 11, {QStringLiteral("ConsultarSAT")},
         QStringLiteral("O MF-e não respondeu a ConsultarSAT: confira se está ligado e conectado e se o serviço do "
                        "fabricante está em execução.")},
        // How the helper ended follows the build: a sanitized one reports the crash and exits.
        {"a crash", "ConsultarSAT\t!falha\n", 11, {QStringLiteral("ConsultarSAT")},
         QStringLiteral("A biblioteca do equipamento falhou durante ConsultarSAT e encerrou o programa auxiliar que a "
                        "chamava (")},
        {"a wrong activation code", consulta + "ConsultarStatusOperacional\t{sessao}|10001|Código inválido||\n", 12,
         {QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional")},
         QStringLiteral("O código de ativação informado não é o do MF-e (10001). Ele não será tentado de novo: algumas "
                        "tentativas com o código errado bloqueiam o equipamento por um tempo. Confira o código com "
                        "quem ativou o equipamento.")},
        {"another issuer's device", consulta + status("CFe23261211222333000181599000040190000013645638"), 13,
         {QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional")},
         QStringLiteral("O último cupom do MF-e foi emitido para o CNPJ 11222333000181, e o emissor escolhido tem o "
                        "CNPJ 27481390000115: o equipamento está ativado para outro contribuinte.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        Caixa caixa(server.url());
        caixa.equipamento(c.respostas);
        const Caixa::Saida run = caixa.instala();
        EXPECT_EQ(run.code, c.code) << run.err.toStdString() << run.out.toStdString();
        EXPECT_EQ(caixa.chamadas(), c.funcoes);
        EXPECT_TRUE(run.out.contains(QStringLiteral("\nVerificação do equipamento:\n"))) << run.out.toStdString();
        // The line must start the way the case says, but its end is left open, because the text
        // for a crash goes on with a part that varies.
        EXPECT_TRUE(run.out.contains(QLatin1Char('\n') + c.linha)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\nGravado: biblioteca MF-e"))) << run.out.toStdString();
        // The library stays installed even when the device fails, because the device is asked
        // through that installed file.
        EXPECT_EQ(fileBytes(caixa.file(QStringLiteral("dllsat.dll"))), fileBytes(peFixture("libsat_falso.so")));
        if (c.code == 0) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.contains(QStringLiteral("Erro: ") + c.linha)) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("Instalação gravada, mas o caixa ainda não está pronto.\n")));
            EXPECT_TRUE(run.out.contains(QStringLiteral("O MF-e não passou na verificação do equipamento: ") + c.linha))
                << run.out.toStdString();
        }
    }
}

// --verificar only reads: through the file's library or, when it names none,
// the installed one, and never the association or the end-to-end test, which
// an installation runs when the file asks for them.
TEST_F(InstalacaoSemJanelaTest, TheCheckAsksTheInstalledDeviceAndTheInstallationRunsWhatTheFileAsks)
{
    Caixa caixa(server.url());
    // write() replaces the file, so the sections from the constructor are repeated here along with
    // the new one.
    caixa.write(QStringLiteral("assistente.ini"),
                QStringLiteral("[AssinaturaAC]\nBaseUrl=%1/AssinaturaAc\n[Rede]\nTimeoutSeconds=1\n[SoftwareHouse]\n"
                               "CNPJ=11.222.333/0001-81\n")
                    .arg(server.url()));
    // The first line for a function is its reply.
    caixa.equipamento("TesteFimAFim\t{sessao}|09000|Emitido com sucesso|||PENGZS8+|20261218100500|000001|"
                      "CFe23261227481390000115599000040190000013645638\n" +
                      fileBytes(QStringLiteral(APP_FIXTURES_DIR "/sat-pronto.txt")));
    // Both requests are in the file from the start, so the checks below prove that --verificar
    // passes over them instead of never having met them.
    caixa.responde(QStringLiteral("SAT"), QStringLiteral("ASSOCIAR_ASSINATURA"), QStringLiteral("SIM"));
    caixa.responde(QStringLiteral("SAT"), QStringLiteral("TESTE_FIM_A_FIM"), QStringLiteral("SIM"));
    // Has to come after equipamento(), which names a library in this same answer.
    caixa.responde(QStringLiteral("SAT"), QStringLiteral("BIBLIOTECA"), QString());

    // No library named and none installed.
    Caixa::Saida run = caixa.instala({QStringLiteral("--verificar")});
    // The missing library stops the check before a device can be asked, so the list of calls is
    // still empty.
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Erro: Biblioteca SAT ([SAT] BIBLIOTECA): (Campo Obrigatório)\n")));
    EXPECT_TRUE(caixa.chamadas().isEmpty());

    // Puts the library where an earlier installation would have left it, while the answer file
    // still names none. The snapshot comes after this, so the copy is not counted as a change.
    ASSERT_TRUE(QFile::copy(peFixture("libsat_falso.so"), caixa.file(QStringLiteral("dllsat.dll"))));
    const Caixa::Estado antes = caixa.estado();
    run = caixa.instala({QStringLiteral("--verificar")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nBiblioteca MF-e: %1\n").arg(caixa.file(QStringLiteral("dllsat.dll")))))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("A associação da assinatura e o teste fim a fim pedidos no arquivo "
                                                "ficam para a instalação: a verificação não muda o equipamento.")));
    // Two questions and nothing that changes the device. These two calls stay at the start of the
    // recorded list.
    EXPECT_EQ(caixa.chamadas(), (QStringList{QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional")}));
    EXPECT_TRUE(caixa.estado() == antes);

    caixa.responde(QStringLiteral("SAT"), QStringLiteral("BIBLIOTECA"), peFixture("libsat_falso.so"));
    run = caixa.instala();
    EXPECT_EQ(run.code, 0) << run.err.toStdString() << run.out.toStdString();
    // mid(2) skips the calls of the check. The installation asks for the device's state,
    // associates the signature, asks for the state again and only then runs the end-to-end test.
    EXPECT_EQ(caixa.chamadas().mid(2),
              (QStringList{QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional"),
                           QStringLiteral("AssociarAssinatura"), QStringLiteral("ConsultarSAT"),
                           QStringLiteral("ConsultarStatusOperacional"), QStringLiteral("TesteFimAFim")}));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nAssociação da assinatura AC:\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nTeste fim a fim:\n"))) << run.out.toStdString();
    // This key is the one in the TesteFimAFim reply given above, so the summary is shown to repeat
    // the device's answer.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Chave do cupom de teste: CFe23261227481390000115599000040190000013645638.")))
        << run.out.toStdString();
}

// These runs need no database, window or signing service, so the test uses no fixture and starts
// the built executable where it lies. The refusals are compared whole, since a user who mistypes a
// command has only this text to go by.
TEST(InstalacaoSemJanela, ArgumentsTheProgramDoesNotKnowAreRefused)
{
    const QTemporaryDir dir;
    // Writes the bytes and gives back the path. The file is closed when the lambda returns, before
    // a program reads it.
    const auto arquivo = [&dir](const char* name, const QByteArray& bytes) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    // Never created. In the case where --pasta lacks its value, the message is about --pasta and
    // not about this file, which shows that the arguments are checked before the file is opened.
    const QString falta = QDir(dir.path()).filePath(QStringLiteral("falta.ini"));
    // The length is given because the zero bytes would otherwise end the text. The literal is
    // split after \x7F because E is a hexadecimal digit and would be read as part of the escape.
    // The bytes are 4 + 3 + 4 = 11.
    const QString binario = arquivo("programa.ini", QByteArray("\x7F" "ELF\x01\x01\x01\0\0\0\0", 11));
    // The UTF-16 mark and then five characters of two bytes each, 2 + 10 = 12. Such a file has
    // zero bytes just as the binary one does, yet it must get the message that tells the user how
    // to save it.
    const QString utf16 = arquivo("unicode.ini", QByteArray("\xFF\xFE[\0S\0A\0T\0]\0", 12));
    const struct
    {
        QStringList arguments;
        int code;
        // Left empty for the requests for help, which print to standard output and end with 0.
        QString err;
    } cases[] = {
        {{QStringLiteral("--janela")}, 2,
         QStringLiteral("Erro: Argumento não reconhecido: \"--janela\". Use --ajuda para ver como usar o programa.\n")},
        {{QStringLiteral("--verificar")}, 2,
         QStringLiteral("Erro: Informe o arquivo de respostas: --respostas <arquivo.ini>. Use --ajuda para ver como usar "
                        "o programa.\n")},
        {{QStringLiteral("--respostas")}, 2,
         QStringLiteral("Erro: Falta o arquivo de respostas depois de --respostas: --respostas <arquivo.ini>.\n")},
        {{QStringLiteral("--respostas"), QStringLiteral("--verificar")}, 2,
         QStringLiteral("Erro: Falta o arquivo de respostas depois de --respostas: --respostas <arquivo.ini>.\n")},
        {{QStringLiteral("--respostas"), falta, QStringLiteral("--pasta")}, 2,
         QStringLiteral("Erro: Falta a pasta da suíte depois de --pasta: --pasta <pasta>.\n")},
        {{QStringLiteral("--pasta"), QStringLiteral("--verificar")}, 2,
         QStringLiteral("Erro: Falta a pasta da suíte depois de --pasta: --pasta <pasta>.\n")},
        // The system's words as Qt's catalogue has them.
        {{QStringLiteral("--respostas"), falta}, 2,
         QStringLiteral("Erro: Não foi possível ler o arquivo %1: o arquivo ou a pasta não foi encontrado\nDetalhe "
                        "técnico: Não existe o arquivo ou pasta\n")
             .arg(falta)},
        {{QStringLiteral("--respostas"), dir.path()}, 2,
         QStringLiteral("Erro: %1 é uma pasta, e não um arquivo de respostas: informe o arquivo .ini.\n").arg(dir.path())},
        {{QStringLiteral("--respostas"), binario, QStringLiteral("--verificar")}, 2,
         QStringLiteral("Erro: O arquivo %1 não é um arquivo de texto: o arquivo de respostas é um arquivo INI, em "
                        "texto.\n")
             .arg(binario)},
        {{QStringLiteral("--respostas"), utf16}, 2,
         QStringLiteral("Erro: O arquivo de respostas %1 está em UTF-16 (Unicode): salve-o em UTF-8 ou em ANSI "
                        "(Windows-1252).\n")
             .arg(utf16)},
        {{QStringLiteral("--ajuda")}, 0, {}},
        {{QStringLiteral("--help")}, 0, {}},
        {{QStringLiteral("-h")}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess process;
        process.start(QStringLiteral(ASSISTENTE_SAT), c.arguments);
        // Blocking is possible here because nothing in this process has to answer the program
        // while it runs. The call returns false if the program could not start, which ends the
        // test.
        ASSERT_TRUE(process.waitForFinished(-1));
        EXPECT_EQ(process.exitCode(), c.code);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (c.code != 0) {
            // Converted to std::string so that a failure prints both texts in readable form.
            EXPECT_EQ(err.toStdString(), c.err.toStdString());
        } else {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            // A sample of what the help must mention: options, the variable and file that can name
            // the folder, a section, a key and some exit codes. The blanks around the numbers make
            // them match a row of the table of codes and not a digit somewhere in the text.
            for (const char* documented : {"--respostas", "--pasta", "ASSISTENTE_SAT_PASTA", "/etc/assistente-sat.conf",
                                           "[EMPRESA]", "CONVERTER_ICMS", "  8  ", "  9  ", "  10 "})
                EXPECT_TRUE(out.contains(QString::fromLatin1(documented))) << documented;
        }
    }
}

} // namespace
