/*
 * Gives the module's search lists their default statements and builds, at run time, those that
 * depend on what was asked for. The constructor walks kListas to set statements and update tables,
 * then links lists so that moving in one can refill another. A search collects conditions, order
 * and parameters in a Consulta and hands the result to abre; typed values travel as parameters,
 * while column names are first looked up in the real table. The lists are shared state: a search
 * replaces the statement and rows an earlier one left. PesqCadGeral and the product search by
 * field show their failures in a message.
 */
#include "registry/DmPesquisa.h"

#include "business/DefineCampo.h"
#include "business/LerConfig.h"
#include "business/SharedMessages.h"
#include "business/TextFunctions.h"
#include "business/TextUtils.h"
#include "data/DbError.h"
#include "data/TableColumns.h"
#include "registry/BuscaCadastro.h"
#include "registry/DocumentoPesquisa.h"
#include "registry/SqlPesquisa.h"
#include "registry/TextoPesquisado.h"
#include "ui/ErrorHandler.h"

#include <optional>
#include <stdexcept>

TdmPesquisa* dmPesquisa = nullptr;

namespace {

// A list, its default statement (none for a list a search always fills) and,
// for a join, the table its edits are written to.
struct Lista
{
    // A pointer to member, so that the table can name the lists before a module exists; the
    // constructor binds it to its own object with this->*.
    CachedDataSet TdmPesquisa::*cds;
    QString sql;
    QString tabela = {};
};

// Ends in a comma and a space because each statement built on it adds further columns before its
// "from"; used alone it would not be valid SQL.
const QString kColunasCadastro = QStringLiteral(
    "CODCAD, NOME, FANTASIA, ENDERECO, NUMERO, ENDCOMPL, BAIRRO, CIDADE, COD_IBGE, UF, CEP, TELEFONE, CELULAR, "
    "FAX, EMAIL, WEBSITE, CNPJ, IE, IM, DATA, TIPO, TP_JUR, ATIVIDADE, LIMITE_CRED, CLASFIC, SUFRAMA, NR_INTEG, "
    "PERC_DESC, PERC_COMI, COD_TRANS, NOME_TRANS, NR_PARCELAS, COND_PGTO, ");

// Ends in a comma like kColunasCadastro, and is shared by the part-number search and two product
// lists, so a column added here reaches all three.
const QString kColunasFichaProd = QStringLiteral(
    "ID, CODIGO, ESTOQUE_MIM, COD_BARRA, COD_REDUZ, COD_GRUPO, DESCRICAO, PC_CUSTO, PRECO, MARG_CONTR, SALDO, "
    "TIPO_PROD, UNIDADE, NCM, ORIGEM, TRIB_ICMS, MARCA, MODELO, ENCOMENDA, APL_DESC, NR_INTEG, INTEGRA_ET, "
    "TIPO_ALIQ, COMISSAO, CFOP, ");

// The product columns of the part-number search.
const QString kProdutoPorFabricante =
    QStringLiteral("select ") + kColunasFichaProd + QStringLiteral("INTEGRA_ET, PERC_ICMS, ATIVO, SEQUENCIA from PRODUTO");

// Shared by cdsPesqVeiculos and cdsPesqCadVeiculo, which start with the same statement but hold
// their rows separately.
const QString kVeiculos = QStringLiteral(
    "select ID, COD_CLI, NOME_CLI, PLACA, ANO_FABR, ANO_MOD, MODELO, COR, MOTORISTA, MARCA, OBS, CHASSIS, "
    "CATEGORIA, KM, NOME_SEGURO, NOM_CORRETORA, FONE_CORRETORA, NR_APOLICE, DT_VIGEN from VEICULOS");
const QString kTabelasPreco = QStringLiteral("select ID_TABPRECO, NOME_TAB from PRECOPROD order by SEQUENCIA");
const QString kEmbalagens = QStringLiteral("select CODIGO, DESCRICAO from EMBALAGENS");
const QString kPedidos = QStringLiteral("select * from PEDIDO");

// The statement of the missing-items list, as the screens extend it.
const QString kFaltas = QStringLiteral(
    "  select a.nr_req , a.hora , a.data_emi , a.data_entre , a.cod_pro , a.cod_fabr , a.unid , a.qtde , "
    "a.pc_custo , a.status , a.nr_intit , a.nr_integ , a.obs,b.descricao, 'N' as ST,b.PRECO  from falta a "
    "inner join produto b   on a.cod_pro = b.codigo   ");

// The credit balance; a sum with no rows counts as 0. Both parameters take the
// party's code.
const QString kSaldoCredito = QStringLiteral(
    "select coalesce(sum(case when E_S = 'E' and COD_CLI = :COD_CLI then VALOR end), 0) as TOTALENTRADA, "
    "coalesce(sum(case when E_S = 'S' and COD_CLI = :COD_CLI_SAIDA then VALOR end), 0) as TOTALSAIDA, "
    "coalesce(sum(case when E_S = 'E' and COD_CLI = :COD_CLI then VALOR end), 0) "
    "- coalesce(sum(case when E_S = 'S' and COD_CLI = :COD_CLI_SAIDA then VALOR end), 0) as SALDO "
    "from CREDITO where COD_CLI = :COD_CLI or COD_CLI = :COD_CLI_SAIDA");

// Has neither "where" nor "order by": it is the default of cdsPesqCredito and also the base to
// which fPesquisarCredito adds both.
const QString kCredito = QStringLiteral(
    "select a.ID, a.COD_CLI, a.DATA, a.VALOR, a.NR_INTEG, a.E_S, a.NR_PEDIDO, b.NOME from CREDITO a "
    "inner join CADASTRO b on a.COD_CLI = b.CODCAD");

// Used twice, as the default of cdsBuscaFabProd and again by the scroll handler of cdsPesqCadPro,
// which has to put it back after a part-number search.
const QString kFabricantesDoProduto = QStringLiteral(
    "select ID, COD_PRO, NOME_PRO, PRECO, MARCA, NUMERO, SALDO, CUSTO, COD_BARRA from FABRICANTES "
    "where COD_PRO = :cod_pro");

// Built during static initialization from the strings above. Within one source file these are
// initialized from top to bottom, so the constants used here must stay above this table. An entry
// with two values leaves tabela empty, which means that no update table is set.
const std::vector<Lista> kListas = {
    {&TdmPesquisa::cdsPesqCadastro,
     "select " + kColunasCadastro
         + "ATIVO, SEQU_ROTA, DIA_SEMA_AC, TIPO_FECHAM, CFOP, SIMPLES, ROTA, INDFINAL from CADASTRO"},
    {&TdmPesquisa::cdsPesqCadGeral,
     "select " + kColunasCadastro
         + "COD_VEND, NOME_VEND, TABPRECO, ID_TABPRECO, ATIVO, FORMUL_NF, CFOP, ROTA, CODPLCONTA, CODCENTROCUST, "
           "SIMPLES, OBS, INDFINAL, CODEMP, NF_PERC from CADASTRO"},
    {&TdmPesquisa::cdsLocCadastro,
     "select CODCAD, FANTASIA, NOME from CADASTRO where ATIVO = 'S' and ID_TABPRECO = :ID_TABPRECO order by FANTASIA"},
    {&TdmPesquisa::cdsPesqContato,
     "select CODCONTATO, NOME, NOMECAD, CODCAD, FONE, CEL, EMAIL, DATA, DATANASC, CARGO, SETOR from CONTATO"},
    {&TdmPesquisa::cdsPesqEnderecos,
     "select ID, COD_CLI, ENDERECO, NUMERO, BAIRRO, CIDADE, COD_IBGE, UF, CEP, TIPO, COMPLEMENTO, OBS from ENDERECOS"},
    {&TdmPesquisa::cdsPesqUsuarios,
     "select CODUSUARIO, NOME, SENHA, ADM, EXC, CADASTRO, VENDAS, COMPRAS, ESTOQUE, PAGAR, RECEBER, CAIXA, "
     "SALDOCAIXA, RELATORIOS, VERCUSTO from USUARIO"},
    {&TdmPesquisa::cdsPesqBancos,
     "select ID, CODBANCO, NOMEBANCO, COD_AGEN, NOME_AGEM, CONTA, ENDERECO, BAIRRO, CIDADE, UF, TELEFONE, GERENTE, "
     "NUM_INICIO, NUM_FIM, PROX_NUM, JUROS, MULTA, DESCONTO, ACRESCIMO, IMG_CODBARRA, ARQ_LOGO, DEMONSTRATIVO, "
     "MARG_SUPERIOR, COD_CEDENTE, LICENCA, NR_INTEG, INST_CAIXA, MSG1, MSG2, MSG3, MSG4, MSG5, NR_SEQUENCIA, "
     "DADOCONFIG1 from BANCOS order by CODBANCO"},
    {&TdmPesquisa::cdsPesqParam, "select ID, CHAVE, DESCRICAO, CODIGO, OBSERVACAO from PARAMETROS"},
    {&TdmPesquisa::cdsPesqVeiculos, kVeiculos},
    {&TdmPesquisa::cdsPesqCadVeiculo, kVeiculos},
    {&TdmPesquisa::cdsLocVeiculo, "select ID, PLACA, MODELO, MARCA from VEICULOS"},
    {&TdmPesquisa::cdsPesqCidade, "select ID, COD_IBGE, CIDADE, UF from CIDADES"},
    {&TdmPesquisa::cdsPesqBairros, "select IDBAIRRO, BAIRRO, CIDADE, CEP, UF, VALOR_A, TAXA_A from BAIRROS"},
    {&TdmPesquisa::cdsPesqClassCliente, "select ID, CLASS, TIPO, MSG from CLASCLI"},
    {&TdmPesquisa::cdsPesqICMS,
     "select ID, UF, NOME, ICMS_EMIS, ICMS_ENTR, ICMS_CRED, IVA, CFOP, ICMS_INT, FCP from ICMS"},
    {&TdmPesquisa::cdsPesqCFOP,
     "select CODIGO, DESCRICAO, IPI, IPI_B_ICMS, ICMS, VENDAS, STATUS, PIS, COFINS, IRLP, CSLL, ICMS_SUB, TRIB_ICMS, "
     "ICMS_CRED, ISS, CST_PIS, CST_COFINS, FCP_ST from CFOP"},
    {&TdmPesquisa::cdsPesqObsNF, "select ID, DADOS, MSG from OBS_NF"},
    {&TdmPesquisa::cdsPesqFormaPgto,
     "select ID, COD_PGTO, DESCRICAO, PERC_JURO, PERC_DESCONTO, QTDE, PRAZO, ATIVAR, STATUS, TIPO, CODCAIXA, "
     "LCTOCAIXA, SANGRIA_A, LCTO_CR, DEBITO from FORMAPGTO"},
    {&TdmPesquisa::cdsPesqGrupoProdutos, "select ID, CODIGO, NOME, PERC_COMI, TIPO from GRUPOPROD"},
    {&TdmPesquisa::cdsPesqGrupoServ, "select ID, CODIGO, NOME, PERC_COMI from GRUPOSERV"},
    {&TdmPesquisa::cdsPesqListaServ, "select ID, CODIGO, DESCRICAO from LISTASERV"},
    {&TdmPesquisa::cdsPesqServico,
     "select CODIGO, NOME, PRECO, OBSERVACAO, PERC_COMI, COD_GRUPO, MOD_ISS, LISTSERV, RET_ISS, RET_PIS, RET_COF, "
     "RET_IR, RET_CS, RET_INSS, MOD_PIS, MOD_COFIN, CFOP from SERVICO"},
    {&TdmPesquisa::cdsPesqProduto,
     "select ID, CODIGO, ESTOQUE_MIM, COD_BARRA, COD_REDUZ, COD_GRUPO, DESCRICAO, PC_CUSTO, PRECO, REDU7, REDU12, "
     "REDU18, SALDO, TIPO_PROD, UNIDADE, NCM, ORIGEM, TRIB_ICMS, MARCA, MODELO, ENCOMENDA, APL_DESC, NR_INTEG, "
     "INTEGRA_ET, TIPO_ALIQ, COMISSAO, PESO_BRUTO, PESO_LIQ, IPI, MOD_PIS, MOD_COFINS, ALIQ_CRED, CFOP, ATIVO, "
     "CODANP, LOCALIZACAO, CEST, PERC_DESC, PRECO_PROMO, OBS, MARG_CONTR, PRECO_ATACADO, COD_ORIGINAL from PRODUTO"},
    {&TdmPesquisa::cdsPesqFichaProd, "select " + kColunasFichaProd + "PERC_ICMS, ATIVO, SEQUENCIA from PRODUTO"},
    {&TdmPesquisa::cdsPesqCadPro,
     "select " + kColunasFichaProd + "INTEGRA_ET, PERC_ICMS, ATIVO, SEQUENCIA, PRECO_PROMO, PERC_DESC from PRODUTO"},
    {&TdmPesquisa::cdsPesqTabProd,
     "select CODIGO, DESCRICAO, UNIDADE, PRECO, COD_GRUPO, SEQUENCIA, ATIVO from PRODUTO order by SEQUENCIA"},
    {&TdmPesquisa::cdsPesqMatPrima,
     "select ID, CODIGO, DESCRICAO, COD_GRUPO, UNIDADE, SALDO, ULT_PCCUSTO, LOCALIZACAO, PC_CUSTO, IPI, TIPO_PROD, "
     "OBS from PRODUTO where TIPO_PROD = 'MP'"},
    // The reserve of each manufacturer's item of the product, matched by its
    // part number: one parameter restricts the view, the other the items.
    {&TdmPesquisa::cdsPesqFabricante,
     "select f.ID, f.COD_PRO, f.NOME_PRO, f.PRECO, f.SALDO, f.MARCA, f.NUMERO, f.CUSTO, f.DATA_CUSTO, f.DATA_PRECOV, "
     "f.COD_BARRA, r.SALDO_RESERVA from FABRICANTES f left join (select COD_PRO, COD_FAB, SALDO_RESERVA "
     "from VWSALDO_RESERVA where COD_PRO = :cod_pro_reserva) r on f.NUMERO = r.COD_FAB where f.COD_PRO = :cod_pro",
     "FABRICANTES"},
    {&TdmPesquisa::cdsBuscaFabProd, kFabricantesDoProduto},
    {&TdmPesquisa::cdsLocalizaFab,
     "select ID, COD_PRO, NOME_PRO, PRECO, MARCA, NUMERO, SALDO from FABRICANTES "
     "where COD_BARRA = :numero or NUMERO = :numero"},
    {&TdmPesquisa::cdsPesqProdCliente,
     "select ID, COD_CLIENTE, ID_PROD, COD_PROD, NOME_PROD, PRECO_PROD, PRECO_CLI, COD_FAB, EMBALADO, ATIVO "
     "from PRODCLIENTE"},
    {&TdmPesquisa::cdsPesqProdPreco, kTabelasPreco},
    {&TdmPesquisa::cdsPesqTabProduto, kTabelasPreco},
    {&TdmPesquisa::cdsPesqObsPro, "select ID, COD_PRO, OBS from OBSPRO"},
    {&TdmPesquisa::cdsPesqApli, "select OBS from OBSPRO where COD_PRO = :COD_PRO"},
    {&TdmPesquisa::cdsPesqConjugado,
     "select CODIGO, COD_PRO, DESCR_PROD, QTDE, PC_CUSTO, TIPO, ID from CONJUGADOS where CODIGO = :CODIGO"},
    {&TdmPesquisa::cdsPesqFichaMatPrima,
     "select m.COD_PRO, m.QTDE, m.UNID, m.DIVISOR, m.TIPO_PROD, m.CUSTO, m.DESCR_MP, m.COD_MP, m.TIPO, m.INT_ET, "
     "m.ID, m.QTDE * p.PC_CUSTO as pc_mpprod from MP_PROD m inner join PRODUTO p on p.CODIGO = m.COD_MP "
     "where m.COD_PRO = :codPro",
     "MP_PROD"},
    {&TdmPesquisa::cdsPesqFichaCj,
     "select c.CODIGO, c.COD_PRO, c.DESCR_PROD, c.QTDE, c.PC_CUSTO, c.TIPO, c.ID, "
     "cast(coalesce(c.QTDE * coalesce(x.CUSTO_TOT, p.PC_CUSTO, 0), 0) as numeric(15,4)) as pc_cjprod "
     "from CONJUGADOS c left join PRODUTO p on p.CODIGO = c.CODIGO left join PROD_AUX x on x.COD_PRO = c.CODIGO "
     "where c.COD_PRO = :cod_pro",
     "CONJUGADOS"},
    {&TdmPesquisa::cdsPesqTabSubs, "select COD_PRO, UF, IVA, ID, IVA_S from TABSUBS where COD_PRO = :cod_pro"},
    {&TdmPesquisa::cdsPesqProdEmbala,
     "select e.CODIGO, e.COD_EMBALAGEM, e.COD_PRO, e.COD_BARRA, b.DESCRICAO from EMBALAGENSPROD e "
     "inner join EMBALAGENS b on b.CODIGO = e.COD_EMBALAGEM where e.COD_PRO = :cod_pro order by e.CODIGO",
     "EMBALAGENSPROD"},
    {&TdmPesquisa::cdsPesqEmbalagens, kEmbalagens},
    {&TdmPesquisa::cdsLocEmbalagens, kEmbalagens},
    {&TdmPesquisa::cdsPesqCustoFixo, "select CODIGO, DESCRICAO, CUSTO_TOTAL from CUSTOFIXO"},
    {&TdmPesquisa::cdsPesqRotas, "select ID, DESCRICAO, ID_VEICULO, DESC_LINHA, EMBALADO from CAD_ROTA"},
    {&TdmPesquisa::cdsPesqPD, kPedidos},
    {&TdmPesquisa::cdsPesqPDCli, kPedidos},
    {&TdmPesquisa::cdsPedidoCp, "select NR_INTEG, NR_PEDIDO from PEDIDO"},
    {&TdmPesquisa::cdsPesqPDAberto, "select * from ORCAMENTO"},
    {&TdmPesquisa::cdsHistProd,
     "select i.COD_PRO, i.DESCRICAO, i.QTDE, i.PC_UNIT, c.NR_NOTA, c.COD_CLI, c.NOME, c.DATA_EMI from ITENS_CP i "
     "inner join COMPRAS c on c.NR_INTEG = i.NR_INTEG order by c.DATA_EMI desc",
     "ITENS_CP"},
    {&TdmPesquisa::cdsPesqImagensP, "select ID, CAMINHO, NOME, TIPO, NR_INTEG from CADIMAGENS where NR_INTEG = :NR_INTEG"},
    {&TdmPesquisa::cdsPesqGrupoCad, "select ID, DESCRICAO from GRUPOCAD"},
    {&TdmPesquisa::cdsPesqSegmentoCad, "select DESCRICAO, COD_SEGMENTO, ID from SEGMENTO_CAD"},
    {&TdmPesquisa::cdsPesqMarcas, "select ID, DESCRICAO from MARCAS"},
    {&TdmPesquisa::cdsPesqSetor, "select ID, DESCRICAO from SETOR order by ID"},
    {&TdmPesquisa::cdsPesqLog, "select NR_INTEG, DATA, HORA, USUARIO, TPOPER, OBS, IDENTIFIC, SIGLA from TABLOG"},
    {&TdmPesquisa::cdsPesqConfig, "select NOME_PESQUISA from PESQUISAS group by NOME_PESQUISA"},
    {&TdmPesquisa::cdsPesqEmpresa, "select * from EMPRESA order by CODEMPRESA"},
    {&TdmPesquisa::cdsPesqAux,
     "select COD_PLCONTA as CODIGO, CODCCUSTO, DATA_REC, NOMCCUSTO, DESCRICAO, VALOR, "
     "cast('' as varchar(10)) as DATAINI, cast('' as varchar(10)) as DATAFIM from VWMOVIMENTO"},
    {&TdmPesquisa::cdsPesqCredito, kCredito, "CREDITO"},
    {&TdmPesquisa::cdsPesqSaldoCredito, kSaldoCredito},
    {&TdmPesquisa::cdsPesqCadFaltas,
     "select f.NR_REQ, f.HORA, f.DATA_EMI, f.DATA_ENTRE, f.COD_PRO, f.COD_FABR, f.UNID, f.QTDE, f.PC_CUSTO, "
     "f.STATUS, f.NR_INTIT, f.NR_INTEG, f.OBS, p.DESCRICAO, p.PRECO, 'N' as ST from FALTA f "
     "inner join PRODUTO p on p.CODIGO = f.COD_PRO order by p.DESCRICAO",
     "FALTA"},
    {&TdmPesquisa::cdsProdFalta, "select NR_REQ from FALTA where COD_PRO = :cod_pro and STATUS = 'AB'"},
    {&TdmPesquisa::cdsSelecComprasEtiq, {}},
    {&TdmPesquisa::qryPesqPrecoEspec,
     "select COD_CLIENTE, COD_PROD, PRECO_CLI from PRODCLIENTE "
     "where COD_CLIENTE = :cod_cliente and COD_PROD = :cod_prod"},
};

} // namespace

