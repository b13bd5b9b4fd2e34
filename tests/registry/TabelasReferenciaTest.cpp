#include "registry/DmCadastro.h"

#include "business/DmRegras.h"
#include "connection/DmConexao.h"
#include "spreadsheets/Planilha.h"
#include "support/LoopbackHttpServer.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StatusRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"
#include "ui/ErrorHandler.h"
#include "ui/FileDialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = ui::MessageKind;
using Message = MessageRecorder::Message;

QString fixture(const char* name)
{
    return QStringLiteral(SPREADSHEET_FIXTURES "/") + QString::fromUtf8(name);
}

// The file chooser as the user answers it: a path, or empty for cancelling.
class ScriptedFiles final : public ui::FileDialogs
{
public:
    ScriptedFiles() { ui::setFileDialogs(this); }
    ~ScriptedFiles() override { ui::setFileDialogs(nullptr); }
    ScriptedFiles(const ScriptedFiles&) = delete;
    ScriptedFiles& operator=(const ScriptedFiles&) = delete;

    QString openFile(const QString& title, const QString& filter) override
    {
        asked.push_back(title + QLatin1Char('|') + filter);
        return answer;
    }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString pickFolder(const QString&) override { return {}; }

    QString answer;
    std::vector<QString> asked;
};

// A database rule refuses the CEST code 01.002.00 and the IBGE code 4115200.
const char* const kRecusas = R"(
CREATE EXCEPTION E_RECUSADO 'linha recusada';
SET TERM ^ ;
CREATE TRIGGER T_CEST_RECUSA FOR TAB_CEST BEFORE INSERT AS
BEGIN IF (NEW.CEST = '01.002.00') THEN EXCEPTION E_RECUSADO; END^
CREATE TRIGGER T_CIDADES_RECUSA FOR CIDADES BEFORE INSERT AS
BEGIN IF (NEW.COD_IBGE = '4115200') THEN EXCEPTION E_RECUSADO; END^
SET TERM ; ^
COMMIT;
)";

class TabelasReferenciaTest : public ::testing::Test
{
protected:
    explicit TabelasReferenciaTest(const char* script = nullptr)
    {
        if (script)
            db.runScript(QString::fromLatin1(script));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
    }

