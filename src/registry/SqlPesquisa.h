#pragma once

#include "data/DbValue.h"
#include "registry/TextoPesquisado.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class CachedDataSet;
class SqlDialect;

namespace ui {
class StatusWindow;
}

// A statement and the values of its named parameters (":codcad"): what the
// user typed always travels here, never inside the statement's text.
struct SqlComParametros
{
    QString sql;
    std::vector<std::pair<QString, DbValue>> parametros;
};

// The statements of the search and report screens, kept in one place. Those
// marked "stored" also keep the statement they return in gSql. Statements
// that end in " WHERE " expect the caller to append its condition.
class tSqlPesquisa
{
public:
    // Statements for the main connection.
    tSqlPesquisa() = default;
    // Statements for a connection of this dialect.
    explicit tSqlPesquisa(const SqlDialect& dialeto) : m_dialeto(&dialeto) {}

    QString gSql;
    QString gMsg;

    // --- fixed statements --------------------------------------------------
    SqlComParametros SqlAtualizaLoteProduto() const;
    SqlComParametros SqlBoleto() const;
    SqlComParametros SqlCadRota() const;
    SqlComParametros SqlCadVeiculo() const;
    SqlComParametros SqlCaixa();  // stored
    SqlComParametros SqlCentroDeCusto() const;
    SqlComParametros SqlFichaProducao() const;
    SqlComParametros SqlGerarMDF() const;
    SqlComParametros SqlGrupoProduto() const;
    SqlComParametros SqlGrupoServico() const;
    SqlComParametros SqlImportaPdNota() const;
    SqlComParametros SqlImpressaoRomaneio() const;
    SqlComParametros SqlLanItensPD();  // stored
    SqlComParametros SqlListaServicos() const;
    SqlComParametros SqlPagar() const;  // open condition
    SqlComParametros SqlParametros() const;
    SqlComParametros SqlPedididoCompra() const;
    SqlComParametros SqlPedidoLote() const;
    SqlComParametros SqlPedidoVD() const;
    SqlComParametros SqlPesqBairro() const;
    SqlComParametros SqlPesqCadastro() const;
    SqlComParametros SqlPesqCidades() const;
    SqlComParametros SqlPesqCompras() const;         // open condition
    SqlComParametros SqlPesqContasReceber() const;   // open condition
    SqlComParametros SqlPesqContatos() const;
    SqlComParametros SqlPesqEmbalagens() const;
    SqlComParametros SqlPesqEntrega() const;
    SqlComParametros SqlPesqMatPrima() const;
    SqlComParametros SqlPesqProduto() const;
    SqlComParametros SqlPesqMDF();  // stored
    SqlComParametros SqlPrecoProdCli() const;
    SqlComParametros SqlTabelaPreco() const;

    // --- built statements ----------------------------------------------------
    SqlComParametros CarregaSqlEmpresa(int vCodEmp) const;
    SqlComParametros SqlCentralDoc(int vCodCad) const;
    SqlComParametros SqlContrDespesas(int vCodCad);  // stored
    SqlComParametros SqlTabContrato(int vCodCad);    // stored
    SqlComParametros SqlPesqEstoque(const QString& vCodPro, const QDate& vDataIni, const QDate& vDataFim);  // stored
    SqlComParametros SqlPesqMarcas(const QString& vCod, const QString& vMarca);  // stored
    // vNome adds no condition: the screens that call it filter by code only.
    SqlComParametros SqlPesqSegmento(const QString& vCodSegmento, const QString& vNome);  // stored
    SqlComParametros SQlPesqPedidoOS(const QString& vNome, const QString& vNumPed, const QString& vCodCLi,
                                     const QDate& vDataIni, const QDate& vDataFim);  // stored
    SqlComParametros SQLPesqPedidoParam(const QString& vParam, const QDate& vDataIni, const QDate& vDataFim);  // stored
    SqlComParametros SqlRelBoleto(const QString& vPerIni, const QString& vPerFim);  // stored
    SqlComParametros SqlRelPedido(const QString& vNrInteg);                         // stored
    SqlComParametros fBuscaProdutoTabela(int vTabela) const;

    // --- support -------------------------------------------------------------
    // Runs the statement into the list and sets gMsg to its row count. A failing
    // statement throws DbError and leaves gMsg as it was.
    void AbreCds(CachedDataSet& vCds, const SqlComParametros& vSQl);
    // Executes a statement that returns no rows on the list's connection. A
    // failure is not shown to the user, but is answered (false) and kept in
    // gErroExecucao until the next call, so a lost write leaves a trace.
    bool ExecutaCds(CachedDataSet& vCds, const SqlComParametros& vSQl);
    QString gErroExecucao;
    // Shows the wait window with "Aguarde..." for as long as the answer lives;
    // its gauge takes the progress.
    static std::unique_ptr<ui::StatusWindow> gBarraProgresso();

private:
    SqlComParametros stored(SqlComParametros statement);
    // The pattern of a typed text for LIKE is the one thing here each engine
    // spells its own way.
    DbValue padrao(const QString& digitado, Trecho trecho) const;

    const SqlDialect* m_dialeto = nullptr;
};
