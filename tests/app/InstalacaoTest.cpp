/*
 * Exercises the installation assistant's company data end to end: loading it from the database,
 * checking it, saving it to two ini files and the fiscal table, and deriving what the user is
 * told. The fixture gives its tests a fresh folder and database; they load a company, change
 * public fields, save, then read the results back through a second connection. That second
 * connection also plays a competing till by altering rows between load and save. A save works from
 * what the last load left in the object, so the load has to come first. The signature check at the
 * end needs only a folder with a settings file.
 */
#include "app/DmInstalacao.h"
#include "app/Instalacao.h"
#include "business/Relogio.h"
#include "connection/DmConexao.h"
#include "StoredFiscalRow.h"
#include "support/MessageRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"
#include "ui/BusyRecorder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Google Test builds a new instance for each test, so rows deleted or a column dropped in one test
// do not affect the next.
class InstalacaoTest : public ::testing::Test
{
protected:
    // The body runs after the members exist, so the database is ready for the script. EXPECT is
    // used rather than ASSERT because Google Test's fatal assertions return from the function,
    // which a constructor does not allow.
    InstalacaoTest()
    {
        // The three companies cover the starting points of the fiscal data: company 1 has a fiscal
        // row with empty or null columns, company 2 has no fiscal row, and company 3 has a filled
        // one but no signature, activation code or path of its own in EMPRESA.
        db.runScript(QStringLiteral(
            "INSERT INTO EMPRESA (CODEMPRESA, RAZAOSOCIAL, NOMEFANTASIA, CNPJ, IE, ASSINATURAAC, CODATIVACAO, CAMARQSAT)"
            " VALUES (1, 'Mercado Bom Preço Ltda', 'Bom Preço', '12.345.678/0001-90', '123456789110', 'ASSINATURA-1',"
            " '123456789012345', 'C:\\SAT\\ARQUIVOS');\n"
            "INSERT INTO EMPRESA (CODEMPRESA, RAZAOSOCIAL, CNPJ, ASSINATURAAC, CODATIVACAO, CAMARQSAT)"
            " VALUES (2, 'Padaria São João', '98.765.432/0001-10', 'ASSINATURA-2', '987654', 'D:\\SAT');\n"
            "INSERT INTO EMPRESA (CODEMPRESA, RAZAOSOCIAL) VALUES (3, 'Açougue Central');\n"
            "INSERT INTO CONFIG_FISCAL (CODEMPRESA, ASSINATURASAT, CODATIVACAOSAT, PATHSAT, VERSAOSAT)"
            " VALUES (1, '', NULL, '', '');\n"
            "INSERT INTO CONFIG_FISCAL (CODEMPRESA, ASSINATURASAT, CODATIVACAOSAT, PATHSAT, VERSAOSAT)"
            " VALUES (3, 'PROPRIA', '1111', 'E:\\SAT', '0.07');\n"));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        // Tests begin with this connection closed, although the line before has proved that the
        // database can be opened.
        conexao.FBConnection.close();
        db.pointAt(other);
        folder.write(QStringLiteral("Config.ini"), QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=%1\r\n").arg(db.path()));
    }

    // Declaration order matters: members are destroyed in reverse, so the folder, the database and
    // the message recorder outlive the connections and the object under test that come after them.
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmInstalacao modulo;
    // A separate connection, so what it reads is what reached the database and not values still
    // held by the object under test.
    DbConnection other{QStringLiteral("outro caixa")};
    TInstalacao instalacao;
};

// The two lists share an index: position 1 holds code 2 in one and that company's name in the
// other. With no company left the call returns false and must also clear the lists, or the names
// from the first call would remain.
TEST_F(InstalacaoTest, ListsEveryCompanyInParallelLists)
{
    ASSERT_TRUE(instalacao.CarregaListaDeEmpresas());
    EXPECT_EQ(instalacao.ListaCodEmpresa, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(instalacao.ListaNomeEmpresa.at(1), QStringLiteral("Padaria São João"));

    other.execute(QStringLiteral("DELETE FROM CONFIG_FISCAL"));
    other.execute(QStringLiteral("DELETE FROM EMPRESA"));
    EXPECT_FALSE(instalacao.CarregaListaDeEmpresas());
    EXPECT_TRUE(instalacao.ListaCodEmpresa.isEmpty());
    EXPECT_TRUE(instalacao.ListaNomeEmpresa.isEmpty());
}

TEST_F(InstalacaoTest, EmptyFiscalColumnsAreFilledFromTheCompanyAndSaved)
{
    // Replaces the fixture's Config.ini before the company is opened, since the printer model and
    // path expected below come from its SAT section.
    folder.write(QStringLiteral("Config.ini"),
                 QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\n[SAT]\r\nIMPRESSORA=BEMATECH\r\nCAMINHO=\\\\PC\\BEMA\r\n"));
    instalacao.AbreDadosEmpresa(1);
    EXPECT_EQ(instalacao.RazaoSocial, QStringLiteral("Mercado Bom Preço Ltda"));
    EXPECT_EQ(instalacao.Fantasia, QStringLiteral("Bom Preço"));
    EXPECT_EQ(instalacao.ModeloImpressora, QStringLiteral("BEMATECH"));
    EXPECT_EQ(instalacao.CaminhoImpressora, QStringLiteral("\\\\PC\\BEMA"));
    // ACOld carries the signature from EMPRESA. ACSign is the one to be saved, and takes the same
    // value here only because the fiscal column is empty; company 3 shows the two differing.
    EXPECT_EQ(instalacao.ACOld, QStringLiteral("ASSINATURA-1"));
    EXPECT_EQ(instalacao.ACSign, QStringLiteral("ASSINATURA-1"));
    // The company's code does not fit the fiscal column: shown whole, never cut.
    EXPECT_EQ(instalacao.CodAtivacao, QStringLiteral("123456789012345"));
    EXPECT_EQ(instalacao.CaminhoArquivo, QStringLiteral("C:\\SAT\\ARQUIVOS"));
    // The stored version is empty, so 0.08 is the default filled in.
    EXPECT_EQ(instalacao.VersaoSAT, QStringLiteral("0.08"));

    instalacao.SAT = true;
    instalacao.ModeloImpressora = QStringLiteral("epson");
    instalacao.CaminhoImpressora = QStringLiteral("\\\\CAIXA01\\EPSON");
    // The page check names it, and a save refuses it rather than storing it cut.
    EXPECT_EQ(instalacao.ExcedemColunas(),
              QStringList{QStringLiteral("Chave de ativação tem 15 caracteres, e o campo CODATIVACAOSAT comporta 10.")});
    EXPECT_FALSE(instalacao.SalvaDados());
    EXPECT_EQ(instalacao.MotivoFalha,
              QStringLiteral("O campo CODATIVACAOSAT recebeu um texto de 15 caracteres, e ele comporta 10."));
    // Index 1 is CODATIVACAOSAT in the order signature, activation code, path, version. It was
    // NULL before the refused save and must still be, not an empty or shortened text.
    EXPECT_TRUE(storedFiscalRow(other, 1).at(1).isNull());

    // Exactly ten characters, the column's limit, so this checks that the boundary itself is
    // accepted.
    instalacao.CodAtivacao = QStringLiteral("1234567890");
    EXPECT_TRUE(instalacao.ExcedemColunas().isEmpty());
    ASSERT_TRUE(instalacao.SalvaDados()) << instalacao.MotivoFalha.toStdString();
    const DbRow row = storedFiscalRow(other, 1);
    // Fatal on purpose: a missing row comes back empty, and the indexing below would run past its
    // end.
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].toText(), QStringLiteral("ASSINATURA-1"));
    EXPECT_EQ(row[1].toText(), QStringLiteral("1234567890"));
    EXPECT_EQ(row[2].toText(), QStringLiteral("C:\\SAT\\ARQUIVOS"));
    // The version reads back with a trailing blank, five characters in all, so a comparison with a
    // bare 0.08 would fail.
    EXPECT_EQ(row[3].toText(), QStringLiteral("0.08 "));

    // Compared as raw bytes to pin the encoding and line ends: ç must be the single byte E7, not a
    // UTF-8 pair. The model typed as epson is written in capitals, the CONEXAO section survives
    // untouched, and the EMPRESA section is added after the existing ones.
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("Config.ini"))),
              QByteArray("[CONEXAO]\r\nTIPO=LOCAL\r\n[SAT]\r\nIMPRESSORA=EPSON\r\nCAMINHO=\\\\CAIXA01\\EPSON\r\n"
                         "[EMPRESA]\r\nCODIGO=1\r\nNOME=Mercado Bom Pre\xE7o Ltda\r\n"));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("ConfigCAIXA.ini"))),
              QByteArray("[NFC]\r\nSAT=SIM\r\nNFCIMPRE=SIM\r\n[CAIXA]\r\nIMPRESSAOPRINCIPAL=SIM\r\n"));
    // Holds for the refused save too: a text that is too long is reported through MotivoFalha
    // alone, with no message shown.
    EXPECT_TRUE(messages.messages().empty());
}

