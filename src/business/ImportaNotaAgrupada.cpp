#include "business/ImportaNotaAgrupada.h"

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
#include "data/DbTransaction.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"

#include <QHash>

#include <optional>
#include <vector>

namespace {

const QString kCfopBonificacao = QStringLiteral("5.949");

struct PedidoMarcado
{
    QString nrPedido;
    DbValue nrInteg;
};

// A marked order that contributes nothing, and why.
struct PedidoDeixado
{
    QString nrPedido;
    QString motivo;
};

struct Selecao
{
    std::vector<PedidoMarcado> faturados;  // marked as invoiced and linked, in list order
    std::vector<DbValue> comItens;         // those whose items are invoiced
    std::vector<PedidoDeixado> deixados;
};

struct ItemAgrupado
{
    QString cfop;
    QString codPro;
    Currency qtde;
    Currency total;
};

QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString valor(Currency v)
{
    return formatNumber(QStringLiteral(",0.00##"), v.toString(), u',', u'.');
}

bool sim(const char* sessao, const char* chave)
{
    return fLerConfig(QString::fromLatin1(sessao), QString::fromLatin1(chave)) == QLatin1String("SIM");
}

// "?, ?, ...": the parameter marks of an IN list of n values.
QString marcas(size_t n)
{
    QString lista;
    for (size_t i = 0; i < n; ++i)
        lista += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return lista;
}

// Decides, from each marked order as stored now, whether the import invoices
// it: an order of another customer, issued outside the dates or of another
// form is left out; a bonus order is invoiced without its items.
Selecao selecionaPedidos(DbConnection& conexao, const std::vector<PedidoMarcado>& marcados, const QDate& dataIni,
                         const QDate& dataFim, qint64 cliente, const QString& formulario, bool semBonificacao)
{
    Selecao selecao;
    if (marcados.empty())
        return selecao;
    std::vector<DbValue> chaves;
    for (const PedidoMarcado& p : marcados)
        chaves.push_back(p.nrInteg);
    const DbResult lidos = conexao.execute(
        QStringLiteral("select NR_INTEG, COD_CLI, DATA_EMI, FORMULARIO, CFOP from PEDIDO where NR_INTEG in (%1)")
            .arg(marcas(chaves.size())),
        chaves);
    QHash<QString, size_t> linhaDe;
    for (size_t linha = 0; linha < lidos.rows.size(); ++linha)
        linhaDe.insert(lidos.value(linha, QStringLiteral("NR_INTEG")).toText().trimmed(), linha);
    for (const PedidoMarcado& pedido : marcados) {
        const auto deixa = [&](const QString& motivo) { selecao.deixados.push_back({pedido.nrPedido, motivo}); };
        const auto achada = linhaDe.constFind(pedido.nrInteg.toText().trimmed());
        if (achada == linhaDe.cend()) {
            deixa(QStringLiteral("não existe mais"));
            continue;
        }
        const size_t linha = *achada;
        const DbValue codCli = lidos.value(linha, QStringLiteral("COD_CLI"));
        const QDate emissao = lidos.value(linha, QStringLiteral("DATA_EMI")).toDate();
        const QString form = lidos.value(linha, QStringLiteral("FORMULARIO")).toText().trimmed();
        if (codCli.isNull() || codCli.toInt() != cliente) {
            deixa(codCli.isNull() ? QStringLiteral("não tem cliente")
                                  : QStringLiteral("é do cliente %1, não do cliente %2").arg(codCli.toInt()).arg(cliente));
        } else if (!emissao.isValid() || emissao < dataIni || emissao > dataFim) {
            deixa(emissao.isValid() ? QStringLiteral("emitido em %1, fora do período de %2 a %3")
                                          .arg(data(emissao), data(dataIni), data(dataFim))
                                    : QStringLiteral("não tem data de emissão"));
        } else if (!formulario.isEmpty() && form != formulario.trimmed()) {
            deixa(form.isEmpty() ? QStringLiteral("não tem formulário; a importação é do formulário %1").arg(formulario)
                                 : QStringLiteral("é do formulário %1; a importação é do formulário %2")
                                       .arg(form, formulario));
        } else {
            selecao.faturados.push_back(pedido);
            if (!(semBonificacao && lidos.value(linha, QStringLiteral("CFOP")).toText().trimmed() == kCfopBonificacao))
                selecao.comItens.push_back(pedido.nrInteg);
        }
    }
    return selecao;
}

// The items of the invoiced orders added up per product and operation. Only
// the orders the user marked take part, an order numbered "0" among them:
// every one is then marked invoiced and linked, so none reaches a second
// invoice. Product codes repeat across product types, so the product's
// position is read once per code and cannot multiply the item rows.
std::vector<ItemAgrupado> agrupaItens(CachedDataSet& aux, const Selecao& selecao)
{
    if (selecao.comItens.empty())
        return {};
    QString lista;
    for (size_t i = 0; i < selecao.comItens.size(); ++i)
        lista += QStringLiteral("%1:PEDIDO%2").arg(i == 0 ? QString() : QStringLiteral(", ")).arg(i);
    aux.close();
    aux.setCommandText(QStringLiteral(
        "select p.CFOP, i.COD_PRO, sum(i.QTDE) as QTDE, sum(i.PC_TOTAL) as TOTAL"
        " from ITENS_PD i"
        " join PEDIDO p on p.NR_INTEG = i.NR_INTEG"
        " join (select CODIGO, min(SEQUENCIA) as SEQUENCIA from PRODUTO group by CODIGO) r on r.CODIGO = i.COD_PRO"
        " where p.NR_INTEG in (%1) and i.QTDE <> 0"
        " group by i.COD_PRO, r.SEQUENCIA, p.CFOP"
        " order by r.SEQUENCIA, i.COD_PRO, p.CFOP")
                           .arg(lista));
    for (size_t i = 0; i < selecao.comItens.size(); ++i)
        aux.setParam(QStringLiteral("PEDIDO%1").arg(i), selecao.comItens[i]);
    aux.open();
    std::vector<ItemAgrupado> agrupados;
    for (aux.first(); !aux.eof(); aux.next()) {
        agrupados.push_back({aux.text(QStringLiteral("CFOP")), aux.text(QStringLiteral("COD_PRO")),
                             Currency::fromDbValue(aux.value(QStringLiteral("QTDE"))),
                             Currency::fromDbValue(aux.value(QStringLiteral("TOTAL")))});
    }
    aux.close();
    return agrupados;
}

// Why the marked orders gave no invoice item, one line per order left out.
QString motivosDeixados(const std::vector<PedidoDeixado>& deixados)
{
    QString texto;
    for (const PedidoDeixado& d : deixados)
        texto += QStringLiteral("\nPedido %1: %2.").arg(d.nrPedido.trimmed(), d.motivo);
    return texto;
}

// Marks each order as invoiced only while it is still not invoiced, inside
// the import's transaction; answers the orders another workstation invoiced
// (or changed at the same moment), each with what it now says, empty when all
// were marked. The engine's words for a conflict follow the list.
QString marcaPedidos(TdmNota& nota, DbConnection& conexao, const std::vector<PedidoMarcado>& pedidos,
                     const QString& nrNota)
{
    QStringList recusados;
    QString conflito;
    for (const PedidoMarcado& pedido : pedidos) {
        bool marcado = false;
        try {
            marcado = nota.MarcaPedidoSemNota(nrNota, pedido.nrInteg, QDate::currentDate());
        } catch (const DbError& error) {
            if (error.kind() != DbError::Kind::Conflict)
                throw;
            if (conflito.isEmpty())
                conflito = error.message();
        }
        if (marcado)
            continue;
        const DbResult agora =
            conexao.execute(QStringLiteral("select NR_NOTA from PEDIDO where NR_INTEG = ?"), {pedido.nrInteg});
        const QString notaAtual = agora.rows.empty() ? QString() : agora.rows[0][0].toText().trimmed();
        recusados << (notaAtual.isEmpty() ? QStringLiteral("Pedido %1: alterado ou excluído por outro terminal.")
                                          : QStringLiteral("Pedido %1: já está na nota %2."))
                         .arg(pedido.nrPedido.trimmed(), notaAtual);
    }
    if (recusados.isEmpty())
        return {};
    QString texto = QStringLiteral("Nenhuma nota foi gerada: os pedidos a seguir já foram faturados, talvez por outro "
                                   "terminal. Atualize a lista de pedidos e importe de novo.\n")
                    + recusados.join(QLatin1Char('\n'));
    if (!conflito.isEmpty())
        texto += QLatin1Char('\n') + conflito;
    return texto;
}

// The tax situation of the company the library works for.
QString cstDaEmpresa(DbConnection& conexao)
{
    const DbResult empresa =
        conexao.execute(QStringLiteral("select CST from EMPRESA where CODEMPRESA = ?"), {DbValue(gCodEmpresa)});
    return empresa.rows.empty() ? QString() : empresa.rows[0][0].toText();
}

// One row of a table by its key, every column; no row reads as all NULL.
class Registro
{
public:
    Registro(DbConnection& conexao, const QString& sql, const DbValue& chave) : m_lido(conexao.execute(sql, {chave})) {}
    DbValue value(const char* campo) const
    {
        return m_lido.rows.empty() ? DbValue() : m_lido.value(0, QString::fromLatin1(campo));
    }
    QString text(const char* campo) const { return value(campo).toText(); }

private:
    DbResult m_lido;
};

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

// Why no invoice is made: said as a warning, or as information when there
// was just nothing to invoice.
struct Desistencia
{
    QString texto;
    bool aviso;
};

// 1. The marked orders, in list order (the list stays filtered to them).
std::vector<PedidoMarcado> pedidosMarcados(CachedDataSet& pedidos)
{
    pedidos.setFilter([](const RecordView& row) {
        return row.value(QStringLiteral("IMPORTA")).toText() == QLatin1String("S");
    });
    std::vector<PedidoMarcado> marcados;
    for (pedidos.first(); !pedidos.eof(); pedidos.next())
        marcados.push_back({pedidos.text(QStringLiteral("NR_PEDIDO")), pedidos.value(QStringLiteral("NR_INTEG"))});
    return marcados;
}

// 2. What is left to invoice of the items added up per product. A product
// whose lines cancel out gives no item; one whose quantities cancel out but
// not its values cannot be invoiced at all.
std::optional<Desistencia> itensAFaturar(std::vector<ItemAgrupado>& agrupados, const Selecao& selecao)
{
    for (const ItemAgrupado& a : agrupados) {
        if (a.qtde.isZero() && !a.total.isZero()) {
            return Desistencia{QStringLiteral("Nenhuma nota foi gerada: as linhas do produto %1 nos pedidos marcados "
                                              "somam quantidade zero e valor %2. Corrija os pedidos e importe de "
                                              "novo.")
                                   .arg(a.codPro.trimmed(), valor(a.total)),
                               true};
        }
    }
    std::erase_if(agrupados, [](const ItemAgrupado& a) { return a.qtde.isZero(); });
    if (agrupados.empty()) {
        return Desistencia{QStringLiteral("Os pedidos marcados não têm itens a faturar. Nenhuma nota foi gerada.") +
                               motivosDeixados(selecao.deixados),
                           false};
    }
    return std::nullopt;
}

// 3.-5. A new header with its defaults, and the item lists opened for it.
void novoCabecalho(TdmNota& nota, const QString& tipoNota)
{
    CachedDataSet& cabecalho = nota.cdsNotas;
    cabecalho.close();
    cabecalho.setParam(QStringLiteral("NR_INTEG"), QString());
    cabecalho.open();
    cabecalho.append();
    nota.DadosNota(tipoNota);
    nota.cdsItensNF.open();
    nota.cdsItensNf_Aux.open();
}

// 7.-10. The customer and the operation on the header; gives the operation
// (CFOP) the items take, the first item's or else the customer's.
QString copiaCliente(CachedDataSet& cabecalho, DbConnection& conexao, qint64 cliente, QString cfopNota,
                     const QString& tipoNota)
{
    const Registro clienteLido(conexao, QStringLiteral("select * from CADASTRO where CODCAD = ?"), DbValue(cliente));
    if (cfopNota.trimmed().isEmpty())
        cfopNota = clienteLido.text("CFOP");
    const Registro cfop(conexao, QStringLiteral("select * from CFOP where CODIGO = ?"), DbValue(cfopNota));
    for (const char* campo : {"CODCAD", "NOME", "FANTASIA", "ENDERECO", "BAIRRO", "CIDADE", "UF", "COD_IBGE", "CEP",
                              "ENDCOMPL", "TELEFONE", "CNPJ", "IE", "IM", "SUFRAMA", "COND_PGTO", "COD_TRANS",
                              "NUMERO"})
        copia(cabecalho, campo, clienteLido.value(campo));
    copia(cabecalho, "QTDE_PARC", clienteLido.value("NR_PARCELAS"));
    copia(cabecalho, "NOM_TRANS", clienteLido.value("NOME_TRANS"));
    copia(cabecalho, "STATUS", TdmNota::TipoDaNota(tipoNota));
    copia(cabecalho, "CFOP", clienteLido.value("CFOP"));
    copia(cabecalho, "NAT_OPER", cfop.value("DESCRICAO"));
    // 10.
    if (!gIdSerie.isEmpty())
        copia(cabecalho, "ID_SERIE", gIdSerie);
    return cfopNota;
}

// 11. One item per product; the item rules and the totals run as in any
// invoice. The unit price is derived from the group's total, and the total
// stays the exact sum of the lines it adds up.
class LancaItens
{
public:
    LancaItens(TdmNota& nota, DbConnection& conexao, QString cfopNota, DbValue nrInteg)
        : m_nota(nota), m_conexao(conexao), m_cfopNota(std::move(cfopNota)), m_nrInteg(std::move(nrInteg))
    {
    }

