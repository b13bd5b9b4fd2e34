/*
 * Drives the whole setup assistant through its real main window and checks what the user sees,
 * what reaches the database and which files are written. Tests move forward and back through
 * numbered pages: 5 picks the issuer, 6 holds its SAT data, 7 the printer and library, 8 the
 * product checks and 9 the closing report. Leaving page 8 is what saves, so a test that reads
 * stored rows must first get past it. The fixture supplies the shared pieces: the database and a
 * separate handle `other` to it, the program folder, the signature server, the recorded message
 * boxes and the answers to file dialogs. Files, dates and rows have to be prepared before the step
 * that reads them, which for the configuration means before start().
 */
#include "FrPrincipalFixture.h"
#include "StoredFiscalRow.h"
#include "app/Instalacao.h"
#include "business/Relogio.h"
#include "connection/DmConexao.h"
#include "support/ReadOnlyFolder.h"
#include "ui/BusyRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using FrPrincipalTest = FrPrincipalFixture;

TEST_F(FrPrincipalTest, AnUnreachableDatabaseEndsTheProgramAfterSayingSo)
{
    // Must be written before start(), because the startup takes the database path from this file;
    // the same path comes back in the message checked below.
    folder.write(QStringLiteral("config.ini"), QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=/nao/existe.fdb\r\n"));
    start();
    ASSERT_EQ(messages.messages().size(), 2u);
    // The text is compared whole: the plain reason for the user comes first and the database
    // engine's own wording follows as technical detail, line breaks included. A change to either
    // part breaks this test.
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Não foi possível estabelecer uma conexão com o Servidor local. Verifique sua conexão.\n"
                             "Motivo: o arquivo do banco de dados não foi encontrado.\nDetalhe técnico: I/O error "
                             "during \"open\" operation for file \"/nao/existe.fdb\"\n-Error while trying to open "
                             "file\n-No such file or directory"));
    // The order matters as well: the detailed failure is shown first, then this short notice, and
    // only then does the program ask to end.
    EXPECT_EQ(messages.messages()[1], (MessageRecorder::Message{ui::MessageKind::Information,
                                                                 QStringLiteral("falha ao iniciar conexão")}));
    EXPECT_TRUE(ui::terminationRequested());
}

// Opening the database blocks the program, so the first page is painted before
// it; the printers, which the system can be slow to list, come last.
TEST_F(FrPrincipalTest, TheFirstPageIsPaintedBeforeTheDatabaseOpensAndThePrintersAreListedLast)
{
    // The window is built by hand here instead of through start(), since the paint filter, the
    // busy recorder and the model connection must all be in place before show() sets the startup
    // work going.
    modules = std::make_unique<ModuleSet>();
    TfrPrincipal& window = modules->mainWindow();
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The comparison adds 1 for a paint event and 0 for others. Returning false afterwards
            // lets each event go on to the window, so counting does not change what is painted.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    window.installEventFilter(&counter);
    const QAbstractItemModel* companies = find<QListView>("listaRazaoSocial")->model();
    // Captures by reference, so each call describes the moment it is made: painted yet or not (1
    // or 0), and how many companies the list holds. The same text format serves both moments
    // compared at the end.
    auto state = [&] {
        return QStringLiteral("pintada: %1, empresas: %2").arg(counter.paints > 0).arg(companies->rowCount());
    };
    BusyRecorder busy(state);
    QString atPrinters;
    // A model reset marks the moment the printer list is filled. The snapshot is taken inside the
    // signal, because by the time the wait loop returns the order of events could no longer be
    // told.
    QObject::connect(find<QListView>("ListaCamImpressora")->model(), &QAbstractItemModel::modelReset,
                     [&] { atPrinters = state(); });

    window.show();
    // Waits about one second at most, in steps of 10 ms. qWait keeps the event loop running, which
    // the deferred startup steps need in order to run at all; a plain sleep would hold them back.
    for (int i = 0; i < 100 && !window.oImpressoras; ++i)
        QTest::qWait(10);

    ASSERT_TRUE(window.oImpressoras);
    EXPECT_EQ(busy.guards, 1);  // opening the database
    // The two snapshots together prove the order: when the database work begins the page is
    // painted and no company is loaded, and when the printers arrive all three companies are
    // already there.
    EXPECT_EQ(busy.atBegin.toStdString(), "pintada: 1, empresas: 0");
    EXPECT_EQ(atPrinters.toStdString(), "pintada: 1, empresas: 3");
    EXPECT_TRUE(messages.messages().empty());
}

