/*
 * Sets up the registry lists and stores new rows in them. The constructor walks two constant
 * tables and gives each CachedDataSet member named there its statement. Most rows added here are
 * appended to a list and stored by fGravaNumerado, which gets its ID from a callback instead of a
 * value fixed beforehand. The exceptions are GravarMatPrimaProd, which inserts by SQL, and
 * fCadConfigPesq, which only posts; both take the ID from their caller. The lists are shared
 * members, so a method that closes or refills one changes what other users of it see.
 */
#include "registry/DmCadastro.h"

#include "business/Cadastro.h"
#include "business/GeraNumeros.h"
#include "business/LerConfig.h"
#include "business/TextFunctions.h"
#include "data/DbError.h"
#include "ui/ErrorHandler.h"
#include "ui/ReconcileError.h"
#include "ui/TechnicalDetail.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

TdmCadastro* dmCadastro = nullptr;

namespace {

// A registry list reads the columns of one table's rows whose key column
// equals the parameter of the same name.
struct RegistryList
{
    // A pointer to member, so the constant table can name a list before any module exists; the
    // constructor applies it to its own object.
    CachedDataSet TdmCadastro::*list;
    const char* table;
    const char* key;
    const char* columns;  // in the order read; "*" for all
};

// The key is what the list is opened by and need not identify a single row: CONTATO is read by
// CODCAD in cdsCadContato and by CODCONTATO in cdsContato, and MP_PROD by COD_PRO or by ID. Check
// which list a screen uses before changing a key or its columns.
const RegistryList kRegistryLists[] = {
    {&TdmCadastro::cdsCadGeral, "CADASTRO", "CODCAD",
     "CODCAD, NOME, FANTASIA, ENDERECO, NUMERO, ENDCOMPL, BAIRRO, CIDADE, COD_IBGE, UF, CEP, TELEFONE, "
     "CELULAR, FAX, EMAIL, WEBSITE, CNPJ, IE, IM, DATA, TIPO, TP_JUR, ATIVIDADE, LIMITE_CRED, CLASFIC, "
     "SUFRAMA, NR_INTEG, COD_TRANS, NOME_TRANS, PERC_COMI, PERC_DESC, NR_PARCELAS, COND_PGTO, "
     "NOME_CON, FONE_CON, CEL_CON, EMAIL_CON, COD_VEND, NOME_VEND, FORMUL_NF, CFOP, TIPO_FECHAM, "
     "DIA_SEMA_AC, BOLET_PERC, NF_PERC, ABREVIACAO, ROTA, SEQ_ROTA, ID_TABPRECO, TABPRECO, ATIVO, "
     "CODPLCONTA, CODCENTROCUST, SEQU_ROTA, COD_EMBALAGEM, SIMPLES, OBS, CODGRUPOCAD, INDFINAL, "
     "CODBANCO, CODEMP, DATANASC, CODEMP_FINAN, CODEAN, CODEANCOBRA, ESPECIAL, CODSEPARADOR, "
     "TIPO_DESC, CNAE"},
    {&TdmCadastro::cdsUsuarios, "USUARIO", "CODUSUARIO",
     "CODUSUARIO, NOME, SENHA, ADM, EXC, CADASTRO, VENDAS, COMPRAS, ESTOQUE, PAGAR, RECEBER, CAIXA, "
     "SALDOCAIXA, RELATORIOS, VERCUSTO, DESCCAIXA, LIBFINPD, LIBNFPD, SISTEMA, ALT, VISUAL, RELAT, "
     "CANCEL"},
    {&TdmCadastro::cdsBancos, "BANCOS", "ID",
     "ID, CODBANCO, NOMEBANCO, COD_AGEN, NOME_AGEM, CONTA, ENDERECO, BAIRRO, CIDADE, UF, TELEFONE, "
     "GERENTE, NUM_INICIO, NUM_FIM, PROX_NUM, JUROS, MULTA, DESCONTO, ACRESCIMO, IMG_CODBARRA, "
     "ARQ_LOGO, DEMONSTRATIVO, MARG_SUPERIOR, COD_CEDENTE, LICENCA, NR_INTEG, INST_CAIXA, MSG1, MSG2, "
     "MSG3, MSG4, MSG5, NR_SEQUENCIA, DADOCONFIG1, NUMBANCO, ESPECIEDOC, CARTEIRA, TAXACOBRANCA, "
     "CAM_LAYOUT_BOL, CNPJ, CAM_REMESSA, CODIGOTRANSMI, NR_REMESSA, CODEMPRESA, DIASCOBRANCA"},
    {&TdmCadastro::cdsParam, "PARAMETROS", "ID", "ID, CHAVE, DESCRICAO, CODIGO, OBSERVACAO"},
    {&TdmCadastro::cdsVeiculos, "VEICULOS", "ID",
     "ID, COD_CLI, NOME_CLI, PLACA, ANO_FABR, ANO_MOD, MODELO, COR, MOTORISTA, MARCA, OBS, CHASSIS, "
     "CATEGORIA, KM, NOME_SEGURO, NOM_CORRETORA, FONE_CORRETORA, NR_APOLICE, DT_VIGEN"},
    {&TdmCadastro::cdsCidades, "CIDADES", "ID", "ID, COD_IBGE, CIDADE, UF"},
    {&TdmCadastro::cdsBairros, "BAIRROS", "IDBAIRRO",
     "IDBAIRRO, BAIRRO, CIDADE, CEP, UF, VALOR_A, TAXA_A"},
    {&TdmCadastro::cdsClassCliente, "CLASCLI", "ID", "ID, CLASS, TIPO, MSG"},
    {&TdmCadastro::cdsICMS, "ICMS", "ID",
     "ID, UF, NOME, ICMS_EMIS, ICMS_ENTR, ICMS_CRED, IVA, CFOP, ICMS_INT, FCP"},
    {&TdmCadastro::cdsCFOP, "CFOP", "CODIGO",
     "CODIGO, DESCRICAO, IPI, IPI_B_ICMS, ICMS, VENDAS, STATUS, PIS, COFINS, IRLP, CSLL, ICMS_SUB, "
     "TRIB_ICMS, ICMS_CRED, ISS, CST_PIS, CST_COFINS, INTEGRADO, FCP_ST, CFOP_E, ID_OBSNF"},
    {&TdmCadastro::cdsGrupoProdutos, "GRUPOPROD", "ID", "ID, CODIGO, NOME, PERC_COMI, TIPO"},
    {&TdmCadastro::cdsProduto, "PRODUTO", "ID",
     "ID, CODIGO, ESTOQUE_MIM, COD_BARRA, COD_REDUZ, DESCRICAO, DESCR_REDUZ, IPI, PC_CUSTO, PESO_LIQ, "
     "PESO_BRUTO, PRECO, SALDO, TIPO_PROD, UNIDADE, ULT_PCCUSTO, NCM, ORIGEM, TRIB_ICMS, MARCA, "
     "MODELO, LOCALIZACAO, OBS, REDU7, REDU12, REDU18, PERC_ICMS, MARG_CONTR, COMISSAO, COD_GRUPO, "
     "INTEGRA_ET, RETORNO, NR_SERIE, VALIDADE, PRECO_PROMO, VALIDADE_PROMO, STATUS, SALDO_PD, "
     "SALDO_PC, APL_DESC, ENCOMENDA, PERC_SUBS, SALDO_INV, ALIQ_CRED, MOD_PIS, MOD_COFINS, CFOP, "
     "RESERVA, NR_INTEG, TIPO_ALIQ, ATIVO, SEQUENCIA, CODANP, COD_CATEGORIA, IMPOSTO, QTDE_CAIXA, "
     "CFOPSAT, TRIB_ICMS_SAT, CEST, PERC_DESC, CUSTO_MEDIO, PERC_ICMS_SAT, APLICACAO, PRECO_ATACADO, "
     "COD_BENEFICIO, CAPACIDADE, QTDE_MINVENDAS, PRAZO_VALIDADE"},
    {&TdmCadastro::cdsFabricante, "FABRICANTES", "ID",
     "ID, ID_PRO, COD_PRO, NOME_PRO, PRECO, SALDO, MARCA, NUMERO, CUSTO, DATA_CUSTO, DATA_PRECOV, "
     "RESERVA, COD_BARRA"},
    {&TdmCadastro::cdsServico, "SERVICO", "CODIGO",
     "CODIGO, NOME, PRECO, OBSERVACAO, PERC_COMI, COD_GRUPO, MOD_ISS, LISTSERV, RET_ISS, RET_PIS, "
     "RET_COF, RET_IR, RET_CS, RET_INSS, MOD_PIS, MOD_COFIN, CFOP"},
    {&TdmCadastro::cdsGrupoServ, "GRUPOSERV", "ID", "ID, CODIGO, NOME, PERC_COMI"},
    {&TdmCadastro::cdsListaServ, "LISTASERV", "ID", "ID, CODIGO, DESCRICAO"},
    {&TdmCadastro::cdsProdCliente, "PRODCLIENTE", "ID",
     "ID, COD_CLIENTE, ID_PROD, COD_PROD, NOME_PROD, PRECO_PROD, PRECO_CLI, COD_FAB, EMBALADO, ATIVO"},
    {&TdmCadastro::cdsProdForn, "PRODUTOFORN", "CODFORNECEDOR",
     "CODFORNECEDOR, CODPRODUTOFORN, CODIGONOSSOPRODUTO, ID, COD_BARRA"},
    {&TdmCadastro::cdsObsPro, "OBSPRO", "ID", "ID, COD_PRO, OBS"},
    {&TdmCadastro::cdsProdConj, "CONJUGADOS", "ID", "CODIGO, COD_PRO, DESCR_PROD, QTDE, PC_CUSTO, TIPO, ID"},
    {&TdmCadastro::cdsMP_PROD, "MP_PROD", "COD_PRO", "*"},
    {&TdmCadastro::cdsCadRota, "CAD_ROTA", "ID", "ID, DESCRICAO, ID_VEICULO, DESC_LINHA, EMBALADO, COD_TRANS"},
    {&TdmCadastro::cdsContrato, "CONTRATO", "IDCONTRATO", "*"},
    {&TdmCadastro::cdsFichaMatPrima, "MP_PROD", "ID",
     "COD_PRO, QTDE, UNID, DIVISOR, TIPO_PROD, CUSTO, DESCR_MP, COD_MP, TIPO, INT_ET, ID"},
    {&TdmCadastro::cdsFichaCj, "CONJUGADOS", "ID", "CODIGO, COD_PRO, DESCR_PROD, QTDE, PC_CUSTO, TIPO, ID"},
    {&TdmCadastro::cdsProdAux, "PROD_AUX", "COD_PRO",
     "ID, COD_PRO, CUSTO_FIXO, CAPAC_PROD, VR_CUSTOF, CUSTO_MP, CUSTO_CJ, CUSTO_TOT, MARG_CONTR, "
     "PR_SUG_VD, CODCUSTO_FIXO"},
    {&TdmCadastro::cdsCustoFixo, "CUSTOFIXO", "CODIGO", "CODIGO, DESCRICAO, CUSTO_TOTAL"},
    {&TdmCadastro::cdsTabSubs, "TABSUBS", "ID", "COD_PRO, UF, IVA, ID, IVA_S"},
    {&TdmCadastro::cdsCadEmbalagem, "EMBALAGENS", "CODIGO", "CODIGO, DESCRICAO"},
    {&TdmCadastro::cdsCadProdEmbala, "EMBALAGENSPROD", "CODIGO",
     "CODIGO, COD_EMBALAGEM, COD_PRO, COD_BARRA"},
    {&TdmCadastro::cdsImagens, "CADIMAGENS", "ID", "ID, CAMINHO, NOME, TIPO, NR_INTEG"},
    {&TdmCadastro::cdsGrupoCad, "GRUPOCAD", "ID", "ID, DESCRICAO"},
    {&TdmCadastro::cdsCadSetor, "SETOR", "ID", "ID, DESCRICAO"},
    {&TdmCadastro::cdsConfigPesq, "PESQUISAS", "NOME_PESQUISA",
     "ID, NOME_PESQUISA, TABELA, CAMPO, NOMECAMPO, CHAVEP, CHAVEE, CAMPOCHAVEE, TELA, PESQ, "
     "TABELACHAVEE, TIPOPESQ"},
    {&TdmCadastro::cdsCadContato, "CONTATO", "CODCAD",
     "CODCONTATO, NOME, NOMECAD, CODCAD, FONE, CEL, EMAIL, DATA, DATANASC, CARGO, SETOR, USUARIO, "
     "SENHA"},
    {&TdmCadastro::cdsCredito, "CREDITO", "ID", "ID, COD_CLI, DATA, VALOR, NR_INTEG, E_S, NR_PEDIDO"},
    {&TdmCadastro::cdsCadUnVendas, "UNVENDA", "COD_PRO", "ID, COD_PRO, SIGLA, DESCRICAO, QTDE"},
    {&TdmCadastro::cdsFormaPgto, "FORMAPGTO", "COD_PGTO",
     "ID, COD_PGTO, DESCRICAO, PERC_JURO, PERC_DESCONTO, QTDE, PRAZO, ATIVAR, STATUS, TIPO, CODCAIXA, "
     "LCTOCAIXA, SANGRIA_A, LCTO_CR, DEBITO, COD_PLCONTA, CODCCUSTO, LCTO_CRED, CNPJ_CREDENCIADO, "
     "TIPO_INTEGRACARTAO, BANDEIRA_CARTAO, CODPGTO_NF"},
    {&TdmCadastro::cdsSegmentoCad, "SEGMENTO_CAD", "ID", "DESCRICAO, COD_SEGMENTO, ID"},
    {&TdmCadastro::cdsCadAux, "CADASTRO_AUX", "CODCAD",
     "ID, CODCAD, F_VISITA, COD_SUPERVISOR, COD_GERENTE, COD_INDICACAO"},
    {&TdmCadastro::cdsEnderecos, "ENDERECOS", "ID",
     "ID, COD_CLI, ENDERECO, NUMERO, BAIRRO, CIDADE, COD_IBGE, UF, CEP, TIPO, COMPLEMENTO, OBS, NOME, "
     "COD_CONTATO"},
    {&TdmCadastro::cdsObsNF, "OBS_NF", "ID", "ID, DADOS, MSG, COD_CFOP, DESC_CFOP"},
    {&TdmCadastro::cdsCadMarcas, "MARCAS", "ID", "ID, DESCRICAO"},
    {&TdmCadastro::cdsCadModelos, "MODELOS", "ID_MARCA", "ID, ID_MARCA, DESCRICAO"},
    {&TdmCadastro::cdsEmpresa, "EMPRESA", "CODEMPRESA", "*"},
    {&TdmCadastro::cdsContato, "CONTATO", "CODCONTATO",
     "CODCONTATO, NOME, NOMECAD, CODCAD, FONE, CEL, EMAIL, DATA, DATANASC, CARGO, SETOR, USUARIO, "
     "SENHA, RG, CPF, RAMAL, TIPOCONTATO"},
};

// Lists whose statement is more than one table's rows by a key: a condition
// of their own, a joined column shown only, a parameter named otherwise.
// A joined list locates its rows by ID alone: the joined column is no column
// of the table written.
struct OtherList
{
    CachedDataSet TdmCadastro::*list;
    const char* statement;
    const char* updateTable;  // the one table written, for joined lists (by ID)
    const char* displayOnly;  // the joined column
};

// The parameter name is part of each entry's contract with the code that opens the list:
// cdsCadFaltas filters NR_REQ but expects the parameter NR_INTEG. cdsAtuProduto and cdsConfigMenu
// take no parameter and read their whole table.
const OtherList kOtherLists[] = {
    {&TdmCadastro::cdsMatPrima,
     "select ID, CODIGO, DESCRICAO, COD_GRUPO, UNIDADE, SALDO, ULT_PCCUSTO, LOCALIZACAO, PC_CUSTO, IPI, "
     "TIPO_PROD, ATIVO, OBS from PRODUTO where ID = :ID and (TIPO_PROD <> 'PR' or TIPO_PROD is null)",
     nullptr, nullptr},
    // A code whose product is gone is still listed, to be corrected or removed.
    {&TdmCadastro::cdsCodigoForn,
     "select T.ID, T.COD_CLI, T.COD_PRO, T.COD_PROFORN, P.DESCRICAO, T.COD_BARRAFORN from TABPRODFORN T "
     "left join PRODUTO P on T.COD_PRO = P.CODIGO where T.COD_CLI = :COD_CLI",
     "TABPRODFORN", "DESCRICAO"},
    {&TdmCadastro::cdsFornecedor,
     "select F.ID, F.COD_PRO, F.COD_FORN, C.NOME from FORN_PRODUTOS F "
     "inner join CADASTRO C on F.COD_FORN = C.CODCAD where F.COD_PRO = :COD_PRO",
     "FORN_PRODUTOS", "NOME"},
    {&TdmCadastro::cdsCadFaltas,
     "select NR_REQ, HORA, DATA_EMI, DATA_ENTRE, COD_PRO, COD_FABR, DESCRICAO, UNID, QTDE, PC_CUSTO, STATUS, "
     "NR_INTIT, NR_INTEG, OBS from FALTA where NR_REQ = :NR_INTEG",
     nullptr, nullptr},
    {&TdmCadastro::cdsAtuProduto,
     "select ID, CODIGO, DESCRICAO, UNIDADE, PC_CUSTO, PRECO, ORIGEM, TRIB_ICMS, CFOP, CFOPSAT, TRIB_ICMS_SAT, NCM "
     "from PRODUTO",
     nullptr, nullptr},
    // Codes are unique only per product kind: an item shows one active product
    // of its code, so products sharing it do not list the item twice.
    {&TdmCadastro::cdsTabPrecoProd,
     "select a.ID, a.ID_TABPRECO, a.NOME_TAB, a.COD_PRO, a.PRECO, b.DESCRICAO, a.EMBALADO, b.SEQUENCIA, a.PC_OFERTA, "
     "b.ATIVO from PRECOPROD a inner join PRODUTO b on b.ID = (select min(p.ID) from PRODUTO p "
     "where p.CODIGO = a.COD_PRO and p.ATIVO = 'S') "
     "where a.ID_TABPRECO = :ID_TABPRECO order by b.SEQUENCIA",
     "PRECOPROD", nullptr},
    {&TdmCadastro::cdsConfigMenu,
     "select ID, NOMECAMPO, DESCRICAO, VERSAOA, VERSAOB, VERSAOC, VERSAOD, VERSAOCUSTOM, TELA from MENUCONFIG "
     "order by ID",
     nullptr, nullptr},
};

// Where the list's statement joins a column in, a row is found again by its
// ID alone. Every other list finds it by the values its columns had when read,
// so a row another workstation changed meanwhile is refused, not overwritten.
void locaPorId(CachedDataSet& list)
{
    list.setKeyFields({QStringLiteral("ID")});
}

// The next value of a table's ID for fGravaNumerado: null when the generator
// failed (it has reported why), so that nothing is stored under ID 0.
std::function<DbValue()> proximoId(const QString& table)
{
    // The table name is captured by value because the returned function is called after proximoId
    // has ended. Each call asks the generator for a new number.
    return [table]() -> DbValue {
        const std::int64_t id = fGeraCodigo(table, QStringLiteral("ID"));
        return id > 0 ? DbValue(id) : DbValue();
    };
}

// Why the database refused a change, in the user's words, with the engine's
// own (English) words below for support. Our own refusals are Portuguese.
QString motivoRecusa(const DbError& error)
{
    // The text picked here by kind of error is joined at the end to the engine's message; the
    // branches that return early show the message alone.
    QString text;
    switch (error.kind()) {
    case DbError::Kind::Conflict:
        // Its message already tells it in the user's words.
        return error.message();
    case DbError::Kind::DuplicateKey:
        text = QStringLiteral("Já existe um registro com a mesma chave.");
        break;
    case DbError::Kind::NotNull:
        text = QStringLiteral("Um campo obrigatório ficou vazio.");
        break;
    case DbError::Kind::ForeignKey:
        text = QStringLiteral("O registro está ligado a outro que não existe ou que o usa.");
        break;
    case DbError::Kind::Check:
        text = QStringLiteral("Um valor não atende às regras da tabela.");
        break;
    case DbError::Kind::Truncation:
        text = QStringLiteral("Um texto é maior ou um número é maior do que o campo comporta.");
        break;
    case DbError::Kind::ConnectionLost:
    case DbError::Kind::Other:
        // Without an engine code there are no engine words to set apart, so the message stands
        // alone. With a code, the user gets a general sentence and the engine's message as detail.
        if (error.code() == 0)
            return error.message();
        text = QStringLiteral("O banco de dados recusou a alteração.");
        break;
    }
    return ui::withTechnicalDetail(text, error.message());
}

// A refused change of a list goes to the reconcile dialog with the values of
// the row under the cursor (the one the screen was editing); the user's choice
// is honoured at once.
void perguntaAoRecusar(CachedDataSet& list, const QString& description)
{
    // The handler stays with the list after this function returns, so it holds its own copy of the
    // description.
    list.onReconcileError = [description](CachedDataSet& cds, const DbError& error) {
        ui::RefusedChange change{description, {}, motivoRecusa(error)};
        // An empty list has no row under the cursor to read; the dialog then gets the description
        // and the reason without values.
        if (!cds.isEmpty()) {
            for (const DataSetField& field : cds.fields())
                change.values.emplace_back(field.name, cds.text(field.name));
        }
        // Only Discard acts here; with another choice the handler leaves the pending changes as
        // they are.
        if (ui::askReconcileError(change) == ui::ReconcileChoice::Discard)
            cds.cancelUpdates();
    };
}

} // namespace