// The signature typed after loading wins, while the activation code and path come from EMPRESA and
// the version from the default. The second save has to change the row the first one created,
// without reopening the company.
TEST_F(InstalacaoTest, ACompanyWithoutFiscalRowGetsOneAtSave)
{
    instalacao.AbreDadosEmpresa(2);
    instalacao.ACSign = QStringLiteral("NOVA ASSINATURA");
    ASSERT_TRUE(instalacao.SalvaDados());
    const DbRow row = storedFiscalRow(other, 2);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].toText(), QStringLiteral("NOVA ASSINATURA"));
    EXPECT_EQ(row[1].toText(), QStringLiteral("987654"));
    EXPECT_EQ(row[2].toText(), QStringLiteral("D:\\SAT"));
    EXPECT_EQ(row[3].toText(), QStringLiteral("0.08 "));

    // Saving again in the same run stores the values again.
    instalacao.CaminhoArquivo = QStringLiteral("F:\\SAT");
    ASSERT_TRUE(instalacao.SalvaDados()) << instalacao.MotivoFalha.toStdString();
    EXPECT_EQ(storedFiscalRow(other, 2)[2].toText(), QStringLiteral("F:\\SAT"));
}

// Counterpart of the filling test: defaults apply only to empty columns, so 0.07 is not raised to
// 0.08, and the missing signature in EMPRESA does not blank the stored one.
TEST_F(InstalacaoTest, StoredFiscalValuesAreKeptAsTheyAre)
{
    instalacao.AbreDadosEmpresa(3);
    EXPECT_EQ(instalacao.ACSign, QStringLiteral("PROPRIA"));
    EXPECT_EQ(instalacao.ACOld, QString());
    EXPECT_EQ(instalacao.VersaoSAT.trimmed(), QStringLiteral("0.07"));
    ASSERT_TRUE(instalacao.SalvaDados());
    EXPECT_EQ(storedFiscalRow(other, 3)[3].toText(), QStringLiteral("0.07 "));
}