// The straight path through all pages for an issuer whose data is complete. Values typed on the
// way are followed to where they end up: the SAT path in the issuer's database row, the printer in
// config.ini.
TEST_F(FrPrincipalTest, AFullRunSavesTheIssuerAndTheWorkstationSettings)
{
    TfrPrincipal& window = start();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(window.size(), QSize(790, 544));
    EXPECT_FALSE(find<ui::GradientButton>("btnVoltar")->isVisible());
    goToIssuerPage();
    EXPECT_TRUE(find<ui::GradientButton>("btnVoltar")->isVisible());

    // The list is sized to its content: three companies give 3 * 21 + 2 = 65 pixels. Adding a
    // company to the test database changes this number.
    EXPECT_EQ(find<QListView>("listaRazaoSocial")->height(), 3 * 21 + 2);
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    EXPECT_EQ(find<QLineEdit>("edtRazaoSocial")->text(), QStringLiteral("Mercearia São João Comércio de Alimentos Ltda"));
    EXPECT_FALSE(find<QLabel>("lblCNPJ")->text().isEmpty());
    avancar();
    ASSERT_EQ(page(), 6);
    EXPECT_EQ(server.requestCount(), 0);  // the issuer has a stored signature
    // Kept so that the row read after the save can be compared with what the page showed, which
    // proves that an untouched signature is written back unchanged.
    const QString storedSignature = find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText();
    EXPECT_FALSE(storedSignature.isEmpty());
    find<QLineEdit>("edtCaminhoSAT")->setText(QStringLiteral("C:\\SAT\\NOVO"));
    avancar();
    ASSERT_EQ(page(), 7);

    // Row 0 of this list is an empty entry, so positions here are counted with it included.
    chooseRow("edtModImpressora", "ListaModImpressora", 5);
    EXPECT_EQ(find<QLineEdit>("edtModImpressora")->text(), QStringLiteral("EPSON"));
    find<QLineEdit>("edtCaminhoImpressora")->setText(QStringLiteral("\\\\CAIXA01\\EPSON"));
    avancar();
    ASSERT_EQ(page(), 8);
    // Only the ending is compared, so the count in front may change with the test products. Any
    // count at all means there is something to correct, hence the visible button.
    EXPECT_TRUE(find<QLabel>("lblCorrigeNCM")->text().endsWith(QStringLiteral(" itens sem NCM cadastrado")));
    EXPECT_TRUE(find<ui::GradientButton>("btnCorrecaoProdutos")->isVisible());
    avancar();
    ASSERT_EQ(page(), 9);
    EXPECT_EQ(find<ui::GradientButton>("btnAvancar")->text(), QStringLiteral("Concluir"));

    // Read through the test's own handle after page 9 is reached, so it shows what the save put in
    // the database and not what the window still holds in its fields.
    const DbRow row = storedFiscalRow(other, 1);
    // Guards the indexing below. Column 0 is the signature, 1 the activation code and 2 the SAT
    // path.
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].toText(), storedSignature);
    EXPECT_EQ(row[2].toText(), QStringLiteral("C:\\SAT\\NOVO"));
    const QByteArray config = fileBytes(folder.file(QStringLiteral("config.ini")));
    EXPECT_TRUE(config.startsWith("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=")) << config.constData();
    EXPECT_TRUE(config.contains("[SAT]\r\nCAMINHO=\\\\CAIXA01\\EPSON\r\nIMPRESSORA=EPSON\r\n")) << config.constData();
    // The file is written in a single-byte encoding, so ã is the byte E3 and é is E9, not the
    // two-byte UTF-8 forms. In C++ a hex escape runs on through any following hex digit; these end
    // correctly because the next letters are o and r. A name with a letter from a to f there would
    // need the literal split.
    EXPECT_TRUE(config.contains("[EMPRESA]\r\nCODIGO=1\r\nNOME=Mercearia S\xE3o Jo\xE3o Com\xE9rcio de Alimentos Ltda\r\n"))
        << config.constData();
    // Compared in full, so an extra key, another order of sections or a bare line feed would fail.
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("ConfigCAIXA.ini"))),
              QByteArray("[NFC]\r\nSAT=SIM\r\nNFCIMPRE=SIM\r\n[CAIXA]\r\nIMPRESSAOPRINCIPAL=SIM\r\n"));

    // Arriving at the last page saves but does not end the program; only the next press of the
    // button, now labelled "Concluir", asks for that.
    EXPECT_FALSE(ui::terminationRequested());
    avancar();
    EXPECT_TRUE(ui::terminationRequested());
}

// Said as soon as the issuer is chosen, and never blocking: the data may still
// be recorded, to read an old device before deactivating it.
TEST_F(FrPrincipalTest, UnderTheIssuerALineSaysWhatItsStateAllowsOnThatDay)
{
    // The two SP cases lie on either side of the 31/12/2025 limit, so they show the wording change
    // with the day. CE and MG on the later day show that the state alone also changes it.
    const struct
    {
        const char* uf;
        QDate dia;
        QString linha;
    } cases[] = {
        {"SP", QDate(2026, 12, 18),
         QStringLiteral("Emissor em SP: a emissão de CF-e pelo SAT é vedada desde 01/01/2026 (Portaria SRE 79/2024). "
                        "Use NFC-e (modelo 65).")},
        {"SP", QDate(2025, 12, 31),
         QStringLiteral("Emissor em SP: o CF-e é emitido pelo SAT até 31/12/2025 (Portaria SRE 79/2024); depois, use "
                        "NFC-e (modelo 65).")},
        {"CE", QDate(2026, 12, 18), QStringLiteral("Emissor no CE: o CF-e é emitido pelo MF-e (Decreto 35.061/2022).")},
        {"MG", QDate(2026, 12, 18),
         QStringLiteral("Emissor em MG: o CF-e pelo SAT ou pelo MF-e não é usado neste estado; as vendas ao "
                        "consumidor usam NFC-e (modelo 65).")},
    };
    start();
    goToIssuerPage();
    for (const auto& c : cases) {
        // Holds the program's day for one pass of the loop, and has to exist before the issuer is
        // chosen, since the line is worked out at that moment.
        const relogio::DataFixa dia(c.dia);
        // The update must come before chooseRow. Choosing row 0 again, though it is already the
        // current issuer, still reads the state afresh; otherwise the second and later cases would
        // show the first line.
        other.execute(QStringLiteral("UPDATE EMPRESA SET UF = ? WHERE CODEMPRESA = 1"),
                      {DbValue(QString::fromLatin1(c.uf))});
        chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
        EXPECT_EQ(find<QLabel>("lblRegraEmissao")->text(), c.linha) << c.uf;
        EXPECT_TRUE(find<QLabel>("lblRegraEmissao")->isVisible()) << c.uf;
    }
    // Returns to the strictest case, SP after the limit, because the loop ended on MG. The notice
    // must still not hold the user on the issuer page.
    const relogio::DataFixa hoje(QDate(2026, 12, 18));
    other.execute(QStringLiteral("UPDATE EMPRESA SET UF = 'SP' WHERE CODEMPRESA = 1"));
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    avancar();
    EXPECT_EQ(page(), 6);
}