// Configures the lists from the two tables first, then attaches the handlers of individual lists,
// and closes everything last. A new single-table list needs only an entry in kRegistryLists; one
// with its own condition or a join belongs in kOtherLists.
TdmCadastro::TdmCadastro() : ConnectedModule("TdmCadastro")
{
    publish();
    for (const RegistryList& r : kRegistryLists) {
        CachedDataSet& list = this->*r.list;
        // %3 is used twice, as column and as parameter name. For cdsParam this gives "select ID,
        // CHAVE, DESCRICAO, CODIGO, OBSERVACAO from PARAMETROS where ID = :ID". The names go into
        // the SQL unescaped, which works because they come from the constant table.
        list.setCommandText(QStringLiteral("select %1 from %2 where %3 = :%3")
                                .arg(QLatin1String(r.columns), QLatin1String(r.table), QLatin1String(r.key)));
        own(list);
    }
    for (const OtherList& o : kOtherLists) {
        CachedDataSet& list = this->*o.list;
        list.setCommandText(QString::fromLatin1(o.statement));
        // A null updateTable marks a statement over a single table, which keeps the default way of
        // finding its rows.
        if (o.updateTable) {
            list.setUpdateTable(QString::fromLatin1(o.updateTable));
            locaPorId(list);
        }
        if (o.displayOnly)
            list.setDisplayOnly(QString::fromLatin1(o.displayOnly));
        own(list);
    }
    // These get no statement here; whoever uses one must set it before opening, as
    // FVerificaParamentro does with cdsAux.
    for (CachedDataSet* list : {&cdsAuxCadastro, &cdsAux, &cdsPesqcontrato})
        own(*list);
    perguntaAoRecusar(cdsGrupoProdutos, QStringLiteral("grupos de produtos"));
    // A value set in PC_OFERTA is handed to FTotOfertas. The lambda holds this, which is sound
    // because the list is a member of the same object.
    cdsTabPrecoProd.setValidator(QStringLiteral("PC_OFERTA"),
                                 [this](CachedDataSet&, const DbValue& oferta) { FTotOfertas(oferta); });
    // Every dataset starts closed, whatever state its layout left it in.
    fDesativaCDS(*this);
}