    void lanca(const ItemAgrupado& agrupado)
    {
        CachedDataSet& itens = m_nota.cdsItensNF;
        itens.append();
        CachedDataSet& produto = dmRegras->cdsPesqProduto;
        produto.close();
        produto.setParam(QStringLiteral("CODIGO"), agrupado.codPro);
        produto.open();
        const auto doProduto = [&produto](const char* campo) { return produto.value(QString::fromLatin1(campo)); };
        copia(itens, "NR_ITENSNF", DbValue(fCriaNr_Itens_NF()));
        copia(itens, "NR_INTEG", m_nrInteg);
        copia(itens, "COD_PRO", agrupado.codPro);
        copia(itens, "PC_UNIT", R4(ExactNumber(agrupado.total) / agrupado.qtde).toDbValue());
        copia(itens, "QTDE", agrupado.qtde.toDbValue());
        copia(itens, "PC_TOTAL", agrupado.total.toDbValue());
        copia(itens, "BASE_PROD", agrupado.total.toDbValue());
        copia(itens, "UNID", doProduto("UNIDADE"));
        copia(itens, "DESCRICAO", doProduto("DESCRICAO"));
        copia(itens, "CLAS_FISC", doProduto("NCM"));
        copia(itens, "ORIGEM", doProduto("ORIGEM"));
        copia(itens, "TIPO_ITEM", doProduto("TIPO_PROD"));
        copia(itens, "PESO_BRU", R4(ExactNumber(agrupado.qtde) * Currency::fromDbValue(doProduto("PESO_BRUTO"))).toDbValue());
        copia(itens, "PESO_LIQ", R4(ExactNumber(agrupado.qtde) * Currency::fromDbValue(doProduto("PESO_LIQ"))).toDbValue());
        copia(itens, "ITEM", DbValue(m_postados + 1));
        copia(itens, "VLR_DESC", Currency().toDbValue());
        // The discount's rule recomputed the total as quantity times the
        // rounded unit price, which can miss the lines' sum by cents.
        m_nota.DefineTotalItem(agrupado.total);
        copia(itens, "MOD_PIS", doProduto("MOD_PIS"));
        copia(itens, "MOD_COFIN", doProduto("MOD_COFINS"));
        copia(itens, "CODANP", doProduto("CODANP"));
        const QString cfopItem = m_cfopNota.isEmpty() ? produto.text(QStringLiteral("CFOP")) : m_cfopNota;
        copia(itens, "CFOP", cfopItem);
        copia(itens, "TRIB_ICMS", tributacao(produto.text(QStringLiteral("TRIB_ICMS")), cfopItem));
        produto.close();
        itens.post();
        ++m_postados;
    }

private:
    // The product's own, else the operation's, else the company's (read once,
    // when an item first needs it).
    QString tributacao(QString doProduto, const QString& cfopItem)
    {
        if (doProduto.trimmed().isEmpty())
            doProduto = fBuscaTRIBICMS(cfopItem).trimmed();
        if (!doProduto.isEmpty())
            return doProduto;
        if (!m_cstEmpresa)
            m_cstEmpresa = cstDaEmpresa(m_conexao);
        return *m_cstEmpresa;
    }