TEST_F(FrPrincipalTest, AnIssuerWithoutStateRegistrationCannotLeaveTheIssuerPage)
{
    start();
    goToIssuerPage();
    // Nothing has been chosen yet, so the first attempt points at the company name itself.
    avancar();
    EXPECT_EQ(page(), 5);
    EXPECT_TRUE(find<QLabel>("alrtRazaoSocial")->isVisible());

    // Typing a name chooses nothing.
    find<QLineEdit>("edtRazaoSocial")->setText(QStringLiteral("Qualquer"));
    // With text in the name field the first warning goes away, but the CNPJ label is filled only
    // by choosing a row, so the refusal moves on to the CNPJ.
    avancar();
    EXPECT_TRUE(find<QLabel>("lblCNPJ")->text().isEmpty());
    EXPECT_FALSE(find<QLabel>("alrtRazaoSocial")->isVisible());
    EXPECT_TRUE(find<QLabel>("alrtCNPJ")->isVisible());

    // Row 2 has a CNPJ and lacks the state registration. Each attempt checks again from the start,
    // so the earlier CNPJ warning is gone and just the missing field is marked.
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 2);
    avancar();
    EXPECT_EQ(page(), 5);
    EXPECT_TRUE(find<QLabel>("alrtIE")->isVisible());
    EXPECT_FALSE(find<QLabel>("alrtCNPJ")->isVisible());
}

TEST_F(FrPrincipalTest, TheSignatureIsRequestedOnceWithTheCnpjDigitsAndAFailureTextIsNoSignature)
{
    // An error status with an HTML body: there is no JSON to read, and the field then shows "Erro
    // no JSON" in place of a signature.
    server.respond(500, "text/html", "<html><body>Erro interno</body></html>");
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);  // no stored signature
    avancar();
    ASSERT_EQ(page(), 6);
    ASSERT_EQ(server.requestCount(), 1);
    // Compares the raw query, so dots, slash or dash from the formatted CNPJ would be caught.
    EXPECT_EQ(server.lastRequest().rawQuery, QByteArray("cnpj=27481390000115"));
    EXPECT_EQ(find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText(), QStringLiteral("Erro no JSON"));

    // The field is not empty at this point, it holds the failure text. The page must recognise
    // that text and refuse it, or it would be stored as the signature.
    avancar();
    EXPECT_EQ(page(), 6);
    EXPECT_TRUE(find<QLabel>("alrtACSign")->isVisible());

    // Going back and returning with the same issuer asks nothing new, even though the first
    // request failed. Only the link below repeats it.
    voltar();
    avancar();
    EXPECT_EQ(server.requestCount(), 1);

    // "clique aqui" asks again, and the service's text lands as it is.
    server.respond(200, "application/json; charset=utf-8", R"({"retorno":"ABC\"123\"çã"})");
    // Emits the label's signal directly, which takes the same route as a click on the link without
    // depending on where the link is drawn. The escaped quotes in the JSON must arrive as plain
    // quotes, and ç and ã must survive the UTF-8 decoding.
    emit find<QLabel>("lblCliqueAqui")->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText(), QStringLiteral("ABC\"123\"çã"));
}

TEST_F(FrPrincipalTest, ASilentSignatureServiceIsReportedAndTheAssistantStillReachesTheSatPage)
{
    // The server accepts being asked but gives no reply, so this exercises the time limit and not
    // a refused connection. The message below states the limit in force, 1 s.
    server.neverAnswer();
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);
    avancar();
    EXPECT_EQ(page(), 6);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    // The address and the setting that holds it are part of the text, so that whoever reads the
    // box knows what to change. Unlike the unreadable reply, a timeout leaves the signature field
    // empty.
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Não foi possível acessar o serviço de assinatura AC em %1/AssinaturaAc: tempo esgotado: "
                             "127.0.0.1 não respondeu em 1 s. O endereço é a configuração [AssinaturaAC] BaseUrl do "
                             "arquivo assistente.ini.")
                  .arg(server.url()));
    EXPECT_TRUE(find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText().isEmpty());
}