// Adds a finished product with a generated code. The digit count is read first, then the fixed and
// given values are filled in, and the code and ID are taken only while storing. The returned code
// alone does not prove the row was stored: it stays filled if storing fails after a code was
// taken, so callers need vGravado to tell.
QString TdmCadastro::fCadastrar(CachedDataSet& vCds, const QString& vDescricao, const QString& vUnid,
                                const QString& vOrigem, const QString& vIcms, const QString& vCfop,
                                const QString& vNcm, const QString& vCodBarra, Currency vPreco, bool* vGravado)
{
    // Cleared before anything can throw, so a caller that catches an exception finds false and not
    // an old value.
    if (vGravado)
        *vGravado = false;
    // Nothing below appends a row, so the setValue calls rely on pAbrirCadastro leaving vCds ready
    // to receive values.
    TCadastro().pAbrirCadastro(vCds, QStringLiteral("I"), QStringLiteral("-1"), QStringLiteral("I"));
    int digitos = 0;
    try {
        digitos = toInteger(fLerConfig(QStringLiteral("PRODUTOS"), QStringLiteral("DIGITOS")));
    } catch (const std::exception& error) {
        // Abandons the row just begun before reporting, so the list is not left in the middle of
        // an insertion.
        vCds.cancel();
        throw std::runtime_error(
            QStringLiteral("O número de dígitos do código de produto (configuração PRODUTOS - DIGITOS) é inválido: ")
                .append(ui::errorMessage(error))
                .toStdString());
    }
    vCds.setValue(QStringLiteral("DESCRICAO"), vDescricao);
    vCds.setValue(QStringLiteral("UNIDADE"), vUnid);
    vCds.setValue(QStringLiteral("ORIGEM"), vOrigem);
    vCds.setValue(QStringLiteral("TRIB_ICMS"), vIcms);
    vCds.setValue(QStringLiteral("CFOP"), vCfop);
    vCds.setValue(QStringLiteral("NCM"), vNcm);
    vCds.setValue(QStringLiteral("PRECO"), vPreco.toDbValue());
    // These fixed values decide where the product shows up: ATIVO 'S' lets cdsTabPrecoProd pick it
    // for a price table item, and TIPO_PROD 'PR' keeps it out of cdsMatPrima.
    vCds.setValue(QStringLiteral("SALDO"), 0);
    vCds.setValue(QStringLiteral("INTEGRA_ET"), QStringLiteral("S"));
    vCds.setValue(QStringLiteral("ATIVO"), QStringLiteral("S"));
    vCds.setValue(QStringLiteral("TIPO_PROD"), QStringLiteral("PR"));
    vCds.setValue(QStringLiteral("COD_BARRA"), vCodBarra);

    // The code and the ID are taken afresh together whenever another
    // workstation stored either first.
    QString codigo;
    const auto proximoProduto = proximoId(QStringLiteral("PRODUTO"));
    // The callback may run more than once. Each run overwrites codigo, so what is returned belongs
    // to the last attempt; a null result means there is no number to store under.
    const bool gravado = fGravaNumerado(vCds, QStringLiteral("ID"), [&]() -> DbValue {
        codigo = fGeraCodigoPro(QStringLiteral("PR"), digitos);
        if (codigo.isEmpty())
            return {};
        const DbValue id = proximoProduto();
        if (id.isNull()) {
            // The code was obtained but its ID was not, so it is dropped: the caller must not
            // receive a code that no row carries.
            codigo.clear();
            return {};
        }
        // CODIGO is written on every attempt, so the row must be back in edit mode before it is
        // set.
        vCds.edit();
        vCds.setValue(QStringLiteral("CODIGO"), codigo);
        return id;
    });
    if (vGravado)
        *vGravado = gravado;
    return codigo;
}

