/*
 * Builds the select statements of the registry's lists, each as SQL text plus named parameters,
 * and runs statements on a cached dataset. Typed values travel as parameters and not inside the
 * text. Builders that go through stored() also leave their text in gSql. AbreCds opens a dataset
 * on a statement and words the row count in gMsg; ExecutaCds runs a statement whose rows are not
 * needed and leaves a failure in gErroExecucao. These members are overwritten by later calls, so
 * read them before running the next statement.
 */
#include "registry/SqlPesquisa.h"
#include "registry/TextoPesquisado.h"

#include "business/AsciiCase.h"

#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DbConnection.h"
#include "data/SqlParameters.h"
#include "ui/StatusWindow.h"

#include <exception>
#include <stdexcept>

namespace {

// Each column carries its table name because most lists built on it join CADASTRO, and a bare name
// found in both tables would be ambiguous. It must stay above the constants built from it: they
// are initialised in the order written.
const QString kColunasPedido = QStringLiteral(
    "PEDIDO.NR_INTEG, PEDIDO.STATUS, PEDIDO.NR_PEDIDO, PEDIDO.NR_NOTA, PEDIDO.COD_CLI, PEDIDO.NOM_CLI, "
    "PEDIDO.CNPJ_CLI, PEDIDO.ENDE_CLI, PEDIDO.BAIRRO_CLI, PEDIDO.NUMERO_CLI, PEDIDO.CID_CLI, PEDIDO.CEP_CLI, "
    "PEDIDO.UF_CLI, PEDIDO.IE_CLI, PEDIDO.FONE_CLI, PEDIDO.CEL_CLI, PEDIDO.FAX_CLI, PEDIDO.COD_VEND, "
    "PEDIDO.NOME_VEND, PEDIDO.DATA_EMI, PEDIDO.DT_ENTREG, PEDIDO.VLR_TOT_PR, PEDIDO.VLR_TOT_NF, "
    "PEDIDO.VLR_TOT_SE, PEDIDO.VLR_CUSTO, PEDIDO.VR_CUSTOAD, PEDIDO.VLR_TOTAL, PEDIDO.PERC_DESC, "
    "PEDIDO.VLR_DESC, PEDIDO.PERC_COMI, PEDIDO.VLR_COMI, PEDIDO.DOC, PEDIDO.DATA_BX, PEDIDO.VLR_REC, "
    "PEDIDO.VLR_TROCO, PEDIDO.COD_PGTO, PEDIDO.DT_NOTA, PEDIDO.CODCCUSTO, PEDIDO.STATUS_RC, PEDIDO.ENTREGA");

// These names have no table prefix, so the list fits selects that read PRODUTO alone; a join with
// a table that shares a column name needs its own qualified list, as fBuscaProdutoTabela has.
const QString kColunasProduto = QStringLiteral(
    "ID, CODIGO, ESTOQUE_MIM, COD_BARRA, COD_REDUZ, COD_GRUPO, DESCRICAO, PC_CUSTO, PRECO, MARG_CONTR, SALDO, "
    "TIPO_PROD, UNIDADE, NCM, ORIGEM, TRIB_ICMS, MARCA, MODELO, ENCOMENDA, APL_DESC, NR_INTEG, INTEGRA_ET, "
    "TIPO_ALIQ, COMISSAO, CFOP");

// The columns an order list shows with its party, shared by the lot and
// counter-sale lists.
const QString kPedidoComCadastro = kColunasPedido
    + QStringLiteral(", CADASTRO.FANTASIA, PEDIDO.FORMULARIO, PEDIDO.CFOP, PEDIDO.TIPO_NF, PEDIDO.ENCERRADO, "
                     "CADASTRO.SEQU_ROTA");

// Orders offered for invoicing or for the packing list, unmarked.
const QString kPedidoAImportar = kColunasPedido
    + QStringLiteral(", CADASTRO.FANTASIA, 'N' AS IMPORTA, PEDIDO.CFOP, PEDIDO.TIPO_NF, CADASTRO.SEQU_ROTA");

SqlComParametros fixa(const QString& sql) { return {sql, {}}; }

// A typed code for a numeric column: anything but a number is NULL, which
// matches no row, where the server would refuse the text.
DbValue codigo(const QString& typed)
{
    // Blanks around the number are accepted: " 42 " gives 42. "12a", a lone blank and a number too
    // large for 64 bits all leave ok false and give NULL.
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    return ok ? DbValue(n) : DbValue();
}

// A typed text as a wide parameter: compared with a narrow column, the server
// would describe it with the column's width and refuse a longer text instead
// of simply finding nothing.
QString texto(const char* name)
{
    // Only the parameter's name enters the SQL: texto("CODPRO") gives CAST(:CODPRO AS
    // VARCHAR(250)). The value must still be added to the parameter list under that same name.
    return QStringLiteral("CAST(:%1 AS VARCHAR(250))").arg(QLatin1String(name));
}

// True where a text column holds a whole number between optional blanks:
// only digits and blanks, at least one digit, no blank between two digits.
// Said with REPLACE and LIKE, which every engine reads alike, its digits all
// made '0' first. Trailing blanks decide neither the comparison with '' nor
// a pattern that ends in '%', on any engine. Such a text casts to a number.
QString numeroInteiro(const QString& coluna)
{
    // Nine nested REPLACE calls turn the digits 1 to 9 into 0, with the one for 1 innermost.
    QString zeros = coluna;
    for (char digito = '1'; digito <= '9'; ++digito)
        zeros = QStringLiteral("REPLACE(%1, '%2', '0')").arg(zeros, QString(QLatin1Char(digito)));
    // Traced: '001' becomes '000', is empty once the zeros go, and passes. 'A1' leaves 'A' and
    // fails the first test. A blank text fails the second. '1 2' becomes '0 0', which the pattern
    // catches, while '12 ' becomes '00 ' and passes, having no digit after the blank.
    return "(REPLACE(" + zeros + ", '0', '') = '' AND " + coluna + " <> '' AND " + zeros + " NOT LIKE '%0 %0%')";
}

} // namespace