TEST_F(FrPrincipalTest, AnotherIssuerBringsItsOwnSatDataAndItIsSavedToItsOwnRow)
{
    // This replaces the configuration, so it has to repeat the test database's path; without it
    // the window could not connect. The printer entries are what the printer page must start from.
    folder.write(QStringLiteral("config.ini"), QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=%1\r\n[SAT]\r\n"
                                                              "IMPRESSORA=DARUMA\r\nCAMINHO=\\\\PC\\DR700\r\n")
                                                   .arg(db.path()));
    // The whole row is kept, to be compared at the end with the first issuer's row after the
    // second issuer is saved.
    const DbRow firstRow = storedFiscalRow(other, 1);
    ASSERT_EQ(firstRow.size(), 4u);
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    avancar();
    ASSERT_EQ(page(), 6);
    EXPECT_EQ(find<QLineEdit>("edtChaveAtivacao")->text(), QStringLiteral("12345678"));
    find<QLineEdit>("edtCaminhoSAT")->setText(QStringLiteral("C:\\SAT\\EDITADA"));
    avancar();
    ASSERT_EQ(page(), 7);
    EXPECT_EQ(find<QLineEdit>("edtModImpressora")->text(), QStringLiteral("DARUMA"));
    // This edit and the SAT path before it are never saved, since the test turns back before
    // leaving page 8. They must not leak into the next issuer.
    find<QLineEdit>("edtModImpressora")->setText(QStringLiteral("ELGIN"));
    voltar();
    voltar();

    // The second company has no signature: it is asked for once, for it.
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);
    // Choosing another issuer drops the unsaved ELGIN and brings back DARUMA from config.ini.
    // Choosing alone sends no request either; the signature is asked for on the way to page 6.
    EXPECT_EQ(find<QLineEdit>("edtModImpressora")->text(), QStringLiteral("DARUMA"));
    EXPECT_EQ(server.requestCount(), 0);
    avancar();
    ASSERT_EQ(page(), 6);
    EXPECT_EQ(find<QLineEdit>("edtChaveAtivacao")->text(), QStringLiteral("87654321"));
    EXPECT_EQ(find<QLineEdit>("edtCaminhoSAT")->text(), QStringLiteral("C:\\SAT\\PaoDourado"));
    EXPECT_EQ(find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText(), QString::fromLatin1(kAssinaturaDoServico));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().rawQuery, QByteArray("cnpj=27481390000115"));
    voltar();
    avancar();
    EXPECT_EQ(server.requestCount(), 1);

    // The empty first model row empties the field, and the page refuses it.
    avancar();
    ASSERT_EQ(page(), 7);
    chooseRow("edtModImpressora", "ListaModImpressora", 0);
    EXPECT_TRUE(find<QLineEdit>("edtModImpressora")->text().isEmpty());
    avancar();
    EXPECT_EQ(page(), 7);
    EXPECT_TRUE(find<QLabel>("alrtModImpressora")->isVisible());

    // Row 5 is the EPSON entry, so the page accepts it. The two steps forward then go over the
    // product page and save, for company 2 this time.
    chooseRow("edtModImpressora", "ListaModImpressora", 5);
    avancar();
    avancar();
    ASSERT_EQ(page(), 9);
    const DbRow row = storedFiscalRow(other, 2);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].toText(), QString::fromLatin1(kAssinaturaDoServico));
    EXPECT_EQ(row[1].toText(), QStringLiteral("87654321"));
    EXPECT_EQ(row[2].toText(), QStringLiteral("C:\\SAT\\PaoDourado"));
    // Compares all columns at once: neither the abandoned "C:\\SAT\\EDITADA" nor anything of the
    // second company may have reached the first company's row.
    EXPECT_EQ(storedFiscalRow(other, 1), firstRow);
    EXPECT_TRUE(messages.messages().empty());
}

// An activation code longer than its column keeps the SAT page with a box
// that says so; it would otherwise be stored cut, as another code.
TEST_F(FrPrincipalTest, AnActivationCodeLongerThanItsColumnCannotLeaveTheSatPage)
{
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    avancar();
    ASSERT_EQ(page(), 6);
    // Taken just before the step under test, so the check below counts only the box that this step
    // raises.
    const size_t antes = messages.messages().size();
    find<QLineEdit>("edtChaveAtivacao")->setText(QStringLiteral("112233445566"));
    avancar();
    EXPECT_EQ(page(), 6);
    ASSERT_EQ(messages.messages().size(), antes + 1);
    EXPECT_EQ(messages.messages().back(),
              (MessageRecorder::Message{ui::MessageKind::Warning,
                                        QStringLiteral("Chave de ativação tem 12 caracteres, e o campo CODATIVACAOSAT "
                                                       "comporta 10.")}));
    // Exactly 10 characters must pass, so the limit is inclusive: 12 is refused above and 10 goes
    // through here.
    find<QLineEdit>("edtChaveAtivacao")->setText(QStringLiteral("1122334455"));
    avancar();
    EXPECT_EQ(page(), 7);
}

TEST_F(FrPrincipalTest, EachChangeOfIssuerShowsItsStoredSatDataAndTheSameIssuerKeepsTheEdits)
{
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);  // no stored signature
    avancar();
    EXPECT_EQ(server.requestCount(), 1);
    voltar();

    // Moves from an issuer whose signature came from the service to one with a stored signature.
    // The fields must be replaced by the stored data, and the request count must stay at 1.
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    avancar();
    ASSERT_EQ(page(), 6);
    const QString stored = storedFiscalRow(other, 1)[0].toText();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText(), stored);
    EXPECT_EQ(find<QLineEdit>("edtCaminhoSAT")->text(), QStringLiteral("C:\\SAT\\Arquivos"));
    EXPECT_EQ(server.requestCount(), 1);

    find<QLineEdit>("edtCaminhoSAT")->setText(QStringLiteral("C:\\SAT\\EDITADA"));
    voltar();
    // The same row is chosen again after an edit. This must not reload the stored values, or the
    // user would lose "C:\\SAT\\EDITADA" just by stepping back to look at the issuer.
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    avancar();
    EXPECT_EQ(find<QLineEdit>("edtCaminhoSAT")->text(), QStringLiteral("C:\\SAT\\EDITADA"));
    voltar();

    // A different reply makes the second request visible in the field. The first reply for this
    // company was never saved, so returning to it after another issuer asks the service again, in
    // contrast to stepping back and forth with one issuer.
    server.respond(200, "application/json", R"({"retorno":"OUTRA ASSINATURA"})");
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);
    avancar();
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText(), QStringLiteral("OUTRA ASSINATURA"));
    EXPECT_EQ(find<QLineEdit>("edtCaminhoSAT")->text(), QStringLiteral("C:\\SAT\\PaoDourado"));
}

TEST_F(FrPrincipalTest, AnIssuerThatFailsToLoadCannotLeaveTheIssuerPage)
{
    start();
    goToIssuerPage();
    // A working issuer is loaded first, so that there is a CNPJ on the page for the failed load to
    // clear.
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    const QString moved = db.path() + QStringLiteral(".fora");
    ASSERT_TRUE(QFile::rename(db.path(), moved));
    // The file is away only while this row is being loaded, which makes the read fail. It is put
    // back before the checks, so a check that ends the test early does not leave the database
    // under its other name.
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);
    ASSERT_TRUE(QFile::rename(moved, db.path()));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    // The first issuer's CNPJ must not stay beside the second one's name. With the label empty,
    // the ordinary CNPJ check is what keeps the user on page 5.
    EXPECT_TRUE(find<QLabel>("lblCNPJ")->text().isEmpty());
    avancar();
    EXPECT_EQ(page(), 5);
    EXPECT_TRUE(find<QLabel>("alrtCNPJ")->isVisible());
}