// Links a supplier's product code and bar code to our product. It closes and reopens cdsProdForn
// for its own use, so a screen showing a supplier's codes there must load them again afterwards.
// The result tells whether the row was stored.
bool TdmCadastro::CadastraProdutoFornecedor(const QString& CodPro, const QString& CodProForn,
                                            const QString& CodFornecedor, const QString& CodBarra)
{
    cdsProdForn.close();
    cdsProdForn.setParam(QStringLiteral("CODFORNECEDOR"), QString());
    cdsProdForn.open();
    cdsProdForn.append();
    cdsProdForn.setValue(QStringLiteral("CODFORNECEDOR"), CodFornecedor);
    cdsProdForn.setValue(QStringLiteral("CODIGONOSSOPRODUTO"), CodPro);
    cdsProdForn.setValue(QStringLiteral("CODPRODUTOFORN"), CodProForn);
    cdsProdForn.setValue(QStringLiteral("COD_BARRA"), CodBarra);
    return fGravaNumerado(cdsProdForn, QStringLiteral("ID"), proximoId(QStringLiteral("PRODUTOFORN")));
}

namespace {

// Stores the row just appended to a list the screen keeps open and shows the
// list as stored: a refused row has been dropped, silently; a database that
// could not be reached (reported) leaves the row pending, unread over.
void gravaEReabre(CachedDataSet& list, const QString& table)
{
    // The result is not passed on, so callers of gravaEReabre cannot tell from it whether the row
    // was stored; they see it only in the list.
    fGravaNumerado(list, QStringLiteral("ID"), proximoId(table));
    // Reopening only a closed list matters: one still open may hold the pending row, which a new
    // read would lose. The list is read again with the parameter it already had.
    if (!list.active())
        list.open();
}

} // namespace

