#include "registry/ImportaNotaAgrupada.h"

#include "business/Calculos.h"
#include "business/Currency.h"
#include "business/DmNota.h"
#include "business/DmRegras.h"
#include "business/GeraNumeros.h"
#include "business/GravaRegistros.h"
#include "business/LerConfig.h"
#include "business/LibraryValues.h"
#include "business/SharedMessages.h"
#include "connection/ConfigIni.h"
#include "data/DbConnection.h"
#include "registry/DmPesquisa.h"

#include <vector>

namespace {

struct PedidoMarcado
{
    QString nrPedido;
    DbValue nrInteg;
};

struct ItemAgrupado
{
    QString cfop;
    QString codPro;
    DbValue qtde;
    DbValue pcUnit;
    DbValue total;
};

// The orders' items added up per product. Product codes repeat across
// product types, so the product's position is read once per code and cannot
// multiply the item rows.
QString sqlAgrupado(int pedidos, bool semBonificacao, bool porFormulario)
{
    QString marcados = QStringLiteral(":PEDIDO_ZERO");
    for (int i = 0; i < pedidos; ++i)
        marcados += QStringLiteral(", :PEDIDO%1").arg(i);
    QString sql = QStringLiteral(
        "select p.CFOP, i.COD_PRO, sum(i.QTDE) as QTDE,"
        " cast(sum(i.PC_TOTAL) / nullif(sum(i.QTDE), 0) as numeric(18,4)) as PC_UNIT,"
        " cast(sum(i.QTDE) * cast(sum(i.PC_TOTAL) / nullif(sum(i.QTDE), 0) as numeric(18,4)) as numeric(18,4))"
        " as TOTAL"
        " from ITENS_PD i"
        " join PEDIDO p on p.NR_INTEG = i.NR_INTEG"
        " join (select CODIGO, min(SEQUENCIA) as SEQUENCIA from PRODUTO group by CODIGO) r on r.CODIGO = i.COD_PRO"
        " where p.DATA_EMI between :DATA_INI and :DATA_FIM and p.NR_PEDIDO in (%1)")
                      .arg(marcados);
    if (semBonificacao)
        sql += QStringLiteral(" and p.CFOP is distinct from :CFOP_BONIFICACAO");
    if (porFormulario)
        sql += QStringLiteral(" and p.FORMULARIO = :FORMULARIO");
    sql += QStringLiteral(" and i.QTDE <> 0 group by i.COD_PRO, r.SEQUENCIA, p.CFOP"
                          " order by r.SEQUENCIA, i.COD_PRO, p.CFOP");
    return sql;
}

// A search view read with another statement for a moment: its own statement
// is put back, and the view closed, when the import is done with it.
class VisaoEmprestada
{
public:
    VisaoEmprestada(CachedDataSet& visao, const QString& sql, const QString& parametro, const DbValue& valor)
        : m_visao(visao), m_sql(visao.commandText())
    {
        m_visao.close();
        m_visao.setCommandText(sql);
        m_visao.setParam(parametro, valor);
        m_visao.open();
    }
    ~VisaoEmprestada()
    {
        m_visao.close();
        m_visao.setCommandText(m_sql);
    }
    VisaoEmprestada(const VisaoEmprestada&) = delete;
    VisaoEmprestada& operator=(const VisaoEmprestada&) = delete;

    DbValue value(const char* campo) const { return m_visao.value(QString::fromLatin1(campo)); }
    QString text(const char* campo) const { return m_visao.text(QString::fromLatin1(campo)); }

private:
    CachedDataSet& m_visao;
    QString m_sql;
};

// The tax situation of the current company row of the search module, opening
// the company list at the current company when no screen has it open.
QString cstDaEmpresa()
{
    CachedDataSet& empresa = dmPesquisa->cdsPesqEmpresa;
    if (!empresa.active()) {
        empresa.open();
        empresa.locate({QStringLiteral("CODEMPRESA")}, {DbValue(gCodEmpresa)});
    }
    return empresa.isEmpty() ? QString() : empresa.text(QStringLiteral("CST"));
}

bool sim(const char* sessao, const char* chave)
{
    return fLerConfig(QString::fromLatin1(sessao), QString::fromLatin1(chave)) == QLatin1String("SIM");
}

// Saves with the standalone save routine; a refusal or an error is shown as
// the routine shows its errors, once.
bool grava(CachedDataSet& dataSet)
{
    QString erro;
    QString motivo;
    if (saveDataSet(dataSet, [&erro](const QString& texto) { erro = texto; }, &motivo))
        return true;
    sharedMessages().error(erro.isEmpty() ? QStringLiteral("Erro na função [fGravaRegistros]: ") + motivo : erro);
    return false;
}

void copia(CachedDataSet& destino, const char* campo, const DbValue& valor)
{
    destino.setValue(QString::fromLatin1(campo), valor);
}

} // namespace