TEST_F(FrPrincipalTest, BackFromTheLastPageAndForwardSavesAgain)
{
    start();
    goToProductPage();
    avancar();
    ASSERT_EQ(page(), 9);
    voltar();
    EXPECT_EQ(page(), 8);
    EXPECT_EQ(find<ui::GradientButton>("btnAvancar")->text(), QStringLiteral("Avançar"));
    // Two more steps back lead from page 8 to page 6, where the SAT path is edited.
    voltar();
    voltar();
    find<QLineEdit>("edtCaminhoSAT")->setText(QStringLiteral("D:\\OUTRA"));
    avancar();
    avancar();
    avancar();
    ASSERT_EQ(page(), 9);
    // The row was already written once in this run, and the second save must not take the
    // program's own earlier write for someone else's change. Compare the refused save further
    // down.
    EXPECT_EQ(storedFiscalRow(other, 1)[2].toText(), QStringLiteral("D:\\OUTRA"));
    EXPECT_TRUE(messages.messages().empty());
}

// "Instalação Completa!" is only the Part's greeting: above it the page says
// what still keeps the register from issuing a coupon, recounted each arrival.
TEST_F(FrPrincipalTest, TheLastPageListsWhatIsStillMissingOrThatEverythingWasChecked)
{
    // The label holds one pending item per line, so splitting it gives a list that can be counted
    // and searched.
    const auto pendencias = [this] { return find<QLabel>("lblPendencias")->text().split(QLatin1Char('\n')); };
    // Both an empty text and NULL count as missing. The single arg() fills both %1 places, as
    // QString replaces every occurrence of the lowest-numbered marker.
    const auto incompletos = [this](const char* column) {
        return other
            .execute(QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE %1 = '' OR %1 IS NULL").arg(QLatin1String(column)))
            .rows.at(0)
            .at(0)
            .toInt();
    };
    const QString dll = folder.file(QStringLiteral("dllsat.dll"));
    start();
    goToProductPage();
    avancar();
    ASSERT_EQ(page(), 9);
    const QStringList semNada = pendencias();
    ASSERT_GE(semNada.size(), 2);
    EXPECT_EQ(semNada[0], QStringLiteral("Falta a biblioteca SAT: não há dllsat.dll na pasta do programa (%1).")
                              .arg(QFileInfo(dll).absolutePath()));
    EXPECT_TRUE(semNada.contains(
        QStringLiteral("Produtos incompletos: %1 itens sem NCM cadastrado.").arg(incompletos("ncm"))))
        << semNada.join(QLatin1Char('|')).toStdString();
    // Works out the expected length from the database: one line for the missing library plus one
    // per column with gaps, so gaps in two columns give three lines. It also shows that no line
    // about the device is added while there is no library to ask it through.
    int checksFaltando = 0;
    for (const char* column : {"unidade", "ncm", "cfopsat", "trib_icms_sat"})
        checksFaltando += incompletos(column) > 0 ? 1 : 0;
    EXPECT_EQ(semNada.size(), 1 + checksFaltando);

    // A file that is no SAT library, then a real one with every product complete.
    voltar();
    // Closed before moving on, so the bytes are on disk when the page inspects the file. The step
    // back to page 8 is needed because the list is rebuilt only on arrival at page 9.
    QFile invalida(dll);
    ASSERT_TRUE(invalida.open(QIODevice::WriteOnly));
    invalida.write("isto não é uma biblioteca");
    invalida.close();
    avancar();
    ASSERT_EQ(page(), 9);
    EXPECT_TRUE(pendencias()[0].startsWith(QStringLiteral("A biblioteca SAT instalada (%1) não passa na verificação: ")
                                               .arg(dll)))
        << pendencias()[0].toStdString();

    // A Windows library passes its check, but this system cannot ask the
    // device through it.
    voltar();
    ASSERT_TRUE(QFile::remove(dll));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QStringLiteral("sat32.dll")), dll));
    // The device check belongs to page 7, so the test goes one page further back and then forward
    // twice.
    voltar();
    checkDevice();
    avancar();
    avancar();
    ASSERT_EQ(page(), 9);
    // Uses contains and not equality, because the product gaps are still listed beside this line.
    EXPECT_TRUE(pendencias().contains(QStringLiteral("O SAT não pôde ser verificado: %1 é uma biblioteca do Windows, "
                                                     "que o programa de caixa usa sob o Wine; para conversar com o "
                                                     "SAT neste computador é preciso a biblioteca do fabricante para "
                                                     "Linux.")
                                          .arg(dll)))
        << pendencias().join(QLatin1Char('|')).toStdString();

    // A library of this system not yet asked, then asked, with every product complete.
    voltar();
    voltar();
    ASSERT_TRUE(QFile::remove(dll));
    ASSERT_TRUE(QFile::copy(deviceLibrary(), dll));
    // Fills every column the product checks look at. From here on the list can be compared as a
    // whole, with only the device line left in it.
    other.execute(QStringLiteral("UPDATE PRODUTO SET UNIDADE = 'UN', NCM = '22021000', CFOPSAT = '5102', "
                                 "TRIB_ICMS_SAT = '102'"));
    avancar();
    avancar();
    ASSERT_EQ(page(), 9);
    EXPECT_EQ(pendencias(), QStringList{QStringLiteral("O SAT ainda não foi verificado com o código de ativação e o "
                                                       "emissor informados.")});
    voltar();
    voltar();
    checkDevice();
    avancar();
    avancar();
    ASSERT_EQ(page(), 9);
    EXPECT_EQ(pendencias(), QStringList{QStringLiteral("Tudo verificado: a biblioteca SAT, o equipamento, a "
                                                       "assinatura AC e os cadastros de produtos estão em ordem.")});
    EXPECT_TRUE(find<QLabel>("lblPendencias")->isVisible());

    // Another activation code is not the one the device was asked with.
    while (page() > 6)
        voltar();
    find<QLineEdit>("edtChaveAtivacao")->setText(QStringLiteral("99887766"));
    // Walks forward without asking the device again, so the earlier positive answer must be
    // dropped for the new code, although library and device are the same.
    while (page() < 9)
        avancar();
    EXPECT_EQ(pendencias().join(QLatin1Char('|')).toStdString(),
              QStringLiteral("O SAT ainda não foi verificado com o código de ativação e o emissor informados.")
                  .toStdString());
}

