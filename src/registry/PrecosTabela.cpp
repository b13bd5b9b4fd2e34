#include "registry/AumentoPreco.h"
#include "registry/DmCadastro.h"
#include "registry/SqlPesquisa.h"

#include "business/SharedMessages.h"
#include "connection/BuscaTroca.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbTransaction.h"
#include "ui/ErrorHandler.h"
#include "ui/EventPump.h"
#include "ui/StatusWindow.h"
#include "ui/TechnicalDetail.h"

#include <QCoreApplication>
#include <QHash>

#include <vector>


Currency precoAumentado(Currency preco, Currency percentual)
{
    return R4(ExactNumber(preco) + ExactNumber(preco) * ExactNumber(percentual) / ExactNumber(100));
}

Currency precoDuasCasas(Currency preco)
{
    constexpr std::int64_t centavo = Currency::Unit / 100;
    const std::int64_t units = preco.scaled();
    std::int64_t centavos = units / centavo;
    const std::int64_t resto = units % centavo;
    if (resto >= centavo / 2)
        ++centavos;
    else if (resto <= -centavo / 2)
        --centavos;
    return Currency::fromScaled(centavos * centavo);
}

void TdmCadastro::FTotaisTabPreco()
{
    xQtdeProd = cdsTabPrecoProd.recordCount();
    xQtdeOferta = 0;
    for (cdsTabPrecoProd.first(); !cdsTabPrecoProd.eof(); cdsTabPrecoProd.next()) {
        if (Currency::fromDbValue(cdsTabPrecoProd.value(QStringLiteral("PC_OFERTA"))) > Currency())
            ++xQtdeOferta;
    }
}

void TdmCadastro::FTotOfertas(const DbValue& vOferta)
{
    if (Currency::fromDbValue(vOferta) > Currency())
        ++xQtdeOferta;
    else
        --xQtdeOferta;
}

void TdmCadastro::FMarcarTabelaPreco(bool vAtivo)
{
    const QString ativo = vAtivo ? QStringLiteral("S") : QStringLiteral("N");
    for (cdsTabPrecoProd.first(); !cdsTabPrecoProd.eof(); cdsTabPrecoProd.next()) {
        cdsTabPrecoProd.edit();
        cdsTabPrecoProd.setValue(QStringLiteral("ATIVO"), ativo);
        cdsTabPrecoProd.post();
    }
}

void TdmCadastro::Salvar()
{
    tSqlPesquisa sql;
    if (!sql.ExecutaCds(cdsAuxCadastro,
                        {QStringLiteral("update PRECOPROD set PRECO = :PRECO where ID = :ID"),
                         {{QStringLiteral("PRECO"), cdsTabPrecoProd.value(QStringLiteral("PRECO"))},
                          {QStringLiteral("ID"), cdsTabPrecoProd.value(QStringLiteral("ID"))}}}))
        throw DbError(sql.gErroExecucao);
}

