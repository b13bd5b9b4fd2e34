#include "registry/AumentoPreco.h"
#include "registry/DmCadastro.h"
#include "registry/DmPesquisa.h"
#include "registry/SqlPesquisa.h"

#include "business/Cadastro.h"
#include "business/GravaRegistros.h"
#include "business/SharedMessages.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "ui/ErrorHandler.h"
#include "ui/StatusWindow.h"
#include "ui/TechnicalDetail.h"

#include <QCoreApplication>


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

// Raises the price of every manufacturer row of one product, each stored
// through the shared save into the caller's transaction.
void aumentaFabricantes(TdmCadastro& cadastro, CachedDataSet& fabricantes, const QString& produto,
                        Currency percentual)
{
    fabricantes.close();
    fabricantes.setParam(QStringLiteral("cod_pro"), produto);
    fabricantes.setParam(QStringLiteral("cod_pro_reserva"), produto);
    fabricantes.open();
    for (fabricantes.first(); !fabricantes.eof(); fabricantes.next()) {
        TCadastro().pAbrirCadastro(cadastro.cdsFabricante, QStringLiteral("E"),
                                   fabricantes.text(QStringLiteral("ID")), QStringLiteral("I"));
        const Currency preco = Currency::fromDbValue(cadastro.cdsFabricante.value(QStringLiteral("PRECO")));
        cadastro.cdsFabricante.setValue(QStringLiteral("PRECO"),
                                        precoDuasCasas(precoAumentado(preco, percentual)).toDbValue());
        QString erro;
        QString motivo;
        if (saveDataSet(cadastro.cdsFabricante, [&erro](const QString& texto) { erro = texto; }, &motivo))
            continue;
        if (!erro.isEmpty())
            throw DbError(motivo);  // not a refusal: the database could not be reached
        throw LinhaRecusada{motivo};
    }
}

} // namespace

void TdmCadastro::fAumentarPreco(const QString& vCodGrupo, Currency vPercAumen)
{
    if (!dmPesquisa)
        throw DbError(QStringLiteral("O módulo de pesquisa não foi criado."));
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
        // no price raised, so running it again raises nothing twice.
        CachedDataSet& fabricantes = dmPesquisa->cdsPesqFabricante;
        conexao.startTransaction();
        try {
            qint64 feitos = 0;
            for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
                produto = cdsAux.text(QStringLiteral("CODIGO"));
                aumentaFabricantes(*this, fabricantes, produto, vPercAumen);
                QCoreApplication::processEvents();
                janela.setPosition(++feitos);
            }
            conexao.commit();
        } catch (const LinhaRecusada& recusa) {
            motivo = ui::withTechnicalDetail(QStringLiteral("o banco de dados recusou o novo preço."), recusa.motivo);
        } catch (const std::exception& falha) {
            motivo = ui::errorMessage(falha);
        }
        if (conexao.inTransaction()) {
            try {
                conexao.rollback();
            } catch (const std::exception&) {
                conexao.close();  // a lost connection undoes the work itself
            }
            cdsFabricante.close();
            fabricantes.close();
        }
    }

    if (!motivo.isEmpty()) {
        sharedMessages().error(QStringLiteral("O aumento de preços não foi gravado: parou no produto %1 e nenhum "
                                              "preço do grupo foi alterado. Motivo: %2")
                                   .arg(produto.trimmed(), motivo));
        return;
    }
    sharedMessages().plain(QStringLiteral("Rotina Concluída com sucesso"));
}