    // The message boxes shown since the first `from` ones.
    std::vector<Message> since(std::size_t from) const
    {
        return {messages.messages().begin() + std::ptrdiff_t(from), messages.messages().end()};
    }

    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (const auto& row : conexao.FBConnection.execute(sql).rows) {
            QStringList values;
            for (const DbValue& v : row)
                values << v.toText().trimmed();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList cest() { return rows(QStringLiteral("SELECT CEST, NCM, DESCRICAO FROM TAB_CEST ORDER BY CEST, DESCRICAO")); }
    QStringList cidades() { return rows(QStringLiteral("SELECT ID, COD_IBGE, CIDADE, UF FROM CIDADES ORDER BY ID")); }
    void cidade(int id, const char* codigo, const char* nome, const char* uf)
    {
        conexao.FBConnection.execute(QStringLiteral("INSERT INTO CIDADES (ID, COD_IBGE, CIDADE, UF) VALUES (?, ?, ?, ?)"),
                                     {id, QString::fromUtf8(codigo), QString::fromUtf8(nome), QString::fromUtf8(uf)});
    }

    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    StatusRecorder status;
    ScriptedFiles files;
    TDmConexao conexao;
    TdmRegras regras;
    TdmCadastro cadastro;
};

const QStringList kCestDaPlanilha = {
    QStringLiteral("01.001.00|3815.12.10|Catalisadores em colmeia cerâmica ou metálica"),
    QStringLiteral("01.002.00|3917.3|Tubos e seus acessórios, de plásticos"),
    QStringLiteral("01.003.00|40169990|Juntas, gaxetas e outros elementos com função semelhante"),
};

// The rows from row 4 up to the first blank code, as shown (the number-typed
// NCM included), appended on every run; the dialog has neither title nor
// filter; the wait window counts the rows read and closes.
TEST_F(TabelasReferenciaTest, CestRowsAreAppendedOnEveryRun)
{
    files.answer = fixture("cest.xlsx");
    cadastro.AtualizarTabelaCest();
    EXPECT_EQ(cest(), kCestDaPlanilha);
    cadastro.AtualizarTabelaCest();
    EXPECT_EQ(cest(), QStringList({kCestDaPlanilha[0], kCestDaPlanilha[0], kCestDaPlanilha[1], kCestDaPlanilha[1],
                                   kCestDaPlanilha[2], kCestDaPlanilha[2]}));

    EXPECT_EQ(files.asked, std::vector<QString>(2, QStringLiteral("|")));
    EXPECT_EQ(status.texts, std::vector<QString>(2, QStringLiteral("Aguarde... ")));
    EXPECT_EQ(status.maximum, 5567);
    EXPECT_EQ(status.positions, std::vector<qint64>({1, 2, 3, 1, 2, 3}));
    EXPECT_FALSE(status.shown());
    EXPECT_EQ(messages.messages(), std::vector<Message>{});

    // A blank code in row 4 ends the data before it starts.
    files.answer = fixture("cest_vazia.xlsx");
    cadastro.AtualizarTabelaCest();
    EXPECT_EQ(cest().size(), 6);
}

// New municipalities get the IDs after the largest one, a code already
// registered is skipped, one listed twice is added twice, and names lose
// their accents and are raised.
TEST_F(TabelasReferenciaTest, MunicipalitiesAreAddedByTheirIbgeCode)
{
    cidade(1, "3550308", "SAO PAULO", "SP");
    cidade(5570, "5300108", "BRASILIA", "DF");
    files.answer = fixture("municipios_repetidos.xlsx");
    cadastro.AtualizarTabelaIbge();
    EXPECT_EQ(cidades(), QStringList({
                             QStringLiteral("1|3550308|SAO PAULO|SP"),
                             QStringLiteral("5570|5300108|BRASILIA|DF"),
                             QStringLiteral("5571|5220009|SAO JOAO D'ALIANCA|GO"),
                             QStringLiteral("5572|4115200|MARINGA|PR"),
                             QStringLiteral("5573|5220009|SAO JOAO D'ALIANCA|GO"),
                         }));
    EXPECT_EQ(status.texts, std::vector<QString>{QStringLiteral("Aguarde... ")});
    EXPECT_EQ(status.maximum, 5567);
    EXPECT_EQ(status.positions, std::vector<qint64>({1, 2, 3, 4}));
    EXPECT_FALSE(status.shown());

    // The binary workbook reads the same; nothing is new any more but Rio.
    files.answer = fixture("municipios.xls");
    cadastro.AtualizarTabelaIbge();
    EXPECT_EQ(cidades().size(), 5);
    EXPECT_EQ(messages.messages(), std::vector<Message>{});
}

TEST_F(TabelasReferenciaTest, AnEmptyTableStartsAtOne)
{
    files.answer = fixture("municipios.xls");
    cadastro.AtualizarTabelaIbge();
    EXPECT_EQ(cidades(), QStringList({QStringLiteral("1|3550308|SAO PAULO|SP"),
                                      QStringLiteral("2|5220009|SAO JOAO D'ALIANCA|GO"),
                                      QStringLiteral("3|4115200|MARINGA|PR")}));
}

// A code wider than its column, or a sheet whose columns are swapped, is
// refused naming the row, the field, the length and the width; nothing of
// the run is stored, so no second row with a cut code appears.
TEST_F(TabelasReferenciaTest, AValueWiderThanItsColumnStopsTheImportNamingTheRow)
{
    cidade(1, "3550308", "SAO PAULO", "SP");
    const struct
    {
        const char* arquivo;
        const char* mensagem;
    } casos[] = {
        {"municipios_codigo_longo.xlsx",
         "Linha 4 da planilha: O campo COD_IBGE recebeu um texto de 8 caracteres, e ele comporta 7. Nada foi gravado."},
        {"municipios_colunas_trocadas.xlsx",
         "Linha 3 da planilha: O campo UF recebeu um texto de 9 caracteres, e ele comporta 2. Nada foi gravado."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        const std::size_t before = messages.messages().size();
        files.answer = fixture(caso.arquivo);
        EXPECT_FALSE(ui::runUserAction([&] { cadastro.AtualizarTabelaIbge(); }));
        EXPECT_EQ(since(before), (std::vector<Message>{{Kind::Error, QString::fromUtf8(caso.mensagem)}}));
        EXPECT_EQ(cidades(), QStringList{QStringLiteral("1|3550308|SAO PAULO|SP")});
        EXPECT_FALSE(cadastro.cdsCidades.hasPendingChanges());
    }
}

class TabelasReferenciaRecusaTest : public TabelasReferenciaTest
{
protected:
    TabelasReferenciaRecusaTest() : TabelasReferenciaTest(kRecusas) {}
};

// A cancelled choice says so and stores nothing; a file that cannot be read
// reaches the general handler with its reason and stores nothing; a row the
// database refuses stores none of the run, and the user is told so.
TEST_F(TabelasReferenciaRecusaTest, StoresAllOrNothing)
{
    struct Caso
    {
        const char* arquivo;  // empty: cancelled
        bool ibge;
        bool ilegivel;  // the reader refuses the file
        std::vector<Message> mensagens;
        const char* recusa = nullptr;  // the start of the box telling of a refused save
    };
    const std::vector<Caso> casos = {
        {"", false, false, {{Kind::Information, QStringLiteral("Selecione a planilha")}}},
        {"", true, false, {{Kind::Information, QStringLiteral("selecione a planilha")}}},
        {"cest.xlsx", false, false, {}, "O banco de dados recusou a tabela CEST da planilha; nada foi gravado."},
        {"municipios.xlsx", true, false, {}, "O banco de dados recusou os municípios da planilha; nada foi gravado."},
        {"truncada.xlsx", false, true, {}},
        {"truncada.xlsx", true, true, {}},
        {"texto.xlsx", true, true, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + (caso.ibge ? " IBGE" : " CEST"));
        const std::size_t before = messages.messages().size();
        files.answer = *caso.arquivo ? fixture(caso.arquivo) : QString();
        QString reason;
        const bool ran = ui::runUserAction([&] {
            try {
                caso.ibge ? cadastro.AtualizarTabelaIbge() : cadastro.AtualizarTabelaCest();
            } catch (const PlanilhaError& error) {
                reason = QString::fromUtf8(error.what());
                throw;
            }
        });
        EXPECT_EQ(!reason.isEmpty(), caso.ilegivel) << reason.toStdString();
        if (caso.recusa) {
            EXPECT_TRUE(ran);
            const std::vector<Message> shown = since(before);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].kind, Kind::Plain);
            EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(caso.recusa))) << shown[0].text.toStdString();
            EXPECT_TRUE(shown[0].text.contains(QStringLiteral("linha recusada"))) << shown[0].text.toStdString();
        } else if (reason.isEmpty()) {
            EXPECT_TRUE(ran);
            EXPECT_EQ(since(before), caso.mensagens);
        } else {
            EXPECT_TRUE(reason.contains(fixture(caso.arquivo)));
            EXPECT_EQ(since(before), std::vector<Message>{Message({Kind::Error, reason})});
        }
        EXPECT_EQ(cest(), QStringList());
        EXPECT_EQ(cidades(), QStringList());
        EXPECT_FALSE(status.shown());
    }
}