// Expects cdsFornecedor to be open already, normally on the same product: the reload uses the
// list's own COD_PRO parameter, not vcod_pro. The supplier's NOME is not set because it comes from
// the join when the list is read again.
void TdmCadastro::CadProdFornecedor(int vCod_forn, const QString& vcod_pro)
{
    cdsFornecedor.append();
    cdsFornecedor.setValue(QStringLiteral("COD_PRO"), vcod_pro);
    cdsFornecedor.setValue(QStringLiteral("COD_FORN"), vCod_forn);
    gravaEReabre(cdsFornecedor, QStringLiteral("FORN_PRODUTOS"));
}

// Follows the same path as CadProdFornecedor, and likewise needs cdsCadUnVendas open beforehand.
// ID is left unset, since the callback supplies it while storing.
void TdmCadastro::pCadUnVendas(const QString& vCodPro, const QString& vSigla, const QString& vNome, Currency vQtde)
{
    cdsCadUnVendas.append();
    cdsCadUnVendas.setValue(QStringLiteral("COD_PRO"), vCodPro);
    cdsCadUnVendas.setValue(QStringLiteral("SIGLA"), vSigla);
    cdsCadUnVendas.setValue(QStringLiteral("DESCRICAO"), vNome);
    cdsCadUnVendas.setValue(QStringLiteral("QTDE"), vQtde.toDbValue());
    gravaEReabre(cdsCadUnVendas, QStringLiteral("UNVENDA"));
}