// Saving is not refused, but a signature the device would not take is never
// reported as checked.
TEST_F(FrPrincipalTest, TheLastPageSaysWhatIsWrongWithASignatureThatIsNoSignature)
{
    const auto pendencias = [this] { return find<QLabel>("lblPendencias")->text().split(QLatin1Char('\n')); };
    // A 256-byte signature takes 344 base64 characters: 86 groups of four, the last one padded.
    // "abc" fails on length alone. 344 times the digit 1 has the right length and only valid
    // characters, but without padding it decodes to 86 * 3 = 258 bytes, so it gets past the length
    // check and needs the second one.
    const struct
    {
        QString assinatura;
        QString linha;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("A assinatura AC do emissor tem 3 caracteres, e uma assinatura AC tem "
                                               "344; confira se ela foi copiada inteira.")},
        {QString(344, QLatin1Char('1')), QStringLiteral("A assinatura AC do emissor não é um texto base64 de 256 "
                                                        "bytes, como a assinatura que o serviço de assinatura gera; "
                                                        "peça a assinatura de novo.")},
    };
    start();
    goToProductPage();
    for (const auto& c : cases) {
        // Works from either starting point: page 8 on the first pass and page 9 on the second.
        while (page() > 6)
            voltar();
        find<QPlainTextEdit>("mmAssinaturaAC")->setPlainText(c.assinatura);
        while (page() < 9)
            avancar();
        EXPECT_TRUE(pendencias().contains(c.linha)) << pendencias().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(pendencias().join(QLatin1Char('|')).contains(QStringLiteral("Tudo verificado")));
    }
}

// The Part's "Instalação Completa!" only when nothing is missing and the
// issuer's state lets its device issue coupons on that day.
TEST_F(FrPrincipalTest, TheLastPageCallsTheInstallationCompleteOnlyWhenTheRegisterIsReady)
{
    const auto texto = [this](const char* name) { return find<QLabel>(name)->text(); };
    const QString completa = QStringLiteral("Instalação Completa!");
    const QString naoPronta = QStringLiteral("Instalação gravada, mas o caixa ainda não está pronto");
    const QString pronta = QStringLiteral("Agora você pode encerrar este assistente de instalação e emitir cupons "
                                          "fiscais a partir do seu aplicativo de vendas.");
    // An optional lets one fixed day end and the next begin in the middle of the test, so two of
    // them never exist together.
    std::optional<relogio::DataFixa> dia;
    dia.emplace(QDate(2025, 12, 31));
    start();
    goToProductPage();
    avancar();
    ASSERT_EQ(page(), 9);
    // No SAT library yet, in a state that still allows the device.
    EXPECT_EQ(texto("lblConcluido"), naoPronta);
    EXPECT_EQ(texto("lblConcluidoTexto"), QStringLiteral("Os dados foram gravados. Antes de emitir cupons fiscais, "
                                                         "resolva o que está listado acima e volte a este assistente "
                                                         "para conferir."));

    // From here library and products are in order, which leaves the state and the day as what
    // separates the cases below.
    ASSERT_TRUE(QFile::copy(deviceLibrary(), folder.file(QStringLiteral("dllsat.dll"))));
    other.execute(QStringLiteral("UPDATE PRODUTO SET UNIDADE = 'UN', NCM = '22021000', CFOPSAT = '5102', "
                                 "TRIB_ICMS_SAT = '102'"));
    const struct
    {
        const char* uf;
        QDate dia;
        QString titulo;
        QString veredito;
        QString texto;
    } cases[] = {
        {"SP", QDate(2025, 12, 31), completa,
         QStringLiteral("Emissor em SP: o CF-e é emitido pelo SAT até 31/12/2025 (Portaria SRE 79/2024); depois, use "
                        "NFC-e (modelo 65)."),
         pronta},
        {"SP", QDate(2026, 12, 18), naoPronta,
         QStringLiteral("Emissor em SP: a emissão de CF-e pelo SAT é vedada desde 01/01/2026 (Portaria SRE 79/2024). "
                        "Use NFC-e (modelo 65).\nEste caixa não pode emitir cupons fiscais pelo SAT: emita NFC-e "
                        "(modelo 65) ou NF-e. Deixe que os cupons ainda guardados no SAT sejam transmitidos à SEFAZ, "
                        "desative o equipamento no site da SEFAZ-SP e guarde os arquivos XML dos cupons."),
         QStringLiteral("Os dados foram gravados, mas este caixa não pode emitir cupons fiscais pelo SAT: siga a "
                        "orientação acima.")},
        {"CE", QDate(2026, 12, 18), completa, QStringLiteral("Emissor no CE: o CF-e é emitido pelo MF-e (Decreto "
                                                             "35.061/2022)."),
         pronta},
        {"MG", QDate(2026, 12, 18), naoPronta,
         QStringLiteral("Emissor em MG: o CF-e pelo SAT ou pelo MF-e não é usado neste estado; as vendas ao "
                        "consumidor usam NFC-e (modelo 65).\nEste caixa não emite cupons fiscais pelo SAT nem pelo "
                        "MF-e no estado do emissor: use NFC-e (modelo 65)."),
         QStringLiteral("Os dados foram gravados, mas este caixa não emite cupons fiscais pelo SAT nem pelo MF-e no "
                        "estado do emissor: siga a orientação acima.")},
    };
    for (const auto& c : cases) {
        dia.reset();
        dia.emplace(c.dia);
        other.execute(QStringLiteral("UPDATE EMPRESA SET UF = ? WHERE CODEMPRESA = 1"),
                      {DbValue(QString::fromLatin1(c.uf))});
        // The state is read when the issuer is chosen.
        while (page() > 5)
            voltar();
        chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
        // Ceará's device is the MF-e, and the texts that name it say so.
        const bool mfe = QLatin1String(c.uf) == QLatin1String("CE");
        const QString dispositivo = mfe ? QStringLiteral("MF-e") : QStringLiteral("SAT");
        avancar();
        ASSERT_EQ(page(), 6);
        QStringList titulos;
        // Collects all headings on the page, at any depth, so that a second heading still naming
        // the other device would also fail the comparison.
        for (const QLabel* label : find<QWidget>("pgDadosSat")->findChildren<QLabel*>()) {
            if (label->property("role").toString() == QLatin1String("heading"))
                titulos << label->text();
        }
        EXPECT_EQ(titulos, QStringList{QStringLiteral("Dados do ") + dispositivo}) << c.uf;
        avancar();
        auto* adicionar = find<ui::GradientButton>("btnAdicionarDll");
        EXPECT_EQ(adicionar->text(), QStringLiteral("Adicionar dll ") + dispositivo) << c.uf;
        files.answer.clear();
        // Clicked just to learn which filter the file dialog was opened with. The filter is made
        // of caption and pattern pairs divided by bars, and for CE one more pair is put in front
        // of the common ones.
        click(adicionar);
        const QString filtro = QStringLiteral("Biblioteca do fabricante (*.so, *.dll)|*.so;*.so.*;*.dll|"
                                              "Biblioteca do Windows (DLL)|*.dll");
        EXPECT_EQ(files.lastFilter,
                  mfe ? QStringLiteral("Biblioteca do MF-e (MFE.dll, libmfe.so)|MFE.dll;libmfe.so|") + filtro : filtro)
            << c.uf;
        // Where the state no longer lets the device issue, it is still read.
        checkDevice();
        while (page() < 9)
            avancar();
        // The same "all checked" line is expected in every case, even where the title says the
        // register is not ready: the list covers the installation, while the verdict below covers
        // what the state allows.
        EXPECT_EQ(find<QLabel>("lblPendencias")->text(),
                  QStringLiteral("Tudo verificado: a biblioteca %1, o equipamento, a assinatura AC e os cadastros de "
                                 "produtos estão em ordem.")
                      .arg(dispositivo))
            << c.uf;
        EXPECT_EQ(texto("lblConcluido"), c.titulo) << c.uf;
        EXPECT_EQ(texto("lblVeredito"), c.veredito) << c.uf;
        EXPECT_EQ(texto("lblConcluidoTexto"), c.texto) << c.uf;
    }
}

