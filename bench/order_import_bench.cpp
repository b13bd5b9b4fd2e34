// Grouped order import: 50 orders of 40 lines over 400 products imported into
// one invoice, timed with the number of statements it sent, against isql-fb
// running the same grouped select, the same inserts and updates in one
// transaction. Then 500 orders of 40 lines: the time per order must not grow
// with the number of orders.
#include "BenchSession.h"
#include "BenchSupport.h"

#include "business/DmNota.h"
#include "business/DmRegras.h"
#include "business/LibraryValues.h"
#include "connection/ApplicationFolder.h"
#include "connection/ConectaBD.h"
#include "connection/DmConexao.h"
#include "registry/DmPesquisa.h"
#include "business/ImportaNotaAgrupada.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// Forty lines over 400 products means that ten orders run through the whole catalogue once. The
// 50-order case therefore uses each product 5 times and the 500-order case 50 times, so changing
// either constant changes how much there is to group.
constexpr int kLines = 40;
constexpr int kProducts = 400;
constexpr int kRuns = 3;
// The import period has to cover the issue dates that fixture() writes, which run from 1 to 28
// March 2026. Move both together, or the order list comes back without some of the orders.
const QDate kInicio(2026, 3, 1);
const QDate kFim(2026, 3, 31);

// Builds the whole data script in memory: settings, one company, customer 7, one fiscal operation,
// the products, and then the requested number of orders with their lines. Only the orders depend
// on the argument, so both database sizes share the same catalogue.
QString fixture(int orders)
{
    QString sql = QStringLiteral(
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'NOTAS', 'TPFRETE', 'EMITENTE');\n"
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (2, 'VENDAS', 'BONIFICACAO', 'SIM');\n"
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (3, 'SISTEMA', 'MULTIEMPRESA', 'NAO');\n"
        "INSERT INTO EMPRESA (CODEMPRESA, CST) VALUES (1, '101');\n"
        "INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, UF, CFOP) VALUES (7, 'Mercado Sete Ltda', 'Mercado Sete', 'SP',"
        " '5.102');\n"
        "INSERT INTO CFOP (CODIGO, DESCRICAO, TRIB_ICMS) VALUES ('5.102', 'Venda de mercadoria', '020');\n");
    // Half the products have their own tax situation; the others take the operation's.
    for (int p = 1; p <= kProducts; ++p)
        sql += QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, DESCRICAO, UNIDADE, NCM, TRIB_ICMS, SEQUENCIA,"
                              " PESO_BRUTO, PESO_LIQ) VALUES (%1, 'P%2', 'PR', 'Produto %1', 'UN', '73181500', %3, %1,"
                              " 1.5, 1.25);\n")
                   .arg(p)
                   .arg(p, 4, 10, QLatin1Char('0'))
                   .arg(p % 2 ? QStringLiteral("'060'") : QStringLiteral("NULL"));
    for (int o = 1; o <= orders; ++o) {
        // The day is 1 + o % 28, which stays a valid March date: order 27 falls on the 28th and
        // order 28 on the 1st. The same zero-padded NR_INTEG and NR_PEDIDO are written again in
        // every line of the order and must match there.
        sql += QStringLiteral("INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI, CFOP, TIPO_NF) VALUES"
                              " ('%1', '%2', 7, '2026-03-%3', '5.102', 'PD');\n")
                   .arg(o, 10, 10, QLatin1Char('0'))
                   .arg(o, 6, 10, QLatin1Char('0'))
                   .arg(1 + o % 28, 2, 10, QLatin1Char('0'));
        for (int l = 1; l <= kLines; ++l) {
            // Products follow on from one order to the next: order 1 takes 1 to 40, order 10 takes
            // 361 to 400, and order 11 starts at 1 again.
            const int product = 1 + ((o - 1) * kLines + l - 1) % kProducts;
            const int quantity = 1 + (o + l) % 5;
            const int cents = 1000 + (o * 7 + l) % 300;
            sql += QStringLiteral("INSERT INTO ITENS_PD (NR_INTEG, ITEM, NR_PEDIDO, COD_PRO, QTDE, PC_UNIT, PC_TOTAL)"
                                  " VALUES ('%1', %2, '%3', 'P%4', %5, %6.%7, %8.%9);\n")
                       .arg(o, 10, 10, QLatin1Char('0'))
                       .arg(l)
                       .arg(o, 6, 10, QLatin1Char('0'))
                       .arg(product, 4, 10, QLatin1Char('0'))
                       .arg(quantity)
                       .arg(cents / 100)
                       .arg(cents % 100, 2, 10, QLatin1Char('0'))
                       .arg(quantity * cents / 100)
                       .arg(quantity * cents % 100, 2, 10, QLatin1Char('0'));
        }
    }
    return sql;
}