// The list still offers company 3 when another till removes it. Opening it must give empty values
// instead of failing.
TEST_F(InstalacaoTest, ACompanyThatVanishedGivesEmptyIssuerValues)
{
    ASSERT_TRUE(instalacao.CarregaListaDeEmpresas());
    other.execute(QStringLiteral("DELETE FROM CONFIG_FISCAL WHERE CODEMPRESA = 3"));
    other.execute(QStringLiteral("DELETE FROM EMPRESA WHERE CODEMPRESA = 3"));
    instalacao.AbreDadosEmpresa(3);
    EXPECT_EQ(instalacao.RazaoSocial, QString());
    EXPECT_EQ(instalacao.CNPJ, QString());
    EXPECT_EQ(instalacao.ACSign, QString());
    EXPECT_EQ(instalacao.CodAtivacao, QString());
}

TEST_F(InstalacaoTest, ASaveTheDatabaseRefusesIsReportedWithItsReason)
{
    instalacao.AbreDadosEmpresa(3);
    // Changes the row after it was loaded with E:\SAT. The save must notice that the row is no
    // longer the one it read and leave the other till's value in place.
    other.execute(QStringLiteral("UPDATE CONFIG_FISCAL SET PATHSAT = 'OUTRO CAIXA' WHERE CODEMPRESA = 3"));
    instalacao.CaminhoArquivo = QStringLiteral("MEU CAIXA");
    EXPECT_FALSE(instalacao.SalvaDados());
    EXPECT_TRUE(instalacao.MotivoFalha.contains(QStringLiteral("CONFIG_FISCAL"))) << instalacao.MotivoFalha.toStdString();
    EXPECT_EQ(storedFiscalRow(other, 3)[2].toText(), QStringLiteral("OUTRO CAIXA"));
    // The fixture creates only Config.ini, so a refused database save does not undo the ini files
    // already written.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("ConfigCAIXA.ini"))));  // files come first
    EXPECT_TRUE(messages.messages().empty());  // the caller tells the user
}