    TdmNota& m_nota;
    DbConnection& m_conexao;
    QString m_cfopNota;
    DbValue m_nrInteg;
    int m_postados = 0;
    std::optional<QString> m_cstEmpresa;
};

// 12.-13. The company, the exit date and the observation.
void completaCabecalho(CachedDataSet& cabecalho, const QDate& vDataFim)
{
    cabecalho.edit();
    const QString empresa = fConfigINI(QStringLiteral("EMPRESA"), QStringLiteral("CODIGO")).trimmed();
    copia(cabecalho, "CODEMPRESA", empresa.isEmpty() ? DbValue() : DbValue(empresa));
    copia(cabecalho, "DATA_SAIDA", sim("SISTEMA", "MULTIEMPRESA") ? QDate::currentDate().addDays(1) : vDataFim);
    copia(cabecalho, "OBS",
          QStringLiteral(" LOJA: ") + cabecalho.text(QStringLiteral("FANTASIA")) + QStringLiteral(" ")
              + QStringLiteral(" Nr.Pedido: ") + cabecalho.text(QStringLiteral("NR_PEDIDO"))
              + QStringLiteral(" Pedido Cliente: ") + gPedidoCliente);
}

// 14.-16. The invoice and its links to the orders it takes: false when the
// database refused either (the refusal was already shown).
bool gravaNotaEVinculos(CachedDataSet& cabecalho, CachedDataSet& notasAux,
                        const std::vector<PedidoMarcado>& faturados, const QString& nrNota)
{
    if (!grava(cabecalho))
        return false;
    for (const PedidoMarcado& pedido : faturados) {
        notasAux.append();
        copia(notasAux, "NR_NOTA", nrNota);
        copia(notasAux, "NR_PEDIDO", pedido.nrPedido);
        copia(notasAux, "NR_INTEG", pedido.nrInteg);
        notasAux.post();
    }
    return grava(notasAux);
}

} // namespace