// The address in upper case (a to z only), the municipality without its
// accents; an unknown code or a failed lookup empties the four fields, and a
// failure says why.
TEST_F(TabelasReferenciaTest, BuscarCepFillsTheAddressFields)
{
    LoopbackHttpServer server;
    folder.write(QStringLiteral("assistente.ini"), QStringLiteral("[Cep]\nUrl=%1/web_cep.php\n").arg(server.url()));
    struct Caso
    {
        int status;
        QByteArray body;
        const char* endereco;
        const char* bairro;
        const char* cidade;
        const char* uf;
        bool falha;
    };
    const QByteArray maringa = R"({"resultado":"1","uf":"pr","cidade":"Maringá","bairro":"Jardim América",)"
                               R"("tipo_logradouro":"Avenida","logradouro":"Brasil"})";
    const std::vector<Caso> casos = {
        {200, maringa, "AVENIDA BRASIL", "JARDIM AMéRICA", "MARINGA", "PR", false},
        {200, R"({"resultado":"0","resultado_txt":"cep nao encontrado"})", "", "", "", "", false},
        {200, R"({"resultado":1,"uf":"GO","cidade":"São João d'Aliança","bairro":"Centro","tipo_logradouro":"",)"
              R"("logradouro":"Rua 7"})",
         " RUA 7", "CENTRO", "SAO JOAO D'ALIANCA", "GO", false},
        {500, "<html><body>Erro interno</body></html>", "", "", "", "", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.body.toStdString());
        const std::size_t before = messages.messages().size();
        // A previous lookup's address must not survive.
        cadastro.xEndereco = cadastro.xBairro = cadastro.xCidade = cadastro.xUf = QStringLiteral("ANTERIOR");
        server.respond(caso.status, caso.status == 200 ? "application/json" : "text/html", caso.body);
        cadastro.BuscarCep(QStringLiteral("87020-000"));
        EXPECT_EQ(server.lastRequest().rawQuery, "cep=87020000&formato=json");
        EXPECT_EQ(cadastro.xEndereco, QString::fromUtf8(caso.endereco));
        EXPECT_EQ(cadastro.xBairro, QString::fromUtf8(caso.bairro));
        EXPECT_EQ(cadastro.xCidade, QString::fromUtf8(caso.cidade));
        EXPECT_EQ(cadastro.xUf, QString::fromUtf8(caso.uf));
        const std::vector<Message> shown = since(before);
        ASSERT_EQ(shown.size(), caso.falha ? 1u : 0u);
        if (caso.falha) {
            EXPECT_EQ(shown[0].kind, Kind::Error);
            EXPECT_TRUE(shown[0].text.contains(QStringLiteral("serviço de consulta de CEP"))) << shown[0].text.toStdString();
        }
    }
}

} // namespace