TEST_F(InstalacaoTest, ASaveThatCannotReachTheDatabaseIsReportedAndTheNextOneWritesTheRow)
{
    struct Case
    {
        int code;
        QString before;  // PATHSAT stored before the save; empty: no row
    };
    // Company 2 makes the retry insert a row and company 3 makes it update one, so both kinds of
    // write are tried after a failure.
    const Case cases[] = {{2, QString()}, {3, QStringLiteral("E:\\SAT")}};
    const QString moved = db.path() + QStringLiteral(".fora");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        instalacao.AbreDadosEmpresa(c.code);
        instalacao.CaminhoArquivo = QStringLiteral("F:\\SAT\\%1").arg(c.code);
        // Messages pile up across the loop, so the count is taken afresh for each case: 0 for the
        // first, 1 for the second.
        const size_t shown = messages.messages().size();

        // Moving the file away makes the database unreachable. The assertion is fatal because, if
        // the move failed, the save below would simply succeed.
        ASSERT_TRUE(QFile::rename(db.path(), moved));
        EXPECT_FALSE(instalacao.SalvaDados());
        // The file has to be back before the stored row is read, and before the retry.
        ASSERT_TRUE(QFile::rename(moved, db.path()));
        EXPECT_FALSE(instalacao.MotivoFalha.isEmpty());
        // Unlike a row changed by another till, a lost database does show one error, and its text
        // ends with the same reason left in MotivoFalha.
        ASSERT_EQ(messages.messages().size(), shown + 1);
        EXPECT_EQ(messages.messages().back(),
                  (MessageRecorder::Message{ui::MessageKind::Error,
                                            QStringLiteral("Erro na função [fGravaRegistros]: ") + instalacao.MotivoFalha}));
        const DbRow before = storedFiscalRow(other, c.code);
        EXPECT_EQ(before.empty() ? QString() : before[2].toText(), c.before);

        // Retries without reopening the company, so the edited path and the loaded signature must
        // have survived the failed attempt.
        ASSERT_TRUE(instalacao.SalvaDados()) << instalacao.MotivoFalha.toStdString();
        const DbRow row = storedFiscalRow(other, c.code);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[2].toText(), instalacao.CaminhoArquivo);
        EXPECT_EQ(row[0].toText(), instalacao.ACSign);
        EXPECT_EQ(messages.messages().size(), shown + 1);
    }
}

TEST_F(InstalacaoTest, CountsTheIncompleteProducts)
{
    // NULL, empty and all-blank texts each count as missing. NCM is missing in products 1 and 2,
    // CFOPSAT in 2 and 3, TRIB_ICMS_SAT in 2 and 3, and the unit only in 3, which gives 2, 2, 2
    // and 1.
    db.runScript(QStringLiteral(
        "INSERT INTO PRODUTO (ID, CODIGO, NCM, CFOPSAT, TRIB_ICMS_SAT, UNIDADE) VALUES (1, '1', NULL, '5102', '102', 'UN');\n"
        "INSERT INTO PRODUTO (ID, CODIGO, NCM, CFOPSAT, TRIB_ICMS_SAT, UNIDADE) VALUES (2, '2', '        ', '', NULL, 'UN');\n"
        "INSERT INTO PRODUTO (ID, CODIGO, NCM, CFOPSAT, TRIB_ICMS_SAT, UNIDADE) VALUES (3, '3', '17019900', NULL, '', '  ');\n"));
    instalacao.CalculaCadastrosIncompletos();
    EXPECT_EQ(instalacao.ProdSemNCM, 2);
    EXPECT_EQ(instalacao.ProdSemCFOPSAT, 2);
    EXPECT_EQ(instalacao.ProdSemICMSSAT, 2);
    EXPECT_EQ(instalacao.ProdSemUnidade, 1);
}

TEST_F(InstalacaoTest, TheProductCountsRunWhileTheCursorIsBusyAndEndItAlsoWhenTheyFail)
{
    other.execute(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE) VALUES (1, 'P1', 'Sem NCM', 'UN')"));
    // The callback is sampled when the busy state begins and ends. Reading -1 and then 1 proves
    // that the state starts before the count is stored and ends after it.
    BusyRecorder busy([this] { return QString::number(instalacao.ProdSemNCM); });
    instalacao.ProdSemNCM = -1;
    instalacao.CalculaCadastrosIncompletos();
    EXPECT_EQ(busy.guards, 1);
    EXPECT_EQ(busy.atBegin, QStringLiteral("-1"));
    EXPECT_EQ(busy.atEnd, QStringLiteral("1"));
    EXPECT_EQ(busy.depth, 0);

    // Counted after the column is gone: the first statement fails.
    other.execute(QStringLiteral("ALTER TABLE PRODUTO DROP NCM"));
    // The exception must reach the caller, yet the depth returns to 0; otherwise the cursor would
    // stay busy after a failed count.
    EXPECT_ANY_THROW(instalacao.CalculaCadastrosIncompletos());
    EXPECT_EQ(busy.guards, 2);
    EXPECT_EQ(busy.depth, 0);
}