// Keeps the SQL text only, with its parameter names but not their values, and hands the statement
// on unchanged. It writes a member, which is why the builders that use it are not const.
SqlComParametros tSqlPesquisa::stored(SqlComParametros statement)
{
    gSql = statement.sql;
    return statement;
}

// --- fixed statements --------------------------------------------------------

SqlComParametros tSqlPesquisa::SqlAtualizaLoteProduto() const
{
    // SELECIONA is a constant and not a column of the table: each row arrives unmarked, and a mark
    // made in the list has no place in PRODUTO to be written to.
    return fixa("SELECT " + kColunasProduto
                + ", MOD_COFINS, MOD_PIS, PERC_ICMS, ATIVO, SEQUENCIA, 'N' AS SELECIONA, CEST, CFOPSAT, "
                  "TRIB_ICMS_SAT FROM PRODUTO");
}

SqlComParametros tSqlPesquisa::SqlBoleto() const
{
    // Here the rows arrive already marked with 'S', the opposite of the product batch list.
    return fixa("SELECT STATUS, NR_INTEG, DOC, NR_ORDEM, DATA_VEN, VALOR, COD_CLI, NOME_CLI, CODCCUSTO, COD_BANCO, "
                "DATA_EMI, NR_BOLETO, SITUACAO, JUROS, OBS, DESCONTO, 'S' AS SELECIONA FROM RECEBER");
}

SqlComParametros tSqlPesquisa::SqlCadRota() const
{
    return fixa("SELECT ID, DESCRICAO, ID_VEICULO, DESC_LINHA, EMBALADO FROM CAD_ROTA");
}

SqlComParametros tSqlPesquisa::SqlCadVeiculo() const
{
    return fixa("SELECT ID, COD_CLI, NOME_CLI, PLACA, ANO_FABR, ANO_MOD, MODELO, COR, MOTORISTA, MARCA, OBS, "
                "CHASSIS, CATEGORIA, KM, NOME_SEGURO, NOM_CORRETORA, FONE_CORRETORA, NR_APOLICE, DT_VIGEN "
                "FROM VEICULOS");
}

SqlComParametros tSqlPesquisa::SqlCaixa()
{
    return stored(fixa("SELECT DATA, ENTRADA, SAIDA, MOTIVO, NR_INTEG, COD_PLCONTA, SALDO, COD_CAIXA, COD_OPER, "
                       "COD_PGTO, HORA, STATUS, CODCCUSTO, CODEMPRESA FROM CAIXA"));
}

SqlComParametros tSqlPesquisa::SqlCentroDeCusto() const
{
    return fixa("SELECT ID, CODCCUSTO, NOMCCUSTO, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, TELEFONE, FAX, EMAIL, "
                "GERENTE FROM CENTROCUSTO");
}

SqlComParametros tSqlPesquisa::SqlFichaProducao() const
{
    return fixa("SELECT " + kColunasProduto + ", PERC_ICMS, ATIVO, SEQUENCIA FROM PRODUTO");
}

SqlComParametros tSqlPesquisa::SqlGerarMDF() const
{
    return fixa("SELECT STATUS, NR_NOTA, DATA_EMI, CODCAD, VLR_TOT_NF, 'N' AS IMPORTA, CIDADE, COD_IBGE, "
                "ARQUIVONF, NOME FROM NOTAS");
}

SqlComParametros tSqlPesquisa::SqlGrupoProduto() const
{
    return fixa("SELECT ID, CODIGO, NOME, PERC_COMI, TIPO FROM GRUPOPROD");
}

SqlComParametros tSqlPesquisa::SqlGrupoServico() const
{
    return fixa("SELECT ID, CODIGO, NOME, PERC_COMI FROM GRUPOSERV");
}

SqlComParametros tSqlPesquisa::SqlImportaPdNota() const
{
    // The inner join leaves out orders whose client code has no CADASTRO row. The statement ends
    // without a WHERE, so a condition added to it has to bring its own.
    return fixa("SELECT " + kPedidoAImportar + " "
                "FROM PEDIDO INNER JOIN CADASTRO ON PEDIDO.COD_CLI = CADASTRO.CODCAD");
}

SqlComParametros tSqlPesquisa::SqlImpressaoRomaneio() const
{
    // Gives the same columns and rows as SqlImportaPdNota, but the join sits in the WHERE clause:
    // a further condition must be added with AND, not with a second WHERE.
    return fixa("SELECT " + kPedidoAImportar + " "
                "FROM PEDIDO, CADASTRO WHERE PEDIDO.COD_CLI = CADASTRO.CODCAD");
}

SqlComParametros tSqlPesquisa::SqlLanItensPD()
{
    // Has its own column list because it needs the REDU, weight, tax and credit columns that
    // kColunasProduto lacks, and does without MARG_CONTR. A column added to the shared constant
    // does not reach this list.
    return stored(fixa(
        "SELECT ID, CODIGO, ESTOQUE_MIM, COD_BARRA, COD_REDUZ, COD_GRUPO, DESCRICAO, PC_CUSTO, PRECO, REDU7, REDU12, "
        "REDU18, SALDO, TIPO_PROD, UNIDADE, NCM, ORIGEM, TRIB_ICMS, MARCA, MODELO, ENCOMENDA, APL_DESC, NR_INTEG, "
        "INTEGRA_ET, TIPO_ALIQ, COMISSAO, PESO_BRUTO, PESO_LIQ, IPI, MOD_PIS, MOD_COFINS, ALIQ_CRED, CFOP "
        "FROM PRODUTO"));
}