namespace {

// The general search's statement, as the screens know it.
const QString kPesqCadGeral = QStringLiteral(
    "select CODCAD, NOME, FANTASIA, ENDERECO, NUMERO, ENDCOMPL, BAIRRO, CIDADE, COD_IBGE, UF, CEP, TELEFONE, "
    "CELULAR, FAX, EMAIL, WEBSITE, CNPJ, IE, IM,DATA,TIPO, TP_JUR, ATIVIDADE, LIMITE_CRED, CLASFIC,  SUFRAMA, "
    "SIMPLES, NR_INTEG, PERC_DESC, PERC_COMI, COD_TRANS, NOME_TRANS, NR_PARCELAS, COND_PGTO,ATIVO,SEQU_ROTA,"
    "DIA_SEMA_AC,TIPO_FECHAM,CFOP, ROTA, INDFINAL from CADASTRO");

const QString kErroPesquisa = QStringLiteral("Erro ao realizar pesquisa:  ");

// A search that cannot be made: a configured name that is no column of the
// searched table. Nothing is run.
class PesquisaRecusada : public std::runtime_error
{
public:
    // runtime_error keeps bytes, not a QString; toStdString encodes the reason as UTF-8, which
    // preserves its accented letters.
    explicit PesquisaRecusada(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

// A search statement as it is built: its conditions joined with "and", its
// order, and the typed values beside it.
struct Consulta
{
    // Must not contain a "where" or "order by" of its own, since sql() appends both after it.
    QString base;
    QStringList condicoes;
    QString ordem;
    // Names are given without the colon, as in "QTDE" for :QTDE, and each must belong to a
    // placeholder in the base or in a condition.
    std::vector<std::pair<QString, DbValue>> parametros;

    void condicao(const QString& texto) { condicoes << texto; }
    void parametro(const QString& nome, const DbValue& valor) { parametros.emplace_back(nome, valor); }

    // With the base "select ... from CADASTRO", the conditions "ATIVO = 'S'" and "CFOP = 1" and
    // the order "NOME", the text ends in "where ATIVO = 'S' and CFOP = 1 order by NOME". Without
    // conditions or order the matching part is left out. Conditions are joined as they stand, so
    // one that contains "or" would have to bring its own parentheses. The object is not changed,
    // so the call can be repeated.
    SqlComParametros sql() const
    {
        QString texto = base;
        if (!condicoes.isEmpty())
            texto += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
        if (!ordem.isEmpty())
            texto += QStringLiteral(" order by ") + ordem;
        return {texto, parametros};
    }
};

// The activity rule both searches share: "S" shows all but the rows searches
// never show, anything else the active rows only.
QString atividade(const QString& coluna, const QString& vAtivo)
{
    // The comparison is with a capital "S" exactly. A row whose column is null meets neither
    // condition, because SQL does not treat a comparison with null as true.
    return coluna + (vAtivo == QLatin1String("S") ? QStringLiteral(" <> 'Z'") : QStringLiteral(" = 'S'"));
}

// The column condition of a pattern search: "Q" contains, "I" starts with;
// the typed text is matched as written, its wildcards included.
bool porPadrao(const SqlDialect& dialeto, Consulta& consulta, const QString& coluna, const QString& vTipo,
               const QString& vConteudo)
{
    // Any vTipo other than "Q" or "I" adds nothing to the query and returns false, which lets the
    // caller tell an unrestricted search from a pattern search.
    const bool contem = vTipo == QLatin1String("Q");
    if (!contem && vTipo != QLatin1String("I"))
        return false;
    consulta.condicao(condicaoPadrao(coluna, QStringLiteral("CONTEUDO")));
    // The name must be the one given to condicaoPadrao above, since it ties the value to its
    // placeholder. The dialect is passed along because the pattern's value is prepared for the
    // connected database.
    consulta.parametro(QStringLiteral("CONTEUDO"),
                       valorPadrao(dialeto, vConteudo, contem ? Trecho::Contem : Trecho::Inicio));
    return true;
}

// The quoted column a search caption stands for in `tabela`: what the
// search-field table maps it to, when that is a real column of the table.
QString colunaDoCampo(DbConnection& conexao, const QString& tabela, const QString& vCampo)
{
    // A column name cannot be sent as a parameter and has to be written into the statement, so the
    // mapped name is used only after the table's own column list has confirmed it. For tabela
    // "CADASTRO" the prefix "CADASTRO." has nine characters, and a mapping of "CADASTRO.NOME"
    // leaves "NOME" to be looked up. The name put into the SQL is the one the lookup returns,
    // quoted by the dialect.
    const QString definido = fDefineCampo(tabela, vCampo);
    const QString prefixo = tabela + QLatin1Char('.');
    if (definido.startsWith(prefixo)) {
        if (const std::optional<QString> coluna = TableColumns::of(conexao, tabela).column(definido.mid(prefixo.size())))
            return conexao.dialect().quoted(*coluna);
    }
    // Reached both when the mapping lacks the table's prefix and when the name after it is not a
    // column. The exception leaves before a statement is run; both general searches turn it into
    // their message.
    throw PesquisaRecusada(QStringLiteral("o campo de pesquisa \"%1\" não corresponde a uma coluna da tabela %2.")
                               .arg(vCampo, tabela));
}

// Closes the list, gives it the statement and opens it.
void abre(CachedDataSet& lista, const SqlComParametros& consulta)
{
    tSqlPesquisa().AbreCds(lista, consulta);
}

} // namespace

TdmPesquisa::TdmPesquisa() : ConnectedModule("TdmPesquisa")
{
    publish();
    for (const Lista& lista : kListas) {
        CachedDataSet& cds = this->*lista.cds;
        // cdsSelecComprasEtiq is the entry without a statement; SelecionaComprasEtiqueta supplies
        // one each time it opens the list.
        if (!lista.sql.isEmpty())
            cds.setCommandText(lista.sql);
        if (!lista.tabela.isEmpty())
            cds.setUpdateTable(lista.tabela);
        own(cds);
    }

    // Keeps the manufacturer list in step with the current product, but only while the VENDAS /
    // EXIBFAB setting is exactly "SIM". With another value cdsBuscaFabProd is left untouched,
    // including whatever a part-number search put there.
    cdsPesqCadPro.afterScroll = [this](CachedDataSet& produtos) {
        if (fLerConfig(QStringLiteral("VENDAS"), QStringLiteral("EXIBFAB")) != QLatin1String("SIM"))
            return;
        cdsBuscaFabProd.close();
        // The statement is set again on each move because the part-number search in PesqCadProduto
        // gives this list one whose parameter is NUMERO; without this line cod_pro would have no
        // placeholder to fill.
        cdsBuscaFabProd.setCommandText(kFabricantesDoProduto);
        // An empty product list has no row to read CODIGO from, so a default DbValue is passed
        // instead. The list is still reopened, so that the previous product's manufacturers do not
        // stay on show.
        cdsBuscaFabProd.setParam(QStringLiteral("cod_pro"),
                                 produtos.isEmpty() ? DbValue() : produtos.value(QStringLiteral("CODIGO")));
        cdsBuscaFabProd.open();
    };
    // The check comes first because an empty list has no current CODIGO to look up.
    cdsPesqProduto.afterScroll = [](CachedDataSet& produtos) {
        if (!produtos.isEmpty())
            TBuscaCadastro().FBuscaAplicProd(produtos.text(QStringLiteral("CODIGO")));
    };

    cdsPesqProdPreco.afterScroll = [this](CachedDataSet&) { mostraTabela(); };
    ligaPrecoCliente();

    // Every dataset starts closed, whatever state its layout left it in.
    fDesativaCDS(*this);
}

// Searches the parties and leaves the result in cdsPesqCadastro, not in cdsPesqCadGeral. The
// activity condition is there from the start and each branch adds its own: none for an empty
// caption or content, an exact match for a document or telephone, a pattern for other captions. A
// rejected document or telephone returns before abre and keeps the previous result; an exception
// closes the list and is shown, so the caller gets no error either way.
void TdmPesquisa::PesqCadGeral(const QString& vCampo, const QString& vConteudo, const QString& vAtivo,
                               const QString& vRegistro, const QString& vTipo)
{
    Consulta consulta{kPesqCadGeral, {atividade(QStringLiteral("ATIVO"), vAtivo)}, {}, {}};
    const auto tipo = [&] {
        if (vRegistro.isEmpty() || vRegistro == QLatin1String("TODOS"))
            return;
        consulta.condicao(QStringLiteral("TIPO = ") + parametroTexto(QStringLiteral("TIPO")));
        consulta.parametro(QStringLiteral("TIPO"), vRegistro.left(2));
    };

    try {
        // Either one missing is enough: content without a caption, or a caption without content,
        // lists the parties by name with only the activity and type conditions.
        if (vCampo.isEmpty() || vConteudo.isEmpty()) {
            tipo();
            consulta.ordem = QStringLiteral("NOME");
        } else if (vCampo == QLatin1String("CNPJ / CPF")) {
            // The parameter is the value the helper returns, not the text as typed; an empty
            // optional means that the text is not a usable document.
            const std::optional<QString> documento = cnpjCpfPesquisa(vConteudo);
            if (!documento) {
                sharedMessages().warning(QStringLiteral("CNPJ / CPF informado não é válido. Verifique."));
                return;
            }
            consulta.condicao(QStringLiteral("CNPJ = ") + parametroTexto(QStringLiteral("CNPJ")));
            consulta.parametro(QStringLiteral("CNPJ"), *documento);
            tipo();
        } else if (vCampo == QLatin1String("Telefone")) {
            // Works like the document branch: an exact match on the returned value, with no order
            // set.
            const std::optional<QString> telefone = telefonePesquisa(vConteudo);
            if (!telefone) {
                sharedMessages().warning(
                    QStringLiteral("O número do telefone informado não é válido. Lembre-se de informar o DDD."));
                return;
            }
            consulta.condicao(QStringLiteral("TELEFONE = ") + parametroTexto(QStringLiteral("TELEFONE")));
            consulta.parametro(QStringLiteral("TELEFONE"), *telefone);
            tipo();
        } else {
            const QString coluna = colunaDoCampo(connection(), QStringLiteral("CADASTRO"), vCampo);
            // The type condition is added only together with a pattern condition. With a vTipo
            // other than "Q" or "I" the search keeps just the activity condition, still ordered by
            // the chosen column.
            if (porPadrao(connection().dialect(), consulta, coluna, vTipo, vConteudo))
                tipo();
            consulta.ordem = coluna;
        }
        abre(cdsPesqCadastro, consulta.sql());
    } catch (const std::exception& error) {
        // Closed before the message is shown, so that rows from an earlier search are not taken
        // for the result of this one.
        cdsPesqCadastro.close();
        sharedMessages().warning(kErroPesquisa + ui::errorMessage(error));
    }
}

// Searches products into cdsPesqCadPro in one of two ways. Any vFabricante other than "N", an
// empty one included, treats vConteudo as a manufacturer's part number and ignores the remaining
// arguments; its failures reach the caller. With "N" the search goes by field, limited to
// TIPO_PROD 'PR' and the activity rule, and its failures are shown here.
void TdmPesquisa::PesqCadProduto(const QString& vCampo, const QString& vConteudo, const QString& vAtivo,
                                 const QString& vIncremento, const QString& vTipo, const QString& vFabricante)
{
    if (vFabricante != QLatin1String("N")) {
        // The part number leads to one product, whatever its activity or kind.
        abre(cdsBuscaFabProd, {QStringLiteral("select ID, COD_PRO, NOME_PRO, PRECO, MARCA, NUMERO, SALDO, CUSTO "
                                              "from FABRICANTES where NUMERO = ")
                                   + parametroTexto(QStringLiteral("NUMERO")),
                               {{QStringLiteral("NUMERO"), valorTexto(vConteudo)}}});
        cdsBuscaFabProd.first();
        // The code is copied out before the product list is opened, because that list's scroll
        // handler can close and refill cdsBuscaFabProd. If several rows carry the number, the
        // first one read decides. If there is none, the product list is still opened, with an
        // empty code, so that it does not keep the previous result.
        const QString codigo = cdsBuscaFabProd.isEmpty() ? QString() : cdsBuscaFabProd.text(QStringLiteral("COD_PRO"));
        abre(cdsPesqCadPro,
             {kProdutoPorFabricante + QStringLiteral(" where CODIGO = ") + parametroTexto(QStringLiteral("CODIGO")),
              {{QStringLiteral("CODIGO"), codigo}}});
        return;
    }

    try {
        // ATIVO is written with its table name because the base comes from SqlPesqProduto, and the
        // qualified name stays unambiguous if that statement involves another table.
        Consulta consulta{tSqlPesquisa().SqlPesqProduto().sql,
                          {atividade(QStringLiteral("PRODUTO.ATIVO"), vAtivo), QStringLiteral("TIPO_PROD = 'PR'")},
                          {},
                          {}};
        // Kept in a variable because it decides twice: whether there is a field condition, and
        // which order applies when none is configured.
        const bool campoInformado = !vCampo.isEmpty() && !vConteudo.isEmpty();
        QString coluna;
        if (campoInformado) {
            coluna = colunaDoCampo(connection(), QStringLiteral("PRODUTO"), vCampo);
            // Without "S" the column must equal the whole content; with "S" vTipo chooses between
            // contains and starts with. Unlike in PesqCadGeral, the result of porPadrao is not
            // used, since no further condition depends on it.
            if (vIncremento != QLatin1String("S")) {
                consulta.condicao(coluna + QStringLiteral(" = ") + parametroTexto(QStringLiteral("CONTEUDO")));
                consulta.parametro(QStringLiteral("CONTEUDO"), valorTexto(vConteudo));
            } else {
                porPadrao(connection().dialect(), consulta, coluna, vTipo, vConteudo);
            }
        }

        // The configured order takes precedence over the searched column, which in turn takes
        // precedence over DESCRICAO. With ORDERBY set to PRECO, a search by description is
        // therefore ordered by price; with the setting empty it is ordered by the description
        // column.
        const QString ordem = fLerConfig(QStringLiteral("PRODUTOS"), QStringLiteral("ORDERBY"));
        if (!ordem.isEmpty()) {
            // The setting is free text that would end up in the statement, so it has to name one
            // real column of PRODUTO. A list of columns or a trailing "desc" is not a column name
            // and makes the search stop with the message below.
            const std::optional<QString> configurada = TableColumns::of(connection(), QStringLiteral("PRODUTO")).column(ordem);
            if (!configurada)
                throw PesquisaRecusada(
                    QStringLiteral("a ordenação configurada \"%1\" não é uma coluna da tabela PRODUTO.").arg(ordem));
            consulta.ordem = connection().dialect().quoted(*configurada);
        } else {
            consulta.ordem = campoInformado ? coluna : QStringLiteral("DESCRICAO");
        }

        abre(cdsPesqCadPro, consulta.sql());
        for (const char* dinheiro : {"PC_CUSTO", "PRECO", "MARG_CONTR"})
            fFormataGrid(cdsPesqCadPro, QLatin1String(dinheiro));
    } catch (const std::exception& error) {
        cdsPesqCadPro.close();
        sharedMessages().information(kErroPesquisa + ui::errorMessage(error));
    }
}

// Reads the active parties of one price table. The statement from kListas stays in place and only
// its parameter changes, so the list is closed first and opened again to read the new table's
// rows.
void TdmPesquisa::PesqCadastro(int vTabela)
{
    cdsLocCadastro.close();
    cdsLocCadastro.setParam(QStringLiteral("ID_TABPRECO"), vTabela);
    cdsLocCadastro.open();
}

// Reads one party's credit balance as a single row. Entries of 100 and 50 and an exit of 30 give
// TOTALENTRADA 150, TOTALSAIDA 30 and SALDO 120; a party with no movements gets three zeros.
void TdmPesquisa::fCredito(const QString& vCodCli)
{
    // Converted before the list is closed, so a conversion that throws leaves the previous balance
    // in place.
    const int codigo = toInteger(vCodCli);
    cdsPesqSaldoCredito.close();
    cdsPesqSaldoCredito.setParam(QStringLiteral("COD_CLI"), codigo);
    // Entries are summed under COD_CLI and exits under COD_CLI_SAIDA. Both must receive the same
    // code, otherwise SALDO would subtract one party's exits from another's entries.
    cdsPesqSaldoCredito.setParam(QStringLiteral("COD_CLI_SAIDA"), codigo);
    cdsPesqSaldoCredito.open();
}

// Lists credit movements in ID order, for one party or, when the code is empty or only blanks, for
// all of them. Each call builds the statement anew, so a party's condition does not carry over to
// the next search.
void TdmPesquisa::fPesquisarCredito(const QString& vCodCli)
{
    Consulta consulta{kCredito, {}, QStringLiteral("a.ID"), {}};
    const QString codigo = trimText(vCodCli);
    if (!codigo.isEmpty()) {
        consulta.condicao(QStringLiteral("a.COD_CLI = :COD_CLI"));
        consulta.parametro(QStringLiteral("COD_CLI"), toInteger(codigo));
    }
    abre(cdsPesqCredito, consulta.sql());
}

// Runs nothing and only hands out the text for a caller to extend. The text has no "where" or
// "order by" and ends in spaces, so a clause can be appended directly.
QString TdmPesquisa::fPesqFatas() const
{
    return kFaltas;
}

// Selects the purchase items to label, leaving out purchases with STATUS 'BX'. "Total" gives each
// item its purchased quantity; any other vTipoQtde gives every row the same vQtde. For an item
// bought as 12 units with vQtde 3, QTDE is 12 in the first case and 3 in the second.
void TdmPesquisa::SelecionaComprasEtiqueta(const QString& vSelecao, const QString& vTipoQtde, int vQtde)
{
    const bool total = vTipoQtde == QLatin1String("Total");
    Consulta consulta{
        QStringLiteral("select a.STATUS, b.COD_PRO, b.PC_VENDA, c.PRECO, c.DESCRICAO, c.COD_BARRA, ")
            + (total ? QStringLiteral("b.QTDE") : QStringLiteral("cast(:QTDE as integer)"))
            + QStringLiteral(" as QTDE from COMPRAS a inner join ITENS_CP b on a.NR_INTEG = b.NR_INTEG "
                             "inner join PRODUTO c on b.COD_PRO = c.CODIGO"),
        {QStringLiteral("a.STATUS <> 'BX'")},
        {},
        {}};
    // Added only when the statement has the :QTDE placeholder. The cast around it gives the
    // parameter a type, since in a select list no column beside it supplies one.
    if (!total)
        consulta.parametro(QStringLiteral("QTDE"), vQtde);
    // Keeps the items whose purchase set a sale price different from the product's present one.
    // With PRECO 10, a PC_VENDA of 12 is listed, while 10 and 0 are not. Any other vSelecao
    // applies no price condition.
    if (vSelecao == QLatin1String("Parcial"))
        consulta.condicao(QStringLiteral("b.PC_VENDA <> c.PRECO and b.PC_VENDA > 0"));
    abre(cdsSelecComprasEtiq, consulta.sql());
}