namespace {

// A manufacturer row the database refused, with the database's reason.
struct LinhaRecusada
{
    QString motivo;
};

struct LinhaFabricante
{
    DbValue id;
    DbValue preco;
};

// The manufacturer rows of every product of the group, read in one statement
// and kept by product code. Codes are compared without trailing blanks, as
// the database compares them. A code that two products of the group share
// (codes are unique only per product kind) still lists its rows once, so no
// row is raised twice.
QHash<QString, std::vector<LinhaFabricante>> fabricantesDoGrupo(DbConnection& conexao, const QString& grupo)
{
    const DbResult lidas = conexao.execute(
        QStringLiteral("select F.ID, F.COD_PRO, F.PRECO from FABRICANTES F where exists (select 1 from PRODUTO P "
                       "where P.COD_GRUPO = ? and P.CODIGO = F.COD_PRO) order by F.ID"),
        {grupo});
    QHash<QString, std::vector<LinhaFabricante>> porProduto;
    for (const DbRow& linha : lidas.rows)
        porProduto[trimBlanks(linha[1].toText())].push_back({linha[0], linha[2]});
    return porProduto;
}

// Raises the price of every manufacturer row of one product inside the
// caller's transaction. A row is written only while it still holds the price
// the new one was computed from, so a price another workstation changed
// meanwhile stops the run instead of being overwritten.
void aumentaFabricantes(DbConnection& conexao, std::vector<LinhaFabricante>& linhas, Currency percentual)
{
    for (const LinhaFabricante& linha : linhas) {
        const Currency preco = Currency::fromDbValue(linha.preco);
        const DbValue novo = precoDuasCasas(precoAumentado(preco, percentual)).toDbValue();
        DbResult escrita;
        try {
            // A price read as NULL is held while it is still NULL: the engine
            // answers "= NULL" with no row.
            escrita = linha.preco.isNull()
                ? conexao.execute(QStringLiteral("update FABRICANTES set PRECO = ? where ID = ? and PRECO is null"),
                                  {novo, linha.id})
                : conexao.execute(QStringLiteral("update FABRICANTES set PRECO = ? where ID = ? and PRECO = ?"),
                                  {novo, linha.id, linha.preco});
        } catch (const DbError& recusa) {
            throw LinhaRecusada{ui::errorMessage(recusa)};
        }
        if (escrita.rowsAffected == 0)
            throw LinhaRecusada{QStringLiteral("o fabricante %1 foi alterado ou excluído por outro usuário durante o "
                                               "aumento")
                                    .arg(linha.id.toText())};
    }
    linhas.clear();  // a product listed twice in the group raises its rows once
}

} // namespace

void TdmCadastro::fAumentarPreco(const QString& vCodGrupo, Currency vPercAumen)
{
    DbConnection& conexao = connection();
    const DbConnection::KeepOpen umLogin(conexao);
    tSqlPesquisa().AbreCds(cdsAux, {QStringLiteral("select * from PRODUTO where COD_GRUPO = :COD_GRUPO"),
                                    {{QStringLiteral("COD_GRUPO"), vCodGrupo}}});

    QString motivo;
    QString produto;
    {
        ui::StatusWindow janela(QStringLiteral("Aguarde... "));
        janela.setMaximum(cdsAux.recordCount());
        QCoreApplication::processEvents();

        // One transaction for the whole group: a run stopped half way leaves
        // no price raised, so running it again raises nothing twice. The rows
        // are read in the same transaction they are written in.
        DbTransaction transacao(conexao);
        try {
            QHash<QString, std::vector<LinhaFabricante>> fabricantes = fabricantesDoGrupo(conexao, vCodGrupo);
            qint64 feitos = 0;
            ui::EventPump eventos;
            for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
                produto = cdsAux.text(QStringLiteral("CODIGO"));
                const auto linhas = fabricantes.find(trimBlanks(produto));
                if (linhas != fabricantes.end())
                    aumentaFabricantes(conexao, *linhas, vPercAumen);
                eventos.step();
                janela.setPosition(++feitos);
            }
            transacao.commit();
        } catch (const LinhaRecusada& recusa) {
            motivo = ui::withTechnicalDetail(QStringLiteral("o banco de dados recusou o novo preço."), recusa.motivo);
        } catch (const std::exception& falha) {
            motivo = ui::errorMessage(falha);
        }
    }

    if (!motivo.isEmpty()) {
        // Reading the group's rows fails before any product is reached.
        const QString onde = produto.isEmpty() ? QStringLiteral(";")
                                               : QStringLiteral(": parou no produto %1 e").arg(produto.trimmed());
        sharedMessages().error(
            QStringLiteral("O aumento de preços não foi gravado%1 nenhum preço do grupo foi alterado. Motivo: %2")
                .arg(onde, motivo));
        return;
    }
    sharedMessages().plain(QStringLiteral("Rotina Concluída com sucesso"));
}