SqlComParametros tSqlPesquisa::SqlListaServicos() const
{
    return fixa("SELECT ID, CODIGO, DESCRICAO FROM LISTASERV");
}

SqlComParametros tSqlPesquisa::SqlPagar() const
{
    // The text stops after WHERE and is not a valid statement by itself: the caller must append at
    // least one condition before opening it.
    return fixa("SELECT DOC, NR_INTEG, DATA_VEN, COD_CLI, NOM_CLI, SIGLA_SIS, COD_BANCO, VALOR, DATA_EMI, DATA_REC, "
                "VALOR_REC, STATUS, OBS, NR_CHEQUE, NR_ORDEM, BCO_BAIXA, OBS_REC, JUROS, DESCONTOS, VALOR_AB, "
                "COD_PLCONTA, NR_INTVD, CODCCUSTO, CODEMPRESA, COD_PGTO, TP_DOC, CHECK_BOLETO FROM PAGAR WHERE ");
}

SqlComParametros tSqlPesquisa::SqlParametros() const
{
    return fixa("SELECT * FROM PARAMETROS");
}

SqlComParametros tSqlPesquisa::SqlPedididoCompra() const
{
    // An inner join written in the WHERE clause: purchase orders whose supplier code is not in
    // CADASTRO are not listed, and further conditions follow with AND.
    return fixa("SELECT PEDIDOSCOMPRA.NR_INTEG, PEDIDOSCOMPRA.NR_PEDIDO, PEDIDOSCOMPRA.COD_CLI, "
                "PEDIDOSCOMPRA.DATA_EMI, PEDIDOSCOMPRA.VLR_TOT_NF, PEDIDOSCOMPRA.VLR_DESCONTO, "
                "PEDIDOSCOMPRA.VLR_TOT_PR, CADASTRO.NOME, CADASTRO.FANTASIA, PEDIDOSCOMPRA.STATUS, "
                "PEDIDOSCOMPRA.DT_BAIXA, PEDIDOSCOMPRA.STATUS_RC FROM PEDIDOSCOMPRA, CADASTRO "
                "WHERE PEDIDOSCOMPRA.COD_CLI = CADASTRO.CODCAD");
}

SqlComParametros tSqlPesquisa::SqlPedidoLote() const
{
    // Unlike the counter-sale list below, this one drops orders whose client is not in CADASTRO.
    return fixa("SELECT " + kPedidoComCadastro
                + ", PEDIDO.ST_VASILHAME FROM PEDIDO, CADASTRO WHERE PEDIDO.COD_CLI = CADASTRO.CODCAD");
}

SqlComParametros tSqlPesquisa::SqlPedidoVD() const
{
    // The left join keeps sales to clients that are not in CADASTRO, with the CADASTRO columns
    // NULL. The test on NR_INTEG drops rows where it is blank and also rows where it is NULL,
    // since a comparison with NULL is not true. It also gives further conditions a WHERE to follow
    // with AND.
    return fixa("SELECT " + kPedidoComCadastro
                + ", PEDIDO.COD_TRANS FROM PEDIDO LEFT JOIN CADASTRO ON PEDIDO.COD_CLI = CADASTRO.CODCAD "
                  "WHERE PEDIDO.NR_INTEG <> ''");
}

SqlComParametros tSqlPesquisa::SqlPesqBairro() const
{
    return fixa("SELECT IDBAIRRO, BAIRRO, CIDADE, CEP, UF, VALOR_A, TAXA_A FROM BAIRROS");
}

SqlComParametros tSqlPesquisa::SqlPesqCadastro() const
{
    return fixa("SELECT CODCAD, NOME, FANTASIA, ENDERECO, NUMERO, ENDCOMPL, BAIRRO, CIDADE, COD_IBGE, UF, CEP, "
                "TELEFONE, CELULAR, FAX, EMAIL, WEBSITE, CNPJ, IE, IM, DATA, TIPO, TP_JUR, ATIVIDADE, LIMITE_CRED, "
                "CLASFIC, SUFRAMA, NR_INTEG, PERC_DESC, PERC_COMI, COD_TRANS, NOME_TRANS, NR_PARCELAS, COND_PGTO, "
                "ATIVO, SEQU_ROTA, DIA_SEMA_AC, TIPO_FECHAM, CFOP, SIMPLES, ROTA, INDFINAL FROM CADASTRO");
}

SqlComParametros tSqlPesquisa::SqlPesqCidades() const
{
    return fixa("SELECT ID, COD_IBGE, CIDADE, UF FROM CIDADES");
}

SqlComParametros tSqlPesquisa::SqlPesqCompras() const
{
    // Ends in an open WHERE, so a condition must follow. The left join keeps purchases without a
    // CADASTRO row, but a condition on a CADASTRO column, such as the name, drops them again
    // because that column is NULL there.
    return fixa("SELECT COMPRAS.ID, COMPRAS.STATUS, COMPRAS.BASE_IPI, COMPRAS.PERC_IPI, COMPRAS.NR_NOTA, "
                "COMPRAS.ENTRADA, COMPRAS.CFOP, COMPRAS.COD_CLI, CADASTRO.NOME, CADASTRO.CNPJ, COMPRAS.DATA_EMI, "
                "COMPRAS.DT_ENTREGA, COMPRAS.BASE_ICMS, COMPRAS.VLR_ICMS, COMPRAS.VLR_TOT_PR, COMPRAS.VLR_FRETE, "
                "COMPRAS.VLR_SEGURO, COMPRAS.VLR_IPI, COMPRAS.VLR_TOT_NF, COMPRAS.VLR_TOT_SE, "
                "COMPRAS.PERC_DESCONTO, COMPRAS.VLR_DESCONTO, COMPRAS.NR_PEDIDO, COMPRAS.NR_INTEG, "
                "COMPRAS.COND_PGTO, COMPRAS.OBS, COMPRAS.VLR_LIQ, COMPRAS.VLR_COFINS, COMPRAS.VLR_PIS, "
                "COMPRAS.COD_PLCONTA, COMPRAS.CODCCUSTO, COMPRAS.INTEGRADO, CADASTRO.FANTASIA, COMPRAS.ARQUIVONF "
                "FROM COMPRAS LEFT JOIN CADASTRO ON COMPRAS.COD_CLI = CADASTRO.CODCAD WHERE ");
}

