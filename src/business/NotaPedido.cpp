// The parts of the invoice module that turn orders into invoices: the order
// and invoice lists, the defaults of a new header, the marking of an order
// and the two checks made around an import.
#include "business/DmNota.h"

#include "business/DmRegras.h"
#include "business/GeraNumeros.h"
#include "business/LerConfig.h"
#include "business/SharedMessages.h"
#include "data/DbConnection.h"
#include "data/DbError.h"

// Sets up the order and invoice lists; their parameters, such as COD_CLI and the dates, have to be
// set before opening.
void TdmNota::instalaPedidos()
{
    cdsPesqPedido.setCommandText(QStringLiteral(
        "select p.NR_INTEG, p.STATUS, p.NR_PEDIDO, p.NR_NOTA, p.COD_CLI, p.NOM_CLI, p.CNPJ_CLI, p.ENDE_CLI,"
        " p.BAIRRO_CLI, p.NUMERO_CLI, p.CID_CLI, p.CEP_CLI, p.UF_CLI, p.IE_CLI, p.FONE_CLI, p.CEL_CLI, p.FAX_CLI,"
        " p.COD_VEND, p.NOME_VEND, p.DATA_EMI, p.DT_ENTREG, p.VLR_TOT_PR, p.VLR_TOT_NF, p.VLR_TOT_SE, p.VLR_CUSTO,"
        " p.VR_CUSTOAD, p.VLR_TOTAL, p.PERC_DESC, p.VLR_DESC, p.PERC_COMI, p.VLR_COMI, p.DOC, p.DATA_BX, p.VLR_REC,"
        " p.VLR_TROCO, p.COD_PGTO, p.DT_NOTA, p.CODCCUSTO, p.STATUS_RC, p.ENTREGA, c.FANTASIA, c.SEQU_ROTA,"
        " p.CFOP, p.TIPO_NF, cast('N' as char(1)) as IMPORTA"
        " from PEDIDO p left join CADASTRO c on c.CODCAD = p.COD_CLI"
        " where p.COD_CLI = :COD_CLI and p.DATA_EMI between :DATA_INI and :DATA_FIM"
        " order by p.DATA_EMI, p.NR_PEDIDO"));
    // The query joins CADASTRO, so the table for updates is named. FANTASIA and SEQU_ROTA come
    // from that join and IMPORTA is a constant "N" of the query, hence display only.
    cdsPesqPedido.setUpdateTable(QStringLiteral("PEDIDO"));
    for (const char* campo : {"FANTASIA", "SEQU_ROTA", "IMPORTA"})
        cdsPesqPedido.setDisplayOnly(QString::fromLatin1(campo));

    cdsPesqNotas.setCommandText(QStringLiteral(
        "select NR_INTEG, STATUS, NR_NOTA, NR_PEDIDO, E_S, DATA_EMI, DATA_SAIDA, NOME, FANTASIA, ENDERECO, NUMERO,"
        " BAIRRO, CIDADE, UF, CEP, TELEFONE, CNPJ, CODCAD, VLR_TOT_NF, NF_IMP, ENV_EMAIL, COD_VEND, NOM_VEND,"
        " PERC_COMI, VLR_COMI, arquivoNf, codempresa, tipo_nf, cfop, INTEGRADO, PROTOCOLO"
        " from NOTAS where DATA_EMI between :DATA_INI and :DATA_FIM order by DATA_EMI, NR_NOTA"));

    for (CachedDataSet* dataSet : {&cdsAux, &cdsPesqPedido, &cdsPesqNotas})
        own(*dataSet);
}

// Looks at the text before the first "-", without outer blanks: "NF - Venda" gives NF. Anything
// else, including empty text or a lower-case "nf", gives NE.
QString TdmNota::TipoDaNota(const QString& vTipoNota)
{
    return vTipoNota.section(QLatin1Char('-'), 0, 0).trimmed() == QLatin1String("NF") ? QStringLiteral("NF")
                                                                                       : QStringLiteral("NE");
}

// Fills the defaults into the current record of cdsNotas. The integration number is obtained
// first, so when there is none the exception leaves the header untouched.
void TdmNota::DadosNota(const QString& vTipoNota)
{
    const QString nrInteg = fCriaNrInteg();
    if (nrInteg.isEmpty())
        throw DbError(QStringLiteral("Não foi possível gerar o número de integração da nota."));
    cdsNotas.setValue(QStringLiteral("NR_INTEG"), nrInteg);
    cdsNotas.setValue(QStringLiteral("DATA_EMI"), QDate::currentDate());
    const QString tipo = TipoDaNota(vTipoNota);
    cdsNotas.setValue(QStringLiteral("STATUS"), tipo);
    cdsNotas.setValue(QStringLiteral("TIPO_NF"), tipo);
    cdsNotas.setValue(QStringLiteral("NR_NOTA"), fCriaNrNota(tipo));

    // A missing setting comes back as empty text after fLerConfig's warning and leaves the freight
    // type empty, as an unknown value does.
    const QString frete = fLerConfig(QStringLiteral("NOTAS"), QStringLiteral("TPFRETE"));
    if (frete == QLatin1String("EMITENTE"))
        cdsNotas.setValue(QStringLiteral("TIPO_FRETE"), QStringLiteral("0 - EMITENTE"));
    else if (frete == QLatin1String("DESTINATARIO"))
        cdsNotas.setValue(QStringLiteral("TIPO_FRETE"), QStringLiteral("1 - DESTINATÁRIO"));
    else
        cdsNotas.setValue(QStringLiteral("TIPO_FRETE"), QString());
    cdsNotas.setValue(QStringLiteral("E_S"), QStringLiteral("S"));
    cdsNotas.setValue(QStringLiteral("DATA_SAIDA"), QDate::currentDate().addDays(1));

    CachedDataSet& notasAux = dmRegras->cdsNotasAux;
    // Only a closed list is opened and emptied here. One that is already open keeps its rows, so
    // links collected earlier for this invoice are not lost.
    if (!notasAux.active()) {
        notasAux.setParam(QStringLiteral("NR_NOTA"), QString());
        notasAux.open();
        while (!notasAux.isEmpty())
            notasAux.remove();
    }
}