// The base class opens the connection before the modules below are constructed, and they are
// destroyed before it closes. Keep the modules as members here so that this order holds.
struct Session : LocalConnection
{
    using LocalConnection::LocalConnection;
    TdmRegras regras;
    TdmNota nota;
    TdmPesquisa pesquisa;
};

// The rows a statement reads, as inserts into a table.
QString insertsOf(DbConnection& connection, const QString& select, const QString& table)
{
    // Column names come from the result itself, so a SELECT * needs no list of fields here. A
    // select that finds no rows gives an empty script.
    const DbResult result = connection.execute(select);
    QStringList columns;
    for (const ColumnInfo& column : result.columns)
        columns << column.name;
    QString script;
    for (const DbRow& row : result.rows) {
        QStringList values;
        for (const DbValue& value : row)
            values << sqlLiteral(value);
        // The three texts go to a single arg() call, which replaces all markers in one pass. With
        // chained calls, a stored value containing "%3" would be taken for a marker.
        script += QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);\n").arg(table, columns.join(u','), values.join(u','));
    }
    return script;
}

// Rebuilds the import's work as plain SQL from what it left behind: the statement still held in
// cdsAux and the rows now stored. It must therefore run after the import, on the same open
// session, while path names the other copy.
QString isqlScript(Session& session, const QString& path)
{
    DbConnection& connection = session.conexao.FBConnection;
    QString script = QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n").arg(path) + statementWithValues(session.nota.cdsAux) + QStringLiteral(";\n");
    script += insertsOf(connection, QStringLiteral("SELECT * FROM NOTAS"), QStringLiteral("NOTAS"));
    script += insertsOf(connection, QStringLiteral("SELECT * FROM ITENS_NF ORDER BY ITEM"), QStringLiteral("ITENS_NF"));
    // Reads every order without a filter, which fits because importOnce marks the whole list. Each
    // order gives one UPDATE, so 50 orders give 50 of them.
    const DbResult marked = connection.execute(QStringLiteral("SELECT NR_PEDIDO, NR_NOTA, DT_NOTA FROM PEDIDO ORDER BY NR_PEDIDO"));
    for (const DbRow& row : marked.rows)
        script += QStringLiteral("UPDATE PEDIDO SET TIPO_NF = 'NF', NR_NOTA = %1, DT_NOTA = %2, VR_ACRESCIMO = 0"
                                 " WHERE NR_PEDIDO = %3;\n")
                      .arg(sqlLiteral(row[1]), sqlLiteral(row[2]), sqlLiteral(row[0]));
    script += insertsOf(connection, QStringLiteral("SELECT * FROM NOTASAUX"), QStringLiteral("NOTASAUX"));
    return script + QStringLiteral("COMMIT;\n");
}

// Figures of one import. isql stays 0 when the yardstick was not run, so it must not be used as a
// divisor then.
struct Result
{
    double ours = 0;
    double isql = 0;
    int statements = 0;
    int attachments = 0;
    int items = 0;
};