SqlComParametros tSqlPesquisa::SqlPesqContasReceber() const
{
    // Must be completed with a condition, as the list of purchases must. Columns are qualified
    // because CADASTRO also has names such as PERC_COMI, so appended conditions should be
    // qualified too.
    return fixa("SELECT RECEBER.DOC, RECEBER.NR_INTEG, RECEBER.DATA_VEN, RECEBER.COD_CLI, RECEBER.NOME_CLI, "
                "RECEBER.SIGLA_SIS, RECEBER.COD_BANCO, RECEBER.VALOR, RECEBER.DATA_EMI, RECEBER.DATA_REC, "
                "RECEBER.VALOR_REC, RECEBER.STATUS, RECEBER.OBS, RECEBER.NR_CHEQUE, RECEBER.NR_ORDEM, "
                "RECEBER.JUROS, RECEBER.DESCONTO, RECEBER.DESPESAS, RECEBER.VALOR_AB, RECEBER.PERC_COMI, "
                "RECEBER.COMISSAO, RECEBER.COD_VEND, RECEBER.NOM_VEND, RECEBER.PERCDESCONTO, RECEBER.COD_PLCONTA, "
                "RECEBER.NR_INTVD, RECEBER.VALOR_VD, RECEBER.COD_CAIXA, RECEBER.COD_PGTO, RECEBER.CODCCUSTO, "
                "RECEBER.NR_BOLETO, RECEBER.SITUACAO, RECEBER.CODEMPRESA, RECEBER.TP_DOC, CADASTRO.FANTASIA, "
                "CADASTRO.TIPO_FECHAM FROM RECEBER LEFT JOIN CADASTRO ON RECEBER.COD_CLI = CADASTRO.CODCAD WHERE ");
}

SqlComParametros tSqlPesquisa::SqlPesqContatos() const
{
    return fixa("SELECT CODCONTATO, NOME, NOMECAD, CODCAD, FONE, CEL, EMAIL, DATA, DATANASC, CARGO, SETOR "
                "FROM CONTATO");
}

SqlComParametros tSqlPesquisa::SqlPesqEmbalagens() const
{
    // The ORDER BY closes the statement: a condition appended at the end would be a syntax error.
    return fixa("SELECT CODIGO, DESCRICAO FROM EMBALAGENS ORDER BY CODIGO");
}

SqlComParametros tSqlPesquisa::SqlPesqEntrega() const
{
    // Only orders with ENTREGA equal to 'S' are listed; a NULL there counts as no delivery.
    // Further conditions are added with AND.
    return fixa("SELECT " + kColunasPedido
                + ", PEDIDO.ST_POSVENDA, PEDIDO.NOTSPOS, PEDIDO.COD_TRANS, PEDIDO.FORMA_PGTO, PEDIDO.TIPO_NF, "
                  "PEDIDO.STATUS_VD, PEDIDO.DESC_FINANCEIRO FROM PEDIDO WHERE PEDIDO.ENTREGA = 'S'");
}

SqlComParametros tSqlPesquisa::SqlPesqMatPrima() const
{
    // Lists the products of kinds other than 'PR'. A product whose TIPO_PROD is NULL is left out
    // as well, because NULL <> 'PR' is not true.
    return fixa("SELECT ID, CODIGO, DESCRICAO, COD_GRUPO, UNIDADE, SALDO, ULT_PCCUSTO, LOCALIZACAO, PC_CUSTO, IPI, "
                "TIPO_PROD, OBS FROM PRODUTO WHERE TIPO_PROD <> 'PR'");
}

SqlComParametros tSqlPesquisa::SqlPesqProduto() const
{
    return fixa("SELECT " + kColunasProduto
                + ", INTEGRA_ET, PERC_ICMS, ATIVO, SEQUENCIA, PRECO_PROMO, PERC_DESC FROM PRODUTO");
}

SqlComParametros tSqlPesquisa::SqlPesqMDF()
{
    return stored(fixa("SELECT NR_MDF, STATUS, DATA, CHAVE, DATA_BX, CUF, CMUN, PROTOCOLO FROM MDF "
                       "WHERE STATUS = 'AB'"));
}

SqlComParametros tSqlPesquisa::SqlPrecoProdCli() const
{
    // Shows the client's own price (PRECO_CLI) beside the product's general one (PRECO_PROD). The
    // tables are matched by product code and not by ID_PROD, so client rows whose code is no
    // longer in PRODUTO do not appear.
    return fixa("SELECT PRODCLIENTE.ID, PRODCLIENTE.COD_CLIENTE, PRODCLIENTE.ID_PROD, PRODCLIENTE.COD_PROD, "
                "PRODUTO.DESCRICAO AS NOME_PROD, PRODUTO.PRECO AS PRECO_PROD, PRODCLIENTE.PRECO_CLI, "
                "PRODCLIENTE.COD_FAB, PRODCLIENTE.EMBALADO, PRODCLIENTE.ATIVO FROM PRODCLIENTE, PRODUTO "
                "WHERE PRODCLIENTE.COD_PROD = PRODUTO.CODIGO");
}