void ImportarNotaAgrupada(const QDate& vDataIni, const QDate& vDataFim, const QString& vCodCli,
                          const QString& vFormulario, const QString& vTipoNota)
{
    TdmNota& nota = *dmNota;
    CachedDataSet& cabecalho = nota.cdsNotas;
    CachedDataSet& notasAux = dmRegras->cdsNotasAux;
    CachedDataSet& pedidos = nota.cdsPesqPedido;
    DbConnection& conexao = *cabecalho.connection();
    const DbConnection::KeepOpen umLogin(conexao);

    // Whatever happens the order list is shown whole again, and an invoice
    // left half made in memory is dropped (one left in the open transaction
    // goes with its rollback).
    bool compondo = false;
    struct Fim
    {
        CachedDataSet& pedidos;
        CachedDataSet& cabecalho;
        const bool& compondo;
        ~Fim()
        {
            pedidos.clearFilter();
            if (compondo)
                cabecalho.close();  // drops what was composed in memory
        }
    } fim{pedidos, cabecalho, compondo};

    bool numero = false;
    const qint64 cliente = vCodCli.trimmed().toLongLong(&numero);
    if (!numero)
        throw DbError(QStringLiteral("O código do cliente \"%1\" não é um número.").arg(vCodCli));

    // One transaction from the first statement to the last: the invoice, the
    // marks and the links are stored together or not at all, and the lookups
    // on the way do not each pay for a commit of their own.
    DbTransaction transacao(conexao);
    // Nothing was written, and no transaction waits on the box.
    const auto desiste = [&transacao](const Desistencia& d) {
        transacao.rollback();
        if (d.aviso)
            sharedMessages().warning(d.texto);
        else
            sharedMessages().information(d.texto);
    };

    // 1.-2.
    const bool semBonificacao = sim("VENDAS", "BONIFICACAO");
    const Selecao selecao =
        selecionaPedidos(conexao, pedidosMarcados(pedidos), vDataIni, vDataFim, cliente, vFormulario, semBonificacao);
    std::vector<ItemAgrupado> agrupados = agrupaItens(nota.cdsAux, selecao);
    if (const std::optional<Desistencia> nada = itensAFaturar(agrupados, selecao)) {
        desiste(*nada);
        return;
    }

    // 3.-6. The orders the new header invoices are marked at once: an order
    // another workstation is invoicing waits for it here.
    const QString tipoNota = vTipoNota.section(QLatin1Char('-'), 0, 0).trimmed();
    compondo = true;
    novoCabecalho(nota, tipoNota);
    const QString nrNota = cabecalho.text(QStringLiteral("NR_NOTA"));
    const DbValue nrInteg = cabecalho.value(QStringLiteral("NR_INTEG"));
    if (const QString recusa = marcaPedidos(nota, conexao, selecao.faturados, nrNota); !recusa.isEmpty()) {
        desiste({recusa, true});
        return;
    }
    notasAux.close();
    notasAux.setParam(QStringLiteral("NR_NOTA"), nrNota);
    notasAux.open();
    for (const char* campo : {"TOT_DESC", "VLR_DESC", "VLR_TOT_NF", "VLR_TOT_PR", "VLR_TOT_SE"})
        copia(cabecalho, campo, Currency().toDbValue());

    // 7.-13.
    const QString cfopNota = copiaCliente(cabecalho, conexao, cliente, agrupados.front().cfop, tipoNota);
    LancaItens lancamento(nota, conexao, cfopNota, nrInteg);
    for (const ItemAgrupado& agrupado : agrupados)
        lancamento.lanca(agrupado);
    completaCabecalho(cabecalho, vDataFim);

    // 14.-16. All stored, with the marks made above, or none.
    if (!gravaNotaEVinculos(cabecalho, notasAux, selecao.faturados, nrNota))
        return;
    transacao.commit();
    compondo = false;

    pedidos.clearFilter();
    nota.cdsPesqNotas.close();
    nota.cdsPesqNotas.open();
    if (!selecao.deixados.empty())
        sharedMessages().information(
            QStringLiteral("A nota %1 foi gerada sem os pedidos a seguir, que continuam sem nota:").arg(nrNota)
            + motivosDeixados(selecao.deixados));
}