namespace {

// The columns that mark an order as invoiced, and their values; the invoice
// number only when there is one.
struct Marcacao
{
    QString sql;
    std::vector<DbValue> valores;
};

// Builds the part that both marking routines share. The question marks are filled by position, so
// text and values must grow in the same order, and the caller adds its where clause and value
// last. With an invoice number that makes five values in the end, without one four.
Marcacao marcacao(const QString& vNrNota, const QDate& vData, Currency vAcrescimo)
{
    const QString nrNota = vNrNota.trimmed();
    Marcacao m{QStringLiteral("update PEDIDO set TIPO_NF = ?"), {DbValue(QStringLiteral("NF"))}};
    if (!nrNota.isEmpty()) {
        m.sql += QStringLiteral(", NR_NOTA = ?");
        m.valores.emplace_back(nrNota);
    }
    m.sql += QStringLiteral(", DT_NOTA = ?, VR_ACRESCIMO = ?");
    m.valores.emplace_back(vData);
    m.valores.push_back(R2E(ExactNumber(vAcrescimo)).toDbValue());
    return m;
}

} // namespace

// Marks by order number whatever the order's present state, so an earlier invoice number is
// replaced. MarcaPedidoSemNota is the variant that refuses such an order.
void TdmNota::InsereDadosNFPedido(const QString& vNrNota, const QString& vNrPedido, const QDate& vData,
                                  Currency vAcrescimo)
{
    Marcacao m = marcacao(vNrNota, vData, vAcrescimo);
    m.sql += QStringLiteral(" where NR_PEDIDO = ?");
    m.valores.emplace_back(vNrPedido.trimmed());
    cdsAux.close();
    cdsAux.connection()->execute(m.sql, m.valores);
}

// Claims an order for an invoice. Test and marking are one statement, so of two workstations only
// one gets the row. This relies on a number in vNrNota: with a blank one NR_NOTA stays as it is
// and the order could be claimed again.
bool TdmNota::MarcaPedidoSemNota(const QString& vNrNota, const DbValue& vNrInteg, const QDate& vData)
{
    Marcacao m = marcacao(vNrNota, vData, Currency());
    m.sql += QStringLiteral(" where NR_INTEG = ? and (NR_NOTA is null or NR_NOTA = '')");
    m.valores.push_back(vNrInteg);
    cdsAux.close();
    // No affected row means that the order already has an invoice number or that NR_INTEG matches
    // nothing; the caller sees false in both cases.
    return cdsAux.connection()->execute(m.sql, m.valores).rowsAffected == 1;
}

// Tells whether an invoice names this order in its own nr_pedido column. Links kept in NOTASAUX
// are not looked at.
bool TdmNota::fVericaPedidoImporta(const QString& vNrPedido)
{
    cdsAux.close();
    cdsAux.setCommandText(QStringLiteral("select nr_integ from notas where nr_pedido = :nr_pedido"));
    cdsAux.setParam(QStringLiteral("nr_pedido"), vNrPedido);
    cdsAux.open();
    const bool importado = !cdsAux.isEmpty();
    cdsAux.close();
    return importado;
}

// Compares the order's total less the invoice discount with the invoice total. The check runs only
// when the setting is "SIM"; any other value, or a missing one, lets the invoice pass.
bool TdmNota::fVerificaTotalPedido(const QString& vNrPedido)
{
    if (fLerConfig(QStringLiteral("NOTAS"), QStringLiteral("VERIFICARVLRPEDIDO")) != QLatin1String("SIM"))
        return true;
    // Without an order number there is no order the invoice could agree with.
    bool confere = false;
    if (!vNrPedido.trimmed().isEmpty()) {
        cdsAux.close();
        cdsAux.setCommandText(QStringLiteral("select vlr_tot_nf from PEDIDO where nr_pedido = :nr_pedido"));
        cdsAux.setParam(QStringLiteral("nr_pedido"), vNrPedido);
        cdsAux.open();
        // An order that is not found counts with a default Currency instead of raising an error.
        const Currency pedido =
            cdsAux.isEmpty() ? Currency() : Currency::fromDbValue(cdsAux.value(QStringLiteral("vlr_tot_nf")));
        cdsAux.close();
        const auto cabecalho = [this](const char* campo) {
            return Currency::fromDbValue(cdsNotas.value(QString::fromLatin1(campo)));
        };
        // The comparison is exact, without tolerance: an order of 100.00 with TOT_DESC 10.00
        // agrees only with a VLR_TOT_NF of 90.00, and 89.99 brings up the message.
        confere = pedido - cabecalho("TOT_DESC") == cabecalho("VLR_TOT_NF");
    }
    if (!confere)
        sharedMessages().information(
            QStringLiteral("O valor da nota difere do valor do pedido. Refaça a importação!"));
    return confere;
}