SqlComParametros tSqlPesquisa::SqlTabelaPreco() const
{
    // The comparison drops rows with a zero, negative or NULL ID_TABPRECO.
    return fixa("SELECT ID_TABPRECO, NOME_TAB FROM PRECOPROD WHERE ID_TABPRECO > 0");
}

// --- built statements ----------------------------------------------------------

SqlComParametros tSqlPesquisa::CarregaSqlEmpresa(int vCodEmp) const
{
    return {"SELECT CODEMPRESA, RAZAOSOCIAL, NOMEFANTASIA, ENDERECO, NUMERO, ENDCOMPL, BAIRRO, CIDADE, UF, CEP, "
            "FONE, FAX, WEBSITE, CNPJ, IE, IM, REGTRIB, PIS, COFINS, PERC_ISS, ALIQ_CRED, JUROS, R_IRRF, R_PIS, "
            "R_COFINS, R_CSLL, R_ISS, R_INSS, R_OUTROS, P_PIS, P_COFINS, P_CSLL, P_ISS, P_IRPJ, NUMCERTIF, "
            "SENHACERTIF, FOREMINORMAL, FOREMICONTIG, FOREMIDPEC, FOREMIFSDA, FOREMISCAN, CAMINHOARQ, UFDEST, "
            "HOMOLOGA, PRODUCAO, TIPEMINORM, TIPEMICOMPLM, TIPOEMIAJUST, VISUALMENSAG, CNAEEMP, CODCIDADE, "
            "ARQUJPGLOGOMARCA, EMAIL, IMPRIDESCPROP, IMPRITOTLIQU, MOSTRSTAT, MOSTRPREVIEW, FORMULCONTINUO, "
            "TIPOPAGINA, NUMVIAS, PRODPORPAGIN, MARGINF, MARGESQ, ESPESSBORDA, FONTE, MARGSUPERIOR, MARGDIREITA, "
            "TAMFONTE, IMPRDETALHAESPEC, EXIBIRRESCANHOT, EXPANDIRLOGO, CAMINHSALVARQ, OBSNOTA, HOST, SENHA, PORTA, "
            "TIMEOUT FROM EMPRESA WHERE CODEMPRESA = :CODEMPRESA",
            {{"CODEMPRESA", vCodEmp}}};
}

SqlComParametros tSqlPesquisa::SqlCentralDoc(int vCodCad) const
{
    // Filtering on CADASTRO.CODCAD equals filtering on CODCLI, since the join makes them the same;
    // the join is there to bring the client's name. A client without documents gives no row at
    // all, so the name is then missing too.
    return {"SELECT CENTRALDOC.ID, CENTRALDOC.CODCLI, CENTRALDOC.ST_EMAIL, CENTRALDOC.DESCRICAO, CENTRALDOC.DATA, "
            "CENTRALDOC.CATEGORIA, CENTRALDOC.LINK, CENTRALDOC.DATA_EMAIL, CENTRALDOC.HORA_EMAIL, CADASTRO.NOME "
            "FROM CENTRALDOC INNER JOIN CADASTRO ON CENTRALDOC.CODCLI = CADASTRO.CODCAD "
            "WHERE CADASTRO.CODCAD = :CODCAD",
            {{"CODCAD", vCodCad}}};
}

SqlComParametros tSqlPesquisa::SqlContrDespesas(int vCodCad)
{
    // As in SqlCentralDoc, the client's name comes only with a matching row; here the text is also
    // kept in gSql.
    return stored({"SELECT CONTRDESPESAS.ID_DESP, CONTRDESPESAS.CODCLI, CONTRDESPESAS.DATA, "
                   "CONTRDESPESAS.CONTABILIDADE, CONTRDESPESAS.RH, CONTRDESPESAS.INFORMATICA, CONTRDESPESAS.OUTROS, "
                   "CONTRDESPESAS.VALOR, CONTRDESPESAS.SOLICITANTE, CONTRDESPESAS.RESPONSAVEL, CADASTRO.NOME "
                   "FROM CONTRDESPESAS INNER JOIN CADASTRO ON CONTRDESPESAS.CODCLI = CADASTRO.CODCAD "
                   "WHERE CADASTRO.CODCAD = :CODCAD",
                   {{"CODCAD", vCodCad}}});
}

SqlComParametros tSqlPesquisa::SqlTabContrato(int vCodCad)
{
    return stored({"SELECT CONTRATO.IDCONTRATO, CONTRATO.CODCAD, CONTRATO.ATIVO, CONTRATO.CONTRATO, "
                   "CONTRATO.MES_VCTO, CONTRATO.VR_CONTRATO, CONTRATO.DT_CONTRATO, CONTRATO.OBS, CADASTRO.NOME "
                   "FROM CONTRATO INNER JOIN CADASTRO ON CONTRATO.CODCAD = CADASTRO.CODCAD "
                   "WHERE CADASTRO.CODCAD = :CODCAD",
                   {{"CODCAD", vCodCad}}});
}