// Each call starts from a fresh copy of the database, because an import changes its orders and
// could not be repeated on the same file. The session closes on return, before the next call
// overwrites ours.fdb.
Result importOnce(const QString& full, const QString& dirPath, bool yardstick)
{
    const QString ours = dirPath + QStringLiteral("/ours.fdb");
    const QString theirs = dirPath + QStringLiteral("/theirs.fdb");
    copyFile(full, ours);
    Session session(ours);
    CachedDataSet& lista = session.nota.cdsPesqPedido;
    lista.setParam(QStringLiteral("COD_CLI"), 7);
    lista.setParam(QStringLiteral("DATA_INI"), kInicio);
    lista.setParam(QStringLiteral("DATA_FIM"), kFim);
    lista.open();
    // Marks every listed order for import. Listing and marking happen before the clock starts, so
    // neither counts in the time or in the statement figures.
    for (lista.first(); !lista.eof(); lista.next()) {
        lista.edit();
        lista.setValue(QStringLiteral("IMPORTA"), QStringLiteral("S"));
        lista.post();
    }
    Result result;
    // The counters belong to the connection and already include the listing above, so only
    // differences are reported. They are read before the COUNT query below, which would otherwise
    // add a statement.
    const DbConnection::Activity before = session.conexao.FBConnection.activity();
    result.ours = timed([] { ImportarNotaAgrupada(kInicio, kFim, QStringLiteral("7"), {}, QStringLiteral("NF - Venda")); });
    result.statements = session.conexao.FBConnection.activity().statements - before.statements;
    result.attachments = session.conexao.FBConnection.activity().attachAttempts - before.attachAttempts;
    result.items = int(session.conexao.FBConnection.execute(QStringLiteral("SELECT COUNT(*) FROM ITENS_NF")).rows[0][0].toInt());
    if (yardstick) {
        // Copied from the untouched database and not from ours.fdb, whose orders have already been
        // imported.
        copyFile(full, theirs);
        result.isql = runIsqlTimed(isqlScript(session, theirs));
    }
    return result;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    // The folder and its config.ini must be in place before the first session is opened.
    application_folder::override(dir.path());
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write config.ini");
    ini.write("[EMPRESA]\r\nCODIGO=1\r\n");
    ini.close();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    vTipoConex = QStringLiteral("LOCAL");

    // Filled in loop order: index 0 is the 50-order case and index 1 the 500-order case. The last
    // ratio relies on that order.
    std::vector<double> perOrder;
    for (int orders : {50, 500}) {
        const QString full = dir.filePath(QStringLiteral("full%1.fdb").arg(orders));
        createDatabase(full, fixture(orders));
        // isql-fb is compared only at 50 orders. The larger case runs once and serves only the
        // growth figure.
        const bool yardstick = orders == 50;
        std::vector<double> ours, isql;
        Result last;
        for (int run = 0; run < (yardstick ? kRuns : 1); ++run) {
            last = importOnce(full, dir.path(), yardstick);
            ours.push_back(last.ours);
            isql.push_back(last.isql);
        }
        perOrder.push_back(median(ours) / orders);
        std::printf("%d orders of %d lines into one invoice of %d items: %.3f s (%.2f ms per order), %d statements, %d logins\n",
                    orders, kLines, last.items, median(ours), perOrder.back() * 1e3, last.statements, last.attachments);
        if (yardstick)
            std::printf("isql-fb, the same grouped select, inserts and updates in one transaction: %.3f s, ratio %.2f"
                        " (target <= 2, the rules included)\n",
                        median(isql), median(ours) / median(isql));
    }
    // A ratio of 1 means the time grows in step with the orders. For example, 0.5 s for 50 is 10
    // ms each and 6 s for 500 is 12 ms each, a ratio of 1.2.
    std::printf("time per order at 500 orders against 50: ratio %.2f (target <= 1.3)\n", perOrder[1] / perOrder[0]);
    // Ends the override while the temporary folder still exists; dir is deleted on return.
    application_folder::override({});
    return 0;
}