// The issuer's state, as stored, decides what the assistant says, on the day
// the clock gives: the day before and the day of São Paulo's cut-off included.
TEST_F(InstalacaoTest, TheIssuersStateAndTheDateDecideWhetherSatOrMfeIssuesCoupons)
{
    using emissao_cfe::Dispositivo;
    using emissao_cfe::Situacao;
    const QString vedadoSp = QStringLiteral("Emissor em SP: a emissão de CF-e pelo SAT é vedada desde 01/01/2026 "
                                            "(Portaria SRE 79/2024). Use NFC-e (modelo 65).");
    // Lower-case sp must give the same result and text as SP, and a blank state the same as a NULL
    // one. After the cut-off SP keeps SAT as its device although issuing is no longer permitted,
    // so the device alone does not tell whether coupons may be issued.
    const struct
    {
        const char* uf; // NULL: no state stored
        QDate dia;
        Situacao situacao;
        Dispositivo dispositivo;
        QString linha; // checked when given
    } cases[] = {
        {"SP", QDate(2025, 12, 31), Situacao::Permitida, Dispositivo::SAT,
         QStringLiteral("Emissor em SP: o CF-e é emitido pelo SAT até 31/12/2025 (Portaria SRE 79/2024); depois, use "
                        "NFC-e (modelo 65).")},
        {"SP", QDate(2026, 1, 1), Situacao::Encerrada, Dispositivo::SAT, vedadoSp},
        {"SP", QDate(2026, 12, 18), Situacao::Encerrada, Dispositivo::SAT, vedadoSp},
        {"sp", QDate(2026, 12, 18), Situacao::Encerrada, Dispositivo::SAT, vedadoSp},
        {"CE", QDate(2025, 12, 31), Situacao::Permitida, Dispositivo::MFe, {}},
        {"CE", QDate(2026, 12, 18), Situacao::Permitida, Dispositivo::MFe,
         QStringLiteral("Emissor no CE: o CF-e é emitido pelo MF-e (Decreto 35.061/2022).")},
        {"MG", QDate(2025, 12, 31), Situacao::NaoSeAplica, Dispositivo::Nenhum,
         QStringLiteral("Emissor em MG: o CF-e pelo SAT ou pelo MF-e não é usado neste estado; as vendas ao "
                        "consumidor usam NFC-e (modelo 65).")},
        {"BA", QDate(2026, 12, 18), Situacao::NaoSeAplica, Dispositivo::Nenhum, {}},
        {nullptr, QDate(2026, 12, 18), Situacao::UfVazia, Dispositivo::Nenhum,
         QStringLiteral("O emissor não tem estado (UF) no cadastro da empresa: não se sabe se o CF-e pelo SAT ou pelo "
                        "MF-e vale para ele.")},
        {"  ", QDate(2026, 12, 18), Situacao::UfVazia, Dispositivo::Nenhum, {}},
        {"XX", QDate(2026, 12, 18), Situacao::UfDesconhecida, Dispositivo::Nenhum,
         QStringLiteral("O estado do emissor, \"XX\", não é uma UF brasileira: não se sabe se o CF-e pelo SAT ou pelo "
                        "MF-e vale para ele.")},
    };
    for (const auto& c : cases) {
        // Fixes the application's date for one pass of the loop; its scope ends with the case, so
        // the next one sets its own.
        const relogio::DataFixa dia(c.dia);
        // The state is changed in the database, so the company must be opened again before the
        // verdict can reflect it.
        other.execute(QStringLiteral("UPDATE EMPRESA SET UF = ? WHERE CODEMPRESA = 1"),
                      {c.uf ? DbValue(QString::fromLatin1(c.uf)) : DbValue()});
        instalacao.AbreDadosEmpresa(1);
        const emissao_cfe::Veredito v = instalacao.VereditoEmissao();
        const std::string caso = std::string(c.uf ? c.uf : "(nula)") + " " + c.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(v.situacao, c.situacao) << caso;
        EXPECT_EQ(v.dispositivo, c.dispositivo) << caso;
        EXPECT_EQ(v.permite(), c.situacao == Situacao::Permitida) << caso;
        // What to do instead comes exactly when the device is not the way.
        EXPECT_EQ(v.orientacao.isEmpty(), v.permite()) << caso;
        if (!c.linha.isEmpty()) {
            EXPECT_EQ(v.linha, c.linha) << caso;
        }
        // The texts call the device MF-e only where the state uses it.
        EXPECT_EQ(instalacao.NomeDispositivo(),
                  c.dispositivo == emissao_cfe::Dispositivo::MFe ? QStringLiteral("MF-e") : QStringLiteral("SAT"))
            << caso;
    }
    // With the last fixed date out of scope, the clock must be back on the real day.
    EXPECT_EQ(relogio::hoje(), QDate::currentDate());
}

} // namespace