// Inserts straight into MP_PROD, past cdsMP_PROD and cdsFichaMatPrima, so either list shows the
// new row only after a reload. The caller must supply an unused vID: no number is generated and no
// second attempt is made here.
void TdmCadastro::GravarMatPrimaProd(int vID, const QString& vCodPro, const QString& vUnid, const QString& vTipo_pro,
                                     const QString& vDesc_mp, const QString& vTipo, const QString& vInt_Entr,
                                     const QString& vCOD_MP, double vQtde, Currency vDivisor, Currency vCusto)
{
    // The eleven values bind by position and must follow the column list, which differs from the
    // order of the method's parameters: vID comes first there and last here. A quantity that
    // quantidadeSeisCasas rejects throws before the statement runs.
    qryGravarCadastro.execSQL(
        QStringLiteral("insert into MP_PROD (COD_PRO, QTDE, UNID, DIVISOR, TIPO_PROD, CUSTO, DESCR_MP, COD_MP, TIPO, "
                       "INT_ET, ID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {vCodPro, quantidadeSeisCasas(vQtde), vUnid, vDivisor.toDbValue(), vTipo_pro, vCusto.toDbValue(), vDesc_mp,
         vCOD_MP, vTipo, vInt_Entr, vID});
}

// Appends one search setting to vCds, which must be open and have the columns listed for
// cdsConfigPesq. It stops at post with the ID given; unlike the methods using fGravaNumerado, it
// takes no other number if that one is in use.
void TdmCadastro::fCadConfigPesq(CachedDataSet& vCds, int vID, const QString& vNomePesq, const QString& vTabela,
                                 const QString& vCampo, const QString& vNomeCampo, const QString& vChaveP,
                                 const QString& vChaveE, const QString& vCampoChaveE, const QString& vTabelaChaveE,
                                 const QString& vTela, const QString& vPesq, const QString& vTipoPesq)
{
    vCds.append();
    vCds.setValue(QStringLiteral("ID"), vID);
    vCds.setValue(QStringLiteral("NOME_PESQUISA"), vNomePesq);
    vCds.setValue(QStringLiteral("TABELA"), vTabela);
    vCds.setValue(QStringLiteral("CAMPO"), vCampo);
    vCds.setValue(QStringLiteral("NOMECAMPO"), vNomeCampo);
    vCds.setValue(QStringLiteral("CHAVEP"), vChaveP);
    vCds.setValue(QStringLiteral("CHAVEE"), vChaveE);
    vCds.setValue(QStringLiteral("CAMPOCHAVEE"), vCampoChaveE);
    vCds.setValue(QStringLiteral("TELA"), vTela);
    vCds.setValue(QStringLiteral("PESQ"), vPesq);
    vCds.setValue(QStringLiteral("TABELACHAVEE"), vTabelaChaveE);
    vCds.setValue(QStringLiteral("TIPOPESQ"), vTipoPesq);
    vCds.post();
}