TEST_F(FrPrincipalTest, ARefusedSaveKeepsTheProductPageWithItsReason)
{
    start();
    goToProductPage(QStringLiteral("E:\\MEU"));
    // Another program changes the row after the window has loaded it. The save must notice that
    // the stored value is no longer the one it read and refuse, instead of overwriting "OUTRO"
    // with "E:\\MEU".
    other.execute(QStringLiteral("UPDATE CONFIG_FISCAL SET PATHSAT = 'OUTRO' WHERE CODEMPRESA = 1"));
    avancar();
    EXPECT_EQ(page(), 8);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("CONFIG_FISCAL")));
    EXPECT_EQ(storedFiscalRow(other, 1)[2].toText(), QStringLiteral("OUTRO"));
}

TEST_F(FrPrincipalTest, ASaveThatCannotReachTheDatabaseKeepsTheProductPageAndTheNextOneWrites)
{
    start();
    goToProductPage(QStringLiteral("E:\\MEU"));
    const QString storedPath = storedFiscalRow(other, 1)[2].toText();
    const QString moved = db.path() + QStringLiteral(".fora");
    // The file is missing only during the save and returns right after it, so the second attempt
    // can succeed without restarting the program.
    ASSERT_TRUE(QFile::rename(db.path(), moved));
    avancar();
    ASSERT_TRUE(QFile::rename(moved, db.path()));
    EXPECT_EQ(page(), 8);
    ASSERT_EQ(messages.messages().size(), 2u);
    const QString prefix = QStringLiteral("Erro na função [fGravaRegistros]: ");
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    ASSERT_TRUE(messages.messages()[0].text.startsWith(prefix)) << messages.messages()[0].text.toStdString();
    // The reason is cut out of the first message, not written here, so the test does not depend on
    // the database engine's wording. It still demands that the second box repeats exactly the same
    // reason.
    const QString reason = messages.messages()[0].text.mid(prefix.size());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(messages.messages()[1],
              (MessageRecorder::Message{ui::MessageKind::Error,
                                        QStringLiteral("Os dados do SAT não foram gravados no banco de dados: ") + reason}));
    EXPECT_EQ(storedFiscalRow(other, 1)[2].toText(), storedPath);

    // The edits must still be in the window after the failure: nothing is typed again, yet this
    // attempt stores "E:\\MEU" and raises no further box.
    avancar();
    EXPECT_EQ(page(), 9);
    EXPECT_EQ(storedFiscalRow(other, 1)[2].toText(), QStringLiteral("E:\\MEU"));
    EXPECT_EQ(messages.messages().size(), 2u);
}