SqlComParametros tSqlPesquisa::SqlPesqEstoque(const QString& vCodPro, const QDate& vDataIni, const QDate& vDataFim)
{
    // BETWEEN takes in both end dates, and a start later than the end finds nothing. The left join
    // keeps stock movements that have no party, with NOME as NULL.
    return stored({"SELECT ESTOQUE.TIPO_LAN, ESTOQUE.SIGLA_SIS, ESTOQUE.COD_PRO, ESTOQUE.DESC_PROD, ESTOQUE.COD_CLI, "
                   "CADASTRO.NOME, ESTOQUE.ITEM, ESTOQUE.DATA_EMI, ESTOQUE.E_S, ESTOQUE.QTDE, ESTOQUE.DOCUMENTO, "
                   "ESTOQUE.NR_INTEG, ESTOQUE.OBS, ESTOQUE.STATUS, ESTOQUE.UNIDADE, ESTOQUE.COD_FAB, ESTOQUE.QTDE_E, "
                   "ESTOQUE.QTDE_S, ESTOQUE.PC_UNIT, ESTOQUE.PC_TOTAL, ESTOQUE.PC_VENDA, ESTOQUE.DT_PRODUCAO "
                   "FROM ESTOQUE LEFT JOIN CADASTRO ON ESTOQUE.COD_CLI = CADASTRO.CODCAD "
                   "WHERE ESTOQUE.COD_PRO = " + texto("CODPRO") + " AND ESTOQUE.DATA_EMI BETWEEN :DATAINI AND :DATAFIM",
                   {{"CODPRO", vCodPro}, {"DATAINI", vDataIni}, {"DATAFIM", vDataFim}}});
}

SqlComParametros tSqlPesquisa::SqlPesqMarcas(const QString& vCod, const QString& vMarca)
{
    // The fixed condition lets each optional filter begin with AND, whichever of them are present.
    // With both arguments empty the list has no further filter.
    SqlComParametros s{"SELECT ID, DESCRICAO FROM MARCAS WHERE ID > 0", {}};
    if (!vCod.isEmpty()) {
        s.sql += " AND ID = :ID";
        // ID is numeric, so letters typed here become NULL and the list comes back empty instead
        // of failing.
        s.parametros.emplace_back("ID", codigo(vCod));
    }
    if (!vMarca.isEmpty()) {
        // The name given to condicaoPadrao and the one added to the parameters must be the same,
        // or the condition is left without its value.
        s.sql += " AND " + condicaoPadrao("DESCRICAO", "MARCA");
        s.parametros.emplace_back("MARCA", padrao(vMarca, Trecho::Contem));
    }
    return stored(std::move(s));
}

SqlComParametros tSqlPesquisa::SqlPesqSegmento(const QString& vCodSegmento, const QString& /*vNome*/)
{
    // The fixed condition gives the segment filter a WHERE to follow with AND.
    SqlComParametros s{"SELECT DESCRICAO, COD_SEGMENTO, ID FROM SEGMENTO_CAD WHERE ID IS NOT NULL", {}};
    if (!vCodSegmento.isEmpty()) {
        // The segment code is compared as text and in full, so zeros typed in front count; it does
        // not go through codigo as the brand's ID does.
        s.sql += " AND COD_SEGMENTO = " + texto("CODSEGMENTO");
        s.parametros.emplace_back("CODSEGMENTO", vCodSegmento);
    }
    return stored(std::move(s));
}

SqlComParametros tSqlPesquisa::SQlPesqPedidoOS(const QString& vNome, const QString& vNumPed, const QString& vCodCLi,
                                               const QDate& vDataIni, const QDate& vDataFim)
{
    // The period always applies, with both end dates included; the other filters narrow it and are
    // skipped when empty. The inner join leaves out service orders whose client is not in
    // CADASTRO.
    SqlComParametros s{"SELECT ORDEMSERVICO.STATUS, ORDEMSERVICO.NR_PEDIDO, ORDEMSERVICO.NR_INTEG, "
                       "ORDEMSERVICO.DATA_EMI, ORDEMSERVICO.COD_CLI, CADASTRO.NOME, ORDEMSERVICO.VLR_TOT_NF "
                       "FROM ORDEMSERVICO INNER JOIN CADASTRO ON ORDEMSERVICO.COD_CLI = CADASTRO.CODCAD "
                       "WHERE ORDEMSERVICO.DATA_EMI BETWEEN :DATAINI AND :DATAFIM",
                       {{"DATAINI", vDataIni}, {"DATAFIM", vDataFim}}};
    if (!vNome.isEmpty()) {
        s.sql += " AND " + condicaoPadrao("CADASTRO.NOME", "NOME");
        s.parametros.emplace_back("NOME", padrao(vNome, Trecho::Contem));
    }
    if (!vNumPed.isEmpty()) {
        // The order number is text and must match in full, while the client's name above matches
        // on a part of it.
        s.sql += " AND ORDEMSERVICO.NR_PEDIDO = " + texto("NUMPED");
        s.parametros.emplace_back("NUMPED", vNumPed);
    }
    if (!vCodCLi.isEmpty()) {
        // COD_CLI is a number, so the typed code is converted by codigo and needs no CAST to text.
        s.sql += " AND ORDEMSERVICO.COD_CLI = :CODCLI";
        s.parametros.emplace_back("CODCLI", codigo(vCodCLi));
    }
    return stored(std::move(s));
}