// True when at least one PARAMETROS row has both this key and this code. It borrows cdsAux,
// replacing its statement and leaving it open on this result, so a caller cannot keep rows of its
// own there across the call.
bool TdmCadastro::FVerificaParamentro(const QString& vChave, const QString& vSigla)
{
    cdsAux.close();
    cdsAux.setCommandText(QStringLiteral("select CODIGO from PARAMETROS where CHAVE = :CHAVE and CODIGO = :CODIGO"));
    cdsAux.setParam(QStringLiteral("CHAVE"), vChave);
    cdsAux.setParam(QStringLiteral("CODIGO"), vSigla);
    cdsAux.open();
    return !cdsAux.isEmpty();
}

// Only starts the edit: nothing here opens cdsCadAux or sets its CODCAD, so the party's row must
// be loaded first.
void TdmCadastro::AbreCadAux()
{
    cdsCadAux.edit();
}

// Converts a floating-point quantity to an exact decimal with six places by way of its printed
// digits. 2.5 prints as 2.50000000000000e+00: mantissa 250000000000000, exponent 0, shift -8, so
// dividing by 10^8 leaves 2500000 units, which is 2.500000. Going through fifteen digits drops
// binary noise, so a value entered as a decimal tie is still rounded as a tie.
Decimal quantidadeSeisCasas(double value)
{
    if (!std::isfinite(value))
        throw std::runtime_error("A quantidade não é um número válido");
    // Fifteen significant digits: d.dddddddddddddde±x, the value as it is written.
    char text[32];
    // The sign is taken off here and put back at the end, so that rounding treats both signs
    // alike. The longest output, with a three-digit exponent, has 21 characters and fits the
    // buffer.
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    __extension__ __int128 mantissa = 0;
    const char* p = text;
    for (; *p && *p != 'e'; ++p) {
        // Skipping everything but digits also passes over the decimal separator, whichever
        // character the locale prints.
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    }
    const int exponent = std::atoi(p + 1);
    // value = mantissa × 10^(exponent − 14); six decimals: × 10^6.
    int shift = exponent - 14 + 6;
    // From here units counts millionths, scaled up or down from the mantissa according to the sign
    // of shift.
    __extension__ __int128 units = mantissa;
    if (shift >= 0) {
        for (; shift > 0; --shift) {
            units *= 10;
            // Checking after each step stops the loop long before 128 bits could overflow. 10^12
            // has shift 4 and reaches 10^18, which fits in 64 bits; 10^13 has shift 5 and reaches
            // 10^19, which throws.
            if (units > std::numeric_limits<std::int64_t>::max())
                throw std::runtime_error("A quantidade é grande demais");
        }
    } else if (shift < -20) {
        // The mantissa is below 10^15, so at these shifts the result is far under half a unit.
        // Leaving early also keeps the divisor at 10^20 or less; an exponent near -300 would
        // otherwise overflow it.
        units = 0;  // below the sixth decimal's half
    } else {
        __extension__ __int128 divisor = 1;
        for (; shift < 0; ++shift)
            divisor *= 10;
        units = mantissa / divisor;
        const auto rest = mantissa % divisor;
        // Rounds to nearest, a tie going to the even unit. 0.0000015 leaves 1 unit and exactly
        // half, and becomes 2; 0.0000005 leaves 0 units and exactly half, and stays 0.
        if (rest * 2 > divisor || (rest * 2 == divisor && units % 2 != 0))
            ++units;
    }
    // The cast cannot lose digits: the scaling-up branch has checked the limit, and the others
    // only make a fifteen-digit mantissa smaller.
    return Decimal{std::int64_t(value < 0 ? -units : units), 6};
}