TEST_F(FrPrincipalTest, TheCorrectionWindowIsCreatedOnceAndTheChecksRunAgainWhenItCloses)
{
    start();
    goToProductPage();
    EXPECT_NE(find<QLabel>("lblCorrigeNCM")->text(), QStringLiteral("Ok"));

    std::vector<QWidget*> dialogs;
    for (int round = 0; round < 2; ++round) {
        // Must be queued before the click, which does not return while the modal dialog is open.
        // The timer fires inside the dialog's own event loop and closes it; without it the test
        // would wait forever. An ASSERT in here leaves only the lambda.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialogs.push_back(dialog);
            ASSERT_NE(dialog, nullptr);
            // Corrects the products behind the open window, so the "Ok" at the end can only come
            // from the checks running again after it closes.
            other.execute(QStringLiteral("UPDATE PRODUTO SET NCM = '17019900' WHERE NCM = '' OR NCM IS NULL"));
            static_cast<QDialog*>(dialog)->reject();
        });
        click(find<ui::GradientButton>("btnCorrecaoProdutos"));
    }
    ASSERT_EQ(dialogs.size(), 2u);
    // Equal pointers in both rounds show that closing the window only hides it and the second
    // click reuses it. That is also why it can still be asked for its class name here.
    EXPECT_EQ(dialogs[0], dialogs[1]);
    EXPECT_EQ(QString::fromLatin1(dialogs[0]->metaObject()->className()), QStringLiteral("TfrCorrigeProdutos"));
    EXPECT_EQ(find<QLabel>("lblCorrigeNCM")->text(), QStringLiteral("Ok"));
}

TEST_F(FrPrincipalTest, SignatureCommandsCopyAndSave)
{
    start();
    goToIssuerPage();
    // Some other text goes in first, so that an empty clipboard afterwards proves the shortcut did
    // copy the empty signature and did not simply do nothing.
    QApplication::clipboard()->setText(QStringLiteral("anterior"));
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);  // no stored signature
    QTest::keyClick(&modules->mainWindow(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString());

    avancar();
    find<QPlainTextEdit>("mmAssinaturaAC")->setPlainText(QStringLiteral("linha um\nação"));
    files.answer = folder.file(QStringLiteral("AssinaturaSat.txt"));
    click(find<ui::GradientButton>("btnSalvarAssinatura"));
    EXPECT_EQ(files.lastTitle, QStringLiteral("Salvar Assinatura SAT para arquivo"));
    // The text is saved one byte per character, with ç as E7 and ã as E3; line feeds become CRLF
    // and the last line gets one too.
    EXPECT_EQ(fileBytes(files.answer), QByteArray("linha um\r\na\xE7\xE3o\r\n"));

    // A file named .dll that is no library is refused and installs nothing;
    // the maker's library installs.
    files.answer = folder.file(QStringLiteral("sat.dll"));
    // Just the two letters a Windows executable starts with and nothing after them, so looking
    // only at the extension or at the first bytes would let this file through.
    folder.write(QStringLiteral("sat.dll"), QStringLiteral("MZ"));
    avancar();
    click(find<ui::GradientButton>("btnAdicionarDll"));
    EXPECT_EQ(files.lastFilter, QStringLiteral("Biblioteca do fabricante (*.so, *.dll)|*.so;*.so.*;*.dll|"
                                               "Biblioteca do Windows (DLL)|*.dll"));
    EXPECT_EQ(messages.messages().back().text,
              QStringLiteral("Ocorreu um erro durante a instalação da dll\nO arquivo está danificado ou incompleto"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("dllsat.dll"))));
    // The chosen file has another name, yet it must end up as dllsat.dll, the name the last page
    // looks for.
    files.answer = QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QStringLiteral("sat32_msvc.dll"));
    click(find<ui::GradientButton>("btnAdicionarDll"));
    EXPECT_EQ(messages.messages().back().text, QStringLiteral("Instalação de DLL com sucesso"));
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("dllsat.dll"))));
}

TEST_F(FrPrincipalTest, FileFailuresOfTheSignatureAndLibraryCommandsSayWhichFileAndWhy)
{
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);
    avancar();
    const std::size_t before = messages.messages().size();
    // The folder in this path does not exist, so the file cannot be created. The box must give the
    // full path, a readable cause and the system's own text.
    files.answer = folder.file(QStringLiteral("nao-existe/AssinaturaSat.txt"));
    click(find<ui::GradientButton>("btnSalvarAssinatura"));
    ASSERT_EQ(messages.messages().size(), before + 1);
    EXPECT_EQ(messages.messages().back(),
              (MessageRecorder::Message{ui::MessageKind::Error,
                                        QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo ou a pasta não "
                                                       "foi encontrado\nDetalhe técnico: No such file or directory")
                                            .arg(files.answer)}));

    files.answer = folder.file(QStringLiteral("nao-existe.dll"));
    avancar();
    click(find<ui::GradientButton>("btnAdicionarDll"));
    EXPECT_EQ(messages.messages().back(),
              (MessageRecorder::Message{ui::MessageKind::Error,
                                        QStringLiteral("Ocorreu um erro durante a instalação da dll\nNão foi possível "
                                                       "ler o arquivo %1: o arquivo ou a pasta não foi encontrado\n"
                                                       "Detalhe técnico: No such file or directory")
                                            .arg(files.answer)}));

    // A library that passes its check, into a program folder that takes no file.
    files.answer = QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QStringLiteral("sat32_msvc.dll"));
    // Stays in force until the test ends. The effective() check comes first because, if the folder
    // still took files, the copy would succeed and the failure below would never be exercised.
    const ReadOnlyFolder readOnly(folder.path());
    ASSERT_TRUE(readOnly.effective());
    click(find<ui::GradientButton>("btnAdicionarDll"));
    EXPECT_EQ(messages.messages().back().kind, ui::MessageKind::Error);
    // Only the beginning is compared: it is enough to tell a failed write from the failed read
    // above, and leaves the file name and the system's reason open.
    EXPECT_TRUE(messages.messages().back().text.startsWith(
        QStringLiteral("Ocorreu um erro durante a instalação da dll\nNão foi possível gravar")))
        << messages.messages().back().text.toStdString();
}

} // namespace