SqlComParametros tSqlPesquisa::SQLPesqPedidoParam(const QString& vParam, const QDate& vDataIni,
                                                  const QDate& vDataFim)
{
    // The columns come from PEDIDO alone; the left join keeps orders whose client is not in
    // CADASTRO, and lets an appended condition use its columns.
    SqlComParametros s{"SELECT PEDIDO.NR_INTEG, PEDIDO.COD_CLI, PEDIDO.NOM_CLI, PEDIDO.NR_PEDIDO, PEDIDO.STATUS, "
                       "PEDIDO.DATA_EMI, PEDIDO.VLR_TOT_NF, PEDIDO.TIPO_NF "
                       "FROM PEDIDO LEFT JOIN CADASTRO ON PEDIDO.COD_CLI = CADASTRO.CODCAD "
                       "WHERE PEDIDO.DATA_EMI BETWEEN :DATAINI AND :DATAFIM",
                       {{"DATAINI", vDataIni}, {"DATAFIM", vDataFim}}};
    if (!vParam.isEmpty()) {
        // Only a to z are raised: accented letters stay as typed.
        const QString p = asciiUpper(vParam);
        // COD_CLI is a number: its digits as text start with what was typed.
        s.sql += " AND (" + condicaoPadrao("PEDIDO.NR_PEDIDO", "PARAM") + " OR "
                 + condicaoPadrao("PEDIDO.NOM_CLI", "PARAM") + " OR "
                 + condicaoPadrao("CAST(PEDIDO.COD_CLI AS VARCHAR(20))", "CODCLI") + ")";
        // The condition names PARAM twice but it is listed once, as the value goes by name. CODCLI
        // is separate because its pattern differs: typing 12 finds order numbers and names
        // containing 12, but client codes only from their start, such as 12 or 120 and not 512.
        s.parametros.emplace_back("PARAM", padrao(p, Trecho::Contem));
        s.parametros.emplace_back("CODCLI", padrao(p, Trecho::Inicio));
    }
    return stored(std::move(s));
}

SqlComParametros tSqlPesquisa::SqlRelBoleto(const QString& vPerIni, const QString& vPerFim)
{
    // Both end documents are included, so passing the same number twice selects the instalments of
    // that one document. Rows come out by document and then by due date. Titles whose client is
    // not in CADASTRO are left out by the join.
    return stored({"SELECT RECEBER.DOC, RECEBER.NR_ORDEM, RECEBER.DATA_VEN, RECEBER.VALOR, RECEBER.COD_CLI, "
                   "RECEBER.NOME_CLI, CADASTRO.ENDERECO, CADASTRO.CEP, CADASTRO.UF, CADASTRO.BAIRRO, "
                   "CADASTRO.CIDADE, CADASTRO.IE, RECEBER.DATA_EMI, RECEBER.VALOR_VD, RECEBER.DESCONTO, "
                   "RECEBER.VALOR - RECEBER.DESCONTO AS LIQUIDO, CADASTRO.CNPJ, RECEBER.PERCDESCONTO, "
                   "RECEBER.DESCONTO, RECEBER.VALOR_AB FROM RECEBER, CADASTRO "
                   "WHERE RECEBER.COD_CLI = CADASTRO.CODCAD AND RECEBER.DOC BETWEEN " + texto("PERINI")
                       + " AND " + texto("PERFIM") + " ORDER BY RECEBER.DOC, RECEBER.DATA_VEN",
                   {{"PERINI", vPerIni}, {"PERFIM", vPerFim}}});
}

SqlComParametros tSqlPesquisa::SqlRelPedido(const QString& vNrInteg)
{
    // Both joins are left joins, so the order is printed even without a registered client or a
    // bank. The CASE has no ELSE: a BANCOS code of '001' becomes 1 and can match, while 'A1' or a
    // blank gives NULL and matches nothing. The CAST must stay inside the CASE, behind the test,
    // or a lettered code would reach it.
    return stored(
        {"SELECT PEDIDO.NR_INTEG, PEDIDO.NR_PEDIDO, PEDIDO.DATA_EMI, PEDIDO.COD_CLI, PEDIDO.NOM_CLI, PEDIDO.VLR_FRETE, "
         "PEDIDO.COD_VEND, PEDIDO.NOME_VEND, PEDIDO.FONE_CLI, PEDIDO.CEL_CLI, PEDIDO.OBS, PEDIDO.VLR_TOT_NF, "
         "PEDIDO.VLR_TOT_PR, PEDIDO.VLR_DESC, PEDIDO.VLR_ACRESS, PEDIDO.VLR_TOTAL, PEDIDO.DT_ENTREG, PEDIDO.ENDE_CLI, "
         "PEDIDO.BAIRRO_CLI, PEDIDO.NUMERO_CLI, PEDIDO.CID_CLI, PEDIDO.CEP_CLI, PEDIDO.UF_CLI, PEDIDO.IE_CLI, "
         "PEDIDO.FAX_CLI, PEDIDO.CNPJ_CLI, PEDIDO.PRAZO_ENT, PEDIDO.END_ENT, PEDIDO.BAIRRO_ENT, PEDIDO.NUMERO_ENT, "
         "PEDIDO.CID_ENT, PEDIDO.CEP_ENT, PEDIDO.UF_ENT, PEDIDO.FORMA_PGTO, PEDIDO.CODBANCO, PEDIDO.PRAZO_PGTO, "
         "PEDIDO.ENDE_CLI AS ENDERECOCOMPL, PEDIDO.QTDE_VOL, PEDIDO.VLR_COMI, CADASTRO.ENDCOMPL, CADASTRO.EMAIL, "
         "CADASTRO.NOME_CON, PEDIDO.DOC, BANCOS.NOMEBANCO, BANCOS.COD_AGEN, BANCOS.CONTA "
         "FROM PEDIDO LEFT JOIN CADASTRO ON PEDIDO.COD_CLI = CADASTRO.CODCAD "
         // The order keeps the bank's code as a number, the bank as text ('001'):
         // a blank or lettered bank code must not make the whole print fail.
         "LEFT JOIN BANCOS ON PEDIDO.CODBANCO = CASE WHEN " + numeroInteiro("BANCOS.CODBANCO")
             + " THEN CAST(BANCOS.CODBANCO AS INTEGER) END WHERE PEDIDO.NR_INTEG = " + texto("NRINTEG"),
         {{"NRINTEG", vNrInteg}}});
}