// Only a signature's shape can be checked here: 344 characters of base64
// holding the 256 bytes of an RSA-2048 signature, or the development kit's
// fixed text when the settings name it.
TEST(AssinaturaAc, OnlyA256ByteBase64TextOrTheDevelopmentKitsTextIsInOrder)
{
    const TempAppFolder folder;
    // The step of 7 is odd, so the 256 bytes take each possible value once. Base64 turns each 3
    // bytes into 4 characters: 85 full groups and one leftover byte make 86 groups, or 344
    // characters ending in two padding signs.
    QByteArray bytes(256, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    const QString valida = QString::fromLatin1(bytes.toBase64());
    ASSERT_EQ(valida.size(), 344);
    // A tab in the middle makes 345 characters, yet the expected problem is the foreign character:
    // that check comes before the length. The case with a line end appended shows the same.
    QString comTabulacao = valida;
    comTabulacao.insert(172, QLatin1Char('\t'));
    const QString kit = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
    const QString alheio = QStringLiteral("caractere que não pertence a uma assinatura");
    const QString alheios = QStringLiteral("caracteres que não pertencem a uma assinatura");
    const QString curta = QStringLiteral("caracteres, e uma assinatura AC tem 344");
    const QString base64 = QStringLiteral("não é um texto base64 de 256 bytes");
    // Each text is judged twice, without and with the kit's text in the settings. 344 ones pass
    // the character and length checks but decode to 86 x 3 = 258 bytes; padding at position 340
    // passes both too, but is misplaced. The kit's text has 7 spaces and a hyphen, hence 8 foreign
    // characters, and one extra space stops it matching the setting.
    const struct
    {
        QString texto;
        QString semKit; // what the problem says, empty when in order
        QString comKit;
    } cases[] = {
        {valida, {}, {}},
        {QStringLiteral("abc"), QStringLiteral("tem 3 ") + curta, QStringLiteral("tem 3 ") + curta},
        {comTabulacao, QStringLiteral("tem 1 ") + alheio, QStringLiteral("tem 1 ") + alheio},
        {valida + QStringLiteral("\r\n"), QStringLiteral("tem 2 ") + alheios, QStringLiteral("tem 2 ") + alheios},
        {valida.left(343), QStringLiteral("tem 343 ") + curta, QStringLiteral("tem 343 ") + curta},
        // The SP emulator's 344 ones: base64 letters, but 258 bytes.
        {QString(344, QLatin1Char('1')), base64, base64},
        {valida.left(340) + QStringLiteral("=AAA"), base64, base64},
        {kit, QStringLiteral("tem 8 ") + alheios, {}},
        {kit + QLatin1Char(' '), QStringLiteral("tem 9 ") + alheios, QStringLiteral("tem 9 ") + alheios},
    };
    for (const auto& c : cases) {
        // Empties the settings left by the previous case, which named the kit's text. The check
        // must read them on each call, since the same text is judged again after the file changes.
        folder.write(QStringLiteral("assistente.ini"), QString());
        const QString semKit = TInstalacao::ProblemaAssinatura(c.texto);
        folder.write(QStringLiteral("assistente.ini"),
                     QStringLiteral("[AssinaturaAC]\nDevelopmentKitSignature=%1\n").arg(kit));
        const QString comKit = TInstalacao::ProblemaAssinatura(c.texto);
        // Expected texts are only the start of the message. An empty one needs its own branch,
        // because every string starts with an empty string and the check would pass whatever was
        // found.
        for (const auto& [achado, esperado] : {std::pair{semKit, c.semKit}, std::pair{comKit, c.comKit}}) {
            if (esperado.isEmpty())
                EXPECT_EQ(achado, QString()) << c.texto.toStdString();
            else
                EXPECT_TRUE(achado.startsWith(esperado)) << c.texto.toStdString() << " -> " << achado.toStdString();
        }
    }
}