void ImportarNotaAgrupada(const QDate& vDataIni, const QDate& vDataFim, const QString& vCodCli,
                          const QString& vFormulario, const QString& vTipoNota)
{
    TdmNota& nota = *dmNota;
    CachedDataSet& cabecalho = nota.cdsNotas;
    CachedDataSet& itens = nota.cdsItensNF;
    CachedDataSet& notasAux = dmRegras->cdsNotasAux;
    CachedDataSet& pedidos = nota.cdsPesqPedido;
    DbConnection& conexao = *cabecalho.connection();
    const DbConnection::KeepOpen umLogin(conexao);

    // Whatever happens the order list is shown whole again, and an invoice
    // left half made in memory or in an open transaction is dropped.
    bool compondo = false;
    struct Fim
    {
        CachedDataSet& pedidos;
        CachedDataSet& cabecalho;
        DbConnection& conexao;
        const bool& compondo;
        ~Fim()
        {
            pedidos.clearFilter();
            try {
                conexao.rollback();
            } catch (const std::exception&) {
                conexao.close();  // a lost connection undoes the work itself
            }
            if (compondo)
                cabecalho.close();  // drops what was composed in memory
        }
    } fim{pedidos, cabecalho, conexao, compondo};

    // One transaction from the first statement to the last: the invoice, the
    // marks and the links are stored together or not at all, and the lookups
    // on the way do not each pay for a commit of their own.
    conexao.startTransaction();

    // 1. The marked orders, in list order.
    pedidos.setFilter([](const RecordView& row) {
        return row.value(QStringLiteral("IMPORTA")).toText() == QLatin1String("S");
    });
    std::vector<PedidoMarcado> marcados;
    for (pedidos.first(); !pedidos.eof(); pedidos.next())
        marcados.push_back({pedidos.text(QStringLiteral("NR_PEDIDO")), pedidos.value(QStringLiteral("NR_INTEG"))});

    // 2. Their items added up per product.
    const bool semBonificacao = sim("VENDAS", "BONIFICACAO");
    const bool porFormulario = !vFormulario.isEmpty();
    CachedDataSet& aux = nota.cdsAux;
    aux.close();
    aux.setCommandText(sqlAgrupado(int(marcados.size()), semBonificacao, porFormulario));
    aux.setParam(QStringLiteral("DATA_INI"), vDataIni);
    aux.setParam(QStringLiteral("DATA_FIM"), vDataFim);
    aux.setParam(QStringLiteral("PEDIDO_ZERO"), QStringLiteral("0"));
    for (size_t i = 0; i < marcados.size(); ++i)
        aux.setParam(QStringLiteral("PEDIDO%1").arg(i), marcados[i].nrPedido);
    if (semBonificacao)
        aux.setParam(QStringLiteral("CFOP_BONIFICACAO"), QStringLiteral("5.949"));
    if (porFormulario)
        aux.setParam(QStringLiteral("FORMULARIO"), vFormulario);
    aux.open();
    std::vector<ItemAgrupado> agrupados;
    for (aux.first(); !aux.eof(); aux.next()) {
        agrupados.push_back({aux.text(QStringLiteral("CFOP")), aux.text(QStringLiteral("COD_PRO")),
                             aux.value(QStringLiteral("QTDE")), aux.value(QStringLiteral("PC_UNIT")),
                             aux.value(QStringLiteral("TOTAL"))});
    }
    aux.close();
    if (agrupados.empty()) {
        conexao.rollback();  // nothing was written; no transaction waits on the box
        sharedMessages().information(
            QStringLiteral("Os pedidos marcados não têm itens a faturar. Nenhuma nota foi gerada."));
        return;
    }

    // 3.-6. A new header with its defaults.
    QString cfopNota = agrupados.front().cfop;
    const QString tipoNota = vTipoNota.section(QLatin1Char('-'), 0, 0).trimmed();
    compondo = true;
    cabecalho.close();
    cabecalho.setParam(QStringLiteral("NR_INTEG"), QString());
    cabecalho.open();
    cabecalho.append();
    nota.DadosNota(tipoNota);
    itens.open();
    nota.cdsItensNf_Aux.open();
    const QString nrNota = cabecalho.text(QStringLiteral("NR_NOTA"));
    const DbValue nrInteg = cabecalho.value(QStringLiteral("NR_INTEG"));
    notasAux.close();
    notasAux.setParam(QStringLiteral("NR_NOTA"), nrNota);
    notasAux.open();
    for (const char* campo : {"TOT_DESC", "VLR_DESC", "VLR_TOT_NF", "VLR_TOT_PR", "VLR_TOT_SE"})
        copia(cabecalho, campo, Currency().toDbValue());

    // 7.-9. The customer and the operation.
    const VisaoEmprestada cliente(dmPesquisa->cdsPesqCadastro,
                                  QStringLiteral("select * from CADASTRO where CODCAD = :CODCAD"),
                                  QStringLiteral("CODCAD"), vCodCli);
    if (cfopNota.trimmed().isEmpty())
        cfopNota = cliente.text("CFOP");
    const VisaoEmprestada cfop(dmPesquisa->cdsPesqCFOP, QStringLiteral("select * from CFOP where CODIGO = :CODIGO"),
                               QStringLiteral("CODIGO"), cfopNota);
    for (const char* campo : {"CODCAD", "NOME", "FANTASIA", "ENDERECO", "BAIRRO", "CIDADE", "UF", "COD_IBGE", "CEP",
                              "ENDCOMPL", "TELEFONE", "CNPJ", "IE", "IM", "SUFRAMA", "COND_PGTO", "COD_TRANS",
                              "NUMERO"})
        copia(cabecalho, campo, cliente.value(campo));
    copia(cabecalho, "QTDE_PARC", cliente.value("NR_PARCELAS"));
    copia(cabecalho, "NOM_TRANS", cliente.value("NOME_TRANS"));
    copia(cabecalho, "STATUS", TdmNota::TipoDaNota(tipoNota));
    copia(cabecalho, "CFOP", cliente.value("CFOP"));
    copia(cabecalho, "NAT_OPER", cfop.value("DESCRICAO"));
    // 10.
    if (!gIdSerie.isEmpty())
        copia(cabecalho, "ID_SERIE", gIdSerie);

    // 11. One item per product; the item rules and the totals run as in any invoice.
    int postados = 0;
    for (const ItemAgrupado& agrupado : agrupados) {
        itens.append();
        const VisaoEmprestada produto(dmRegras->cdsPesqProduto, dmRegras->cdsPesqProduto.commandText(),
                                      QStringLiteral("CODIGO"), agrupado.codPro);
        copia(itens, "NR_ITENSNF", DbValue(fCriaNr_Itens_NF()));
        copia(itens, "NR_INTEG", nrInteg);
        copia(itens, "COD_PRO", agrupado.codPro);
        copia(itens, "PC_UNIT", agrupado.pcUnit);
        copia(itens, "QTDE", agrupado.qtde);
        copia(itens, "PC_TOTAL", agrupado.total);
        copia(itens, "BASE_PROD", agrupado.total);
        copia(itens, "UNID", produto.value("UNIDADE"));
        copia(itens, "DESCRICAO", produto.value("DESCRICAO"));
        copia(itens, "CLAS_FISC", produto.value("NCM"));
        copia(itens, "ORIGEM", produto.value("ORIGEM"));
        copia(itens, "TIPO_ITEM", produto.value("TIPO_PROD"));
        const Currency quantidade = Currency::fromDbValue(agrupado.qtde);
        copia(itens, "PESO_BRU",
              R4(ExactNumber(quantidade) * Currency::fromDbValue(produto.value("PESO_BRUTO"))).toDbValue());
        copia(itens, "PESO_LIQ",
              R4(ExactNumber(quantidade) * Currency::fromDbValue(produto.value("PESO_LIQ"))).toDbValue());
        copia(itens, "ITEM", DbValue(postados + 1));
        copia(itens, "VLR_DESC", Currency().toDbValue());
        copia(itens, "MOD_PIS", produto.value("MOD_PIS"));
        copia(itens, "MOD_COFIN", produto.value("MOD_COFINS"));
        copia(itens, "CODANP", produto.value("CODANP"));
        const QString cfopItem = cfopNota.isEmpty() ? produto.text("CFOP") : cfopNota;
        copia(itens, "CFOP", cfopItem);
        QString tributacao = produto.text("TRIB_ICMS");
        if (tributacao.trimmed().isEmpty())
            tributacao = fBuscaTRIBICMS(cfopItem).trimmed();
        if (tributacao.isEmpty())
            tributacao = cstDaEmpresa();
        copia(itens, "TRIB_ICMS", tributacao);
        itens.post();
        ++postados;
    }

    // 12.-13.
    cabecalho.edit();
    const QString empresa = fConfigINI(QStringLiteral("EMPRESA"), QStringLiteral("CODIGO")).trimmed();
    copia(cabecalho, "CODEMPRESA", empresa.isEmpty() ? DbValue() : DbValue(empresa));
    copia(cabecalho, "DATA_SAIDA", sim("SISTEMA", "MULTIEMPRESA") ? QDate::currentDate().addDays(1) : vDataFim);
    copia(cabecalho, "OBS",
          QStringLiteral(" LOJA: ") + cabecalho.text(QStringLiteral("FANTASIA")) + QStringLiteral(" ")
              + QStringLiteral(" Nr.Pedido: ") + cabecalho.text(QStringLiteral("NR_PEDIDO"))
              + QStringLiteral(" Pedido Cliente: ") + gPedidoCliente);

    // 14.-16. The invoice, the marks and the links: all stored or none.
    if (!grava(cabecalho))
        return;
    for (const PedidoMarcado& pedido : marcados) {
        nota.InsereDadosNFPedido(nrNota, pedido.nrPedido, QDate::currentDate(), Currency());
        notasAux.append();
        copia(notasAux, "NR_NOTA", nrNota);
        copia(notasAux, "NR_PEDIDO", pedido.nrPedido);
        copia(notasAux, "NR_INTEG", pedido.nrInteg);
        notasAux.post();
    }
    if (!grava(notasAux))
        return;
    conexao.commit();
    compondo = false;

    pedidos.clearFilter();
    nota.cdsPesqNotas.close();
    nota.cdsPesqNotas.open();
}