SqlComParametros tSqlPesquisa::fBuscaProdutoTabela(int vTabela) const
{
    // PRECO is taken from the price table and not from PRODUTO. The condition on ID_TABPRECO also
    // drops products that have no price in the chosen table, in spite of the left join, and
    // inactive products are not offered.
    return {"SELECT PRODUTO.ID, PRODUTO.CODIGO, PRODUTO.ESTOQUE_MIM, PRODUTO.COD_BARRA, PRODUTO.COD_REDUZ, "
            "PRODUTO.DESCR_REDUZ, PRODUTO.ULT_PCCUSTO, PRODUTO.LOCALIZACAO, PRODUTO.OBS, PRODUTO.COD_GRUPO, "
            "PRODUTO.DESCRICAO, PRODUTO.PC_CUSTO, PRECOPROD.PRECO, PRODUTO.SALDO, PRODUTO.REDU7, PRODUTO.REDU12, "
            "PRODUTO.REDU18, PRODUTO.TIPO_PROD, PRODUTO.UNIDADE, PRODUTO.NCM, PRODUTO.ORIGEM, PRODUTO.TRIB_ICMS, "
            "PRODUTO.MARCA, PRODUTO.MODELO, PRODUTO.ENCOMENDA, PRODUTO.APL_DESC, PRODUTO.NR_INTEG, "
            "PRODUTO.INTEGRA_ET, PRODUTO.TIPO_ALIQ, PRODUTO.COMISSAO, PRODUTO.PESO_BRUTO, PRODUTO.PERC_ICMS, "
            "PRODUTO.NR_SERIE, PRODUTO.MARG_CONTR, PRODUTO.STATUS, PRODUTO.VALIDADE, PRODUTO.PRECO_PROMO, "
            "PRODUTO.VALIDADE_PROMO, PRODUTO.RETORNO, PRODUTO.PESO_LIQ, PRODUTO.IPI, PRODUTO.MOD_PIS, "
            "PRODUTO.MOD_COFINS, PRODUTO.ALIQ_CRED, PRODUTO.CFOP, PRODUTO.SALDO_PD, PRODUTO.SALDO_PC, "
            "PRODUTO.PERC_SUBS, PRODUTO.SALDO_INV, PRODUTO.RESERVA, PRODUTO.ATIVO, PRODUTO.CODANP, PRODUTO.CEST, "
            "PRODUTO.PERC_DESC, PRODUTO.OBS FROM PRODUTO LEFT JOIN PRECOPROD ON PRODUTO.CODIGO = PRECOPROD.COD_PRO "
            "WHERE PRECOPROD.ID_TABPRECO = :TABELA AND PRODUTO.ATIVO = 'S'",
            {{"TABELA", vTabela}}};
}

// --- support -----------------------------------------------------------------

DbValue tSqlPesquisa::padrao(const QString& digitado, Trecho trecho) const
{
    // Engines differ in how a pattern is written, so the dialect decides the value. A dialect set
    // in m_dialeto wins, and the main connection is then not asked for at all.
    return valorPadrao(m_dialeto ? *m_dialeto : mainConnection().dialect(), digitado, trecho);
}

// Replaces whatever the dataset held. An error while opening leaves as an exception, unlike in
// ExecutaCds, and gMsg then still has the text of an earlier opening.
void tSqlPesquisa::AbreCds(CachedDataSet& vCds, const SqlComParametros& vSQl)
{
    vCds.close();
    // The text goes in before the parameters, which belong to the statement just set, and both
    // before open(), which runs it.
    vCds.setCommandText(vSQl.sql);
    for (const auto& [nome, valor] : vSQl.parametros)
        vCds.setParam(nome, valor);
    vCds.open();
    const int n = vCds.recordCount();
    if (n == 0)
        gMsg = QStringLiteral("Nenhum registro encontrado.");
    else if (n == 1)
        gMsg = QStringLiteral("1 Registro encontrado.");
    else
        gMsg = QString::number(n) + QStringLiteral(" Registros encontrados.");
}

// Reports failure by returning false and not by throwing, so the caller must test the result and
// then read gErroExecucao. The member is cleared first, so a reason from an earlier run cannot be
// mistaken for this one's.
bool tSqlPesquisa::ExecutaCds(CachedDataSet& vCds, const SqlComParametros& vSQl)
{
    gErroExecucao.clear();
    try {
        // The dataset lends its connection and keeps the command text, but is left closed: the
        // statement runs directly on the connection.
        vCds.close();
        vCds.setCommandText(vSQl.sql);
        // The connection takes values by position, so the names are resolved here. For "set PRECO
        // = :PRECO where ID = :ID" the occurrences are PRECO and ID, and the values are listed in
        // that order; a name used twice gets its value twice.
        const ParsedStatement parsed = parseNamedParameters(vSQl.sql);
        std::vector<DbValue> valores;
        for (const QString& ocorrencia : parsed.occurrences) {
            // A name in the SQL with no matching parameter stays a default DbValue and raises no
            // error here, so a misspelt name is easy to miss. Names match regardless of case, and
            // the last of two equal names wins.
            DbValue valor;
            for (const auto& [nome, v] : vSQl.parametros)
                if (nome.compare(ocorrencia, Qt::CaseInsensitive) == 0)
                    valor = v;
            valores.push_back(valor);
        }
        // Thrown inside the try, so a dataset without a connection is reported like a database
        // error, by false and gErroExecucao.
        if (!vCds.connection())
            throw std::runtime_error("Lista sem conexão com o banco de dados.");
        vCds.connection()->execute(parsed.positionalSql, valores);
        return true;
    } catch (const std::exception& e) {
        gErroExecucao = QString::fromUtf8(e.what());
        return false;
    }
}

std::unique_ptr<ui::StatusWindow> tSqlPesquisa::gBarraProgresso()
{
    // Each call makes a new window that belongs to the caller and goes away with the returned
    // pointer; dropping the result destroys it at once.
    return std::make_unique<ui::StatusWindow>(QStringLiteral("Aguarde..."));
}
