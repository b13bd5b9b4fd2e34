/*
 * The suite's database schema for SQL Server 2016 and later: the tables,
 * sequences and procedures of db/schema.sql, which stays the reference. Run by
 * sqlcmd (with -b, so that a refused batch stops the script) in an empty
 * database created with COLLATE Latin1_General_CI_AS.
 *
 * Beside the conventions of db/schema.sql:
 *  - Text is Windows-1252 as on Firebird: VARCHAR and CHAR under a Latin1_General
 *    collation (code page 1252) hold one byte per character, so every width is
 *    the Firebird width in characters; BLOB SUB_TYPE TEXT is VARCHAR(MAX).
 *  - The database collation ignores letter case; secrets the program compares
 *    (USUARIO.SENHA) have a case-sensitive collation of the same code page.
 *  - NUMERIC keeps its precision and scale, DATE and TIME stay DATE and TIME.
 *  - Generators are sequences starting at 1, the first value GEN_ID(G, 1)
 *    hands out on a new Firebird database. No column is IDENTITY: the program
 *    numbers its rows itself.
 *  - SQL Server has no index on an expression: the two such unique indexes of
 *    the Firebird schema are unique indexes of schema-bound views, which SQL
 *    Server creates only with ANSI_NULLS and QUOTED_IDENTIFIER on (set below)
 *    and which need the ODBC defaults (ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS,
 *    CONCAT_NULL_YIELDS_NULL, QUOTED_IDENTIFIER on) in every writing session.
 *  - GO ends a batch: views, procedures and triggers each start their own.
 *
 * Checked without a server by tests/support/tsql_check.py (the T-SQL grammar
 * and constructs newer than SQL Server 2016), and compared with the Firebird
 * tables by tests/sqlserver/compare_schemas.py.
 */

SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

/* Text columns take the database's collation: refuse a database whose code
   page is not Windows-1252, where widths would no longer be characters. */
IF COLLATIONPROPERTY(CONVERT(SYSNAME, DATABASEPROPERTYEX(DB_NAME(), 'Collation')), 'CodePage') <> 1252
    THROW 50000, 'The database collation must use code page 1252 (Latin1_General_CI_AS).', 1;
GO


/* ------------------------------------------------------------------ */
/* Generators                                                          */
/* ------------------------------------------------------------------ */

/* Integration number: identifies one document across all tables. */
CREATE SEQUENCE GEN_NR_INTEG AS BIGINT START WITH 1 INCREMENT BY 1;

/* Identifier of invoice items (ITENS_NF.NR_ITENSNF). */
CREATE SEQUENCE GEN_NR_ITENSNF AS BIGINT START WITH 1 INCREMENT BY 1;


/* ------------------------------------------------------------------ */
/* EMPRESA: companies (issuers) registered in the database             */
/* ------------------------------------------------------------------ */

CREATE TABLE EMPRESA (
    CODEMPRESA        INTEGER NOT NULL,
    RAZAOSOCIAL       VARCHAR(80),
    NOMEFANTASIA      VARCHAR(40),
    ENDERECO          VARCHAR(80),
    NUMERO            VARCHAR(10),
    ENDCOMPL          VARCHAR(60),
    BAIRRO            VARCHAR(50),
    CIDADE            VARCHAR(50),
    UF                CHAR(2),
    CEP               VARCHAR(10),
    FONE              VARCHAR(20),
    FAX               VARCHAR(20),
    WEBSITE           VARCHAR(100),
    /* CNPJ and IE are kept as typed, with or without punctuation. */
    CNPJ              VARCHAR(20),
    IE                VARCHAR(18),
    IM                VARCHAR(20),
    /* Tax regime as in the NF-e CRT field: 1 Simples Nacional,
       2 Simples over the gross-revenue limit, 3 normal regime. */
    REGTRIB           CHAR(1),
    /* PIS/COFINS rates of the company (percent). */
    PIS               NUMERIC(15,4),
    COFINS            NUMERIC(15,4),
    PERC_ISS          NUMERIC(15,4),
    /* Simples Nacional ICMS credit rate printed on invoices. */
    ALIQ_CRED         NUMERIC(15,4),
    /* Monthly late-payment interest (percent). */
    JUROS             NUMERIC(15,4),
    /* Withholdings applied to service invoices: R_* switch each one on
       ('S'/'N'), P_* hold the rates (percent). */
    R_IRRF            CHAR(1),
    R_PIS             CHAR(1),
    R_COFINS          CHAR(1),
    R_CSLL            CHAR(1),
    R_ISS             CHAR(1),
    R_INSS            CHAR(1),
    R_OUTROS          CHAR(1),
    P_PIS             NUMERIC(15,4),
    P_COFINS          NUMERIC(15,4),
    P_CSLL            NUMERIC(15,4),
    P_ISS             NUMERIC(15,4),
    P_IRPJ            NUMERIC(15,4),
    /* Electronic invoice (NF-e) issuing settings. */
    NUMCERTIF         VARCHAR(100),
    SENHACERTIF       VARCHAR(50),
    FOREMINORMAL      CHAR(1),
    FOREMICONTIG      CHAR(1),
    FOREMIDPEC        CHAR(1),
    FOREMIFSDA        CHAR(1),
    FOREMISCAN        CHAR(1),
    CAMINHOARQ        VARCHAR(200),
    UFDEST            CHAR(2),
    HOMOLOGA          CHAR(1),
    PRODUCAO          CHAR(1),
    TIPEMINORM        CHAR(1),
    TIPEMICOMPLM      CHAR(1),
    TIPOEMIAJUST      CHAR(1),
    VISUALMENSAG      CHAR(1),
    CNAEEMP           VARCHAR(10),
    /* IBGE code of the company's municipality. */
    CODCIDADE         INTEGER,
    ARQUJPGLOGOMARCA  VARCHAR(200),
    EMAIL             VARCHAR(100),
    /* Layout of the printed invoice (DANFE). */
    IMPRIDESCPROP     CHAR(1),
    IMPRITOTLIQU      CHAR(1),
    MOSTRSTAT         CHAR(1),
    MOSTRPREVIEW      CHAR(1),
    FORMULCONTINUO    CHAR(1),
    TIPOPAGINA        VARCHAR(10),
    NUMVIAS           INTEGER,
    PRODPORPAGIN      INTEGER,
    MARGINF           NUMERIC(9,2),
    MARGESQ           NUMERIC(9,2),
    ESPESSBORDA       INTEGER,
    FONTE             VARCHAR(30),
    MARGSUPERIOR      NUMERIC(9,2),
    MARGDIREITA       NUMERIC(9,2),
    TAMFONTE          INTEGER,
    IMPRDETALHAESPEC  CHAR(1),
    EXIBIRRESCANHOT   CHAR(1),
    EXPANDIRLOGO      CHAR(1),
    CAMINHSALVARQ     VARCHAR(200),
    OBSNOTA           VARCHAR(1000),
    /* Outgoing mail server used to send invoices. */
    HOST              VARCHAR(100),
    SENHA             VARCHAR(50),
    PORTA             INTEGER,
    TIMEOUT           INTEGER,
    /* SAT defaults of the company; the workstation's own values live in
       CONFIG_FISCAL and are only seeded from these. */
    ASSINATURAAC      VARCHAR(400),
    CODATIVACAO       VARCHAR(15),
    CAMARQSAT         VARCHAR(50),
    /* ICMS tax situation used when neither product nor CFOP gives one. */
    CST               CHAR(3),
    CONSTRAINT PK_EMPRESA PRIMARY KEY (CODEMPRESA)
);


/* ------------------------------------------------------------------ */
/* CONFIG_FISCAL: SAT configuration of each issuing company            */
/* ------------------------------------------------------------------ */

CREATE TABLE CONFIG_FISCAL (
    CODEMPRESA        INTEGER NOT NULL,
    ASSINATURASAT     VARCHAR(400),
    CODATIVACAOSAT    VARCHAR(10),
    PATHSAT           VARCHAR(50),
    /* Layout version of the SAT coupon, e.g. '0.08'. */
    VERSAOSAT         CHAR(5),
    CONSTRAINT PK_CONFIG_FISCAL PRIMARY KEY (CODEMPRESA)
);


/* ------------------------------------------------------------------ */
/* PRODUTO: product registry                                           */
/* ------------------------------------------------------------------ */

CREATE TABLE PRODUTO (
    ID                INTEGER NOT NULL,
    /* Zero-padded code; unique only within TIPO_PROD. */
    CODIGO            VARCHAR(10),
    ESTOQUE_MIM       NUMERIC(18,4),
    COD_BARRA         VARCHAR(13),
    COD_REDUZ         VARCHAR(10),
    DESCRICAO         VARCHAR(100),
    DESCR_REDUZ       VARCHAR(40),
    IPI               NUMERIC(15,4),
    PC_CUSTO          NUMERIC(18,4),
    PESO_LIQ          NUMERIC(18,4),
    PESO_BRUTO        NUMERIC(18,4),
    PRECO             NUMERIC(18,2),
    SALDO             NUMERIC(18,4),
    /* 'PR' finished product, 'MP' raw material. */
    TIPO_PROD         CHAR(2),
    UNIDADE           CHAR(2),
    ULT_PCCUSTO       NUMERIC(18,4),
    NCM               CHAR(8),
    /* Origin of the goods (0 national, 1 and 2 imported, ...). */
    ORIGEM            CHAR(1),
    /* ICMS tax situation: CST ('00', '060') or CSOSN ('102', '500'). */
    TRIB_ICMS         CHAR(3),
    MARCA             VARCHAR(50),
    MODELO            VARCHAR(50),
    LOCALIZACAO       VARCHAR(30),
    OBS               VARCHAR(500),
    /* Share of the price that forms the ICMS base at 7, 12 and 18 %. */
    REDU7             NUMERIC(15,4),
    REDU12            NUMERIC(15,4),
    REDU18            NUMERIC(15,4),
    /* Own ICMS rate; zero or less means the state's rate applies. */
    PERC_ICMS         NUMERIC(15,4),
    MARG_CONTR        NUMERIC(15,4),
    COMISSAO          NUMERIC(15,4),
    COD_GRUPO         VARCHAR(10),
    INTEGRA_ET        CHAR(1),
    RETORNO           CHAR(1),
    NR_SERIE          VARCHAR(30),
    VALIDADE          DATE,
    PRECO_PROMO       NUMERIC(18,2),
    VALIDADE_PROMO    DATE,
    STATUS            CHAR(1),
    /* Quantities committed to open sales and purchase orders. */
    SALDO_PD          NUMERIC(18,4),
    SALDO_PC          NUMERIC(18,4),
    APL_DESC          CHAR(1),
    ENCOMENDA         CHAR(1),
    PERC_SUBS         NUMERIC(15,4),
    SALDO_INV         NUMERIC(18,4),
    ALIQ_CRED         NUMERIC(15,4),
    /* PIS and COFINS tax situations (two-digit CST). */
    MOD_PIS           CHAR(2),
    MOD_COFINS        CHAR(2),
    /* Four digits, with or without the dot: '5.102' or '5102'. */
    CFOP              CHAR(5),
    RESERVA           NUMERIC(18,4),
    NR_INTEG          CHAR(10),
    TIPO_ALIQ         VARCHAR(5),
    ATIVO             CHAR(1),
    SEQUENCIA         INTEGER,
    CODANP            VARCHAR(9),
    COD_CATEGORIA     INTEGER,
    /* Approximate tax burden shown on coupons (percent). */
    IMPOSTO           NUMERIC(15,4),
    QTDE_CAIXA        NUMERIC(18,4),
    /* CFOP and ICMS situation printed on SAT coupons. */
    CFOPSAT           VARCHAR(5),
    TRIB_ICMS_SAT     VARCHAR(3),
    CEST              VARCHAR(9),
    PERC_DESC         NUMERIC(15,4),
    CUSTO_MEDIO       NUMERIC(18,4),
    PERC_ICMS_SAT     NUMERIC(15,4),
    APLICACAO         VARCHAR(200),
    PRECO_ATACADO     NUMERIC(18,2),
    /* Tax-benefit code (cBenef) of the state. */
    COD_BENEFICIO     VARCHAR(10),
    CAPACIDADE        NUMERIC(18,4),
    QTDE_MINVENDAS    NUMERIC(18,4),
    /* Shelf life in days. */
    PRAZO_VALIDADE    INTEGER,
    /* Code of the product in the system it was imported from. */
    COD_ORIGINAL      VARCHAR(30),
    CONSTRAINT PK_PRODUTO PRIMARY KEY (ID),
    /* Codes are the stored maximum plus one: two workstations may take the
       same code, and this key refuses the second save. */
    CONSTRAINT UNQ_PRODUTO_CODIGO UNIQUE (TIPO_PROD, CODIGO)
);

/* Order items, price tables and searches join on the product code. */
CREATE INDEX IDX_PRODUTO_CODIGO ON PRODUTO (CODIGO);
CREATE INDEX IDX_PRODUTO_DESCRICAO ON PRODUTO (DESCRICAO);


/* ------------------------------------------------------------------ */
/* CONFIG: business switches, one row per section and key              */
/* ------------------------------------------------------------------ */

CREATE TABLE CONFIG (
    ID                INTEGER NOT NULL,
    SESSAO            VARCHAR(20),
    CONTEUDO          VARCHAR(50),
    /* Always read as text; the caller converts it. */
    VALOR             VARCHAR(100),
    DESCRICAO         VARCHAR(200),
    /* Kind of value, for the administration screen only. */
    TIPO_VALOR        CHAR(1),
    CONSTRAINT PK_CONFIG PRIMARY KEY (ID)
);

/* Not unique: with duplicates the first row returned wins. */
CREATE INDEX IDX_CONFIG_CHAVE ON CONFIG (SESSAO, CONTEUDO);


/* ------------------------------------------------------------------ */
/* CONTROLE: single row of counters handed out by the library          */
/* ------------------------------------------------------------------ */

/* No key: the row is created on first use and updated by its old
   values, so no other column may be required. */
CREATE TABLE CONTROLE (
    NR_INTEG          INTEGER,
    NR_PEDIDO         INTEGER
);

GO

/* One row at most: two workstations creating it at once would otherwise each
   count on a row of their own. The second insert is refused and its counter
   is read afresh. The view gives every row the same key, as the Firebird
   index on the constant 0 does. */
CREATE VIEW dbo.VW_CONTROLE_UMA_LINHA WITH SCHEMABINDING AS
    SELECT 0 AS UMA_LINHA FROM dbo.CONTROLE;
GO

CREATE UNIQUE CLUSTERED INDEX UNQ_CONTROLE_UMA_LINHA ON dbo.VW_CONTROLE_UMA_LINHA (UMA_LINHA);


/* ------------------------------------------------------------------ */
/* PESQUISAS: search-column captions and the columns they stand for    */
/* ------------------------------------------------------------------ */

CREATE TABLE PESQUISAS (
    ID                INTEGER NOT NULL,
    TABELA            VARCHAR(31),
    /* The caption the user sees above a search column. */
    NOMECAMPO         VARCHAR(50),
    CAMPO             VARCHAR(31),
    /* The search screen the row belongs to, and how the screens use it. */
    NOME_PESQUISA     VARCHAR(20),
    CHAVEP            CHAR(1),
    CHAVEE            CHAR(1),
    CAMPOCHAVEE       VARCHAR(15),
    TELA              CHAR(1),
    PESQ              CHAR(1),
    TABELACHAVEE      VARCHAR(30),
    TIPOPESQ          VARCHAR(10),
    CONSTRAINT PK_PESQUISAS PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* USUARIO: users of the suite, one 'S'/'N' column per permission      */
/* ------------------------------------------------------------------ */

CREATE TABLE USUARIO (
    CODUSUARIO        INTEGER NOT NULL,
    /* Typed in upper case by the login boxes. */
    NOME              VARCHAR(15),
    SENHA             VARCHAR(8) COLLATE Latin1_General_CS_AS,
    ADM               CHAR(1),
    EXC               CHAR(1),
    CADASTRO          CHAR(1),
    VENDAS            CHAR(1),
    COMPRAS           CHAR(1),
    ESTOQUE           CHAR(1),
    PAGAR             CHAR(1),
    RECEBER           CHAR(1),
    CAIXA             CHAR(1),
    SALDOCAIXA        CHAR(1),
    RELATORIOS        CHAR(1),
    VERCUSTO          CHAR(1),
    DESCCAIXA         CHAR(1),
    LIBFINPD          CHAR(1),
    LIBNFPD           CHAR(1),
    SISTEMA           CHAR(1),
    ALT               CHAR(1),
    VISUAL            CHAR(1),
    RELAT             CHAR(1),
    CANCEL            CHAR(1),
    CONSTRAINT PK_USUARIO PRIMARY KEY (CODUSUARIO)
);


/* ------------------------------------------------------------------ */
/* BANCOS: banks and their collection settings                         */
/* ------------------------------------------------------------------ */

CREATE TABLE BANCOS (
    ID                INTEGER NOT NULL,
    CODBANCO          VARCHAR(3),
    NOMEBANCO         VARCHAR(50),
    COD_AGEN          VARCHAR(10),
    NOME_AGEM         VARCHAR(50),
    CONTA             VARCHAR(20),
    ENDERECO          VARCHAR(80),
    BAIRRO            VARCHAR(50),
    CIDADE            VARCHAR(50),
    UF                CHAR(2),
    TELEFONE          VARCHAR(20),
    GERENTE           VARCHAR(50),
    /* Range and next value of the bank's own document numbers. */
    NUM_INICIO        INTEGER,
    NUM_FIM           INTEGER,
    PROX_NUM          INTEGER,
    JUROS             NUMERIC(15,4),
    MULTA             NUMERIC(15,4),
    DESCONTO          NUMERIC(15,4),
    ACRESCIMO         NUMERIC(15,4),
    IMG_CODBARRA      VARCHAR(200),
    ARQ_LOGO          VARCHAR(200),
    DEMONSTRATIVO     VARCHAR(300),
    MARG_SUPERIOR     NUMERIC(9,2),
    COD_CEDENTE       VARCHAR(20),
    LICENCA           VARCHAR(50),
    NR_INTEG          CHAR(10),
    INST_CAIXA        VARCHAR(300),
    MSG1              VARCHAR(100),
    MSG2              VARCHAR(100),
    MSG3              VARCHAR(100),
    MSG4              VARCHAR(100),
    MSG5              VARCHAR(100),
    NR_SEQUENCIA      INTEGER,
    DADOCONFIG1       VARCHAR(100),
    NUMBANCO          VARCHAR(5),
    ESPECIEDOC        VARCHAR(5),
    CARTEIRA          VARCHAR(5),
    TAXACOBRANCA      NUMERIC(15,4),
    CAM_LAYOUT_BOL    VARCHAR(200),
    CNPJ              VARCHAR(20),
    CAM_REMESSA       VARCHAR(200),
    CODIGOTRANSMI     VARCHAR(30),
    NR_REMESSA        INTEGER,
    CODEMPRESA        INTEGER,
    /* Days the bank takes to credit a collected receivable; null or 0
       falls back to CONFIG RECEBER/DLIBERACAO_COB. */
    DIASCOBRANCA      INTEGER,
    CONSTRAINT PK_BANCOS PRIMARY KEY (ID)
);

CREATE INDEX IDX_BANCOS_CODBANCO ON BANCOS (CODBANCO);


/* ------------------------------------------------------------------ */
/* RECEBER: receivables, one row per instalment of a document          */
/* ------------------------------------------------------------------ */

CREATE TABLE RECEBER (
    DOC               VARCHAR(15),
    NR_INTEG          CHAR(10) NOT NULL,
    COD_CLI           INTEGER,
    NOME_CLI          VARCHAR(100),
    COD_VEND          INTEGER,
    NOM_VEND          VARCHAR(100),
    COD_PLCONTA       VARCHAR(5),
    DATA_EMI          DATE,
    VALOR_VD          NUMERIC(18,2),
    SIGLA_SIS         CHAR(2),
    STATUS            CHAR(2),
    NR_ORDEM          CHAR(5),
    VALOR             NUMERIC(18,4),
    VALOR_REC         NUMERIC(18,4),
    DATA_VEN          DATE,
    VALOR_AB          NUMERIC(18,4),
    NR_INTVD          CHAR(10),
    COD_PGTO          CHAR(2),
    NR_CHEQUE         CHAR(10),
    OBS               VARCHAR(300),
    ID_CONDI          VARCHAR(10),
    CODCCUSTO         VARCHAR(3),
    SITUACAO          CHAR(1),
    CODEMPRESA        INTEGER,
    PERCDESCONTO      NUMERIC(18,4),
    DESCONTO          NUMERIC(18,4),
    ATIVO             VARCHAR(1),
    VLR_FUNRURAL      NUMERIC(18,4),
    DATA_DESCONTO     DATE,
    COD_BANCO         VARCHAR(3),
    /* Day the bank credits the instalment, and the days it took. */
    DATA_LIB          DATE,
    DIASCOBRANCA      INTEGER,
    /* Receivable searches and bank slips. */
    DATA_REC          DATE,
    JUROS             NUMERIC(18,4),
    DESPESAS          NUMERIC(18,4),
    PERC_COMI         NUMERIC(15,4),
    COMISSAO          NUMERIC(18,4),
    COD_CAIXA         INTEGER,
    NR_BOLETO         VARCHAR(20),
    TP_DOC            VARCHAR(5)
);

CREATE INDEX IDX_RECEBER_NR_INTEG ON RECEBER (NR_INTEG);


/* ------------------------------------------------------------------ */
/* CONDI_PGTO: instalments of an order's payment condition             */
/* ------------------------------------------------------------------ */

CREATE TABLE CONDI_PGTO (
    ID                INTEGER NOT NULL,
    DOC               VARCHAR(15),
    NR_INTEG          CHAR(10),
    DATA_VEN          DATE,
    DATA_EMI          DATE,
    VALOR             NUMERIC(18,2),
    STATUS            CHAR(2),
    NR_ORDEM          CHAR(5),
    COD_PGTO          CHAR(2),
    DESC_PGTO         VARCHAR(50),
    NR_CHEQUE         CHAR(10),
    COD_CAIXA         INTEGER,
    NR_INTVD          CHAR(10),
    INTEGRADO         CHAR(1),
    INTPG             CHAR(1),
    VALOR_REC         NUMERIC(18,2),
    COD_CLI           INTEGER,
    CHECK_BOLETO      CHAR(1),
    CONSTRAINT PK_CONDI_PGTO PRIMARY KEY (ID)
);

CREATE INDEX IDX_CONDI_PGTO_NR_INTEG ON CONDI_PGTO (NR_INTEG);


/* ------------------------------------------------------------------ */
/* ESTOQUE: stock movements                                            */
/* ------------------------------------------------------------------ */

CREATE TABLE ESTOQUE (
    /* 'PR' production, others by origin of the movement. */
    TIPO_LAN          CHAR(2),
    SIGLA_SIS         CHAR(2),
    ITEM              INTEGER,
    COD_SETOR         INTEGER,
    COD_FUNC          INTEGER,
    COD_PRO           VARCHAR(10),
    DESC_PROD         VARCHAR(100),
    COD_CLI           INTEGER,
    QTDE              NUMERIC(18,4),
    QTDE_E            NUMERIC(18,4),
    QTDE_S            NUMERIC(18,4),
    DATA_EMI          DATE,
    STATUS            CHAR(2),
    UNIDADE           CHAR(2),
    PERIODO           VARCHAR(10),
    NR_INTEG          CHAR(10),
    /* 'E' entry, 'S' exit. */
    E_S               CHAR(1),
    DOCUMENTO         VARCHAR(15),
    OBS               VARCHAR(300),
    COD_FAB           VARCHAR(20),
    PC_UNIT           NUMERIC(18,4),
    PC_TOTAL          NUMERIC(18,4),
    PC_VENDA          NUMERIC(18,4),
    DT_PRODUCAO       DATE
);

CREATE INDEX IDX_ESTOQUE_DOCUMENTO ON ESTOQUE (DOCUMENTO);
CREATE INDEX IDX_ESTOQUE_COD_PRO ON ESTOQUE (COD_PRO, DATA_EMI);


/* ------------------------------------------------------------------ */
/* NOTAS: invoice headers                                              */
/* ------------------------------------------------------------------ */

CREATE TABLE NOTAS (
    NR_INTEG          CHAR(10) NOT NULL,
    STATUS            CHAR(2),
    /* Zero-padded to six digits; the next number is the maximum plus one. */
    NR_NOTA           VARCHAR(10),
    NR_PEDIDO         VARCHAR(10),
    /* 'E' entry, 'S' exit. */
    E_S               CHAR(1),
    DATA_EMI          DATE,
    DATA_SAIDA        DATE,
    CODCAD            INTEGER,
    NOME              VARCHAR(100),
    FANTASIA          VARCHAR(100),
    ENDERECO          VARCHAR(100),
    NUMERO            VARCHAR(10),
    BAIRRO            VARCHAR(50),
    CIDADE            VARCHAR(50),
    UF                CHAR(2),
    CEP               VARCHAR(10),
    TELEFONE          VARCHAR(20),
    CNPJ              VARCHAR(20),
    VLR_TOT_NF        NUMERIC(18,2),
    NF_IMP            CHAR(1),
    ENV_EMAIL         CHAR(1),
    COD_VEND          INTEGER,
    NOM_VEND          VARCHAR(100),
    PERC_COMI         NUMERIC(15,4),
    VLR_COMI          NUMERIC(18,2),
    ARQUIVONF         VARCHAR(200),
    CODEMPRESA        INTEGER,
    /* 'NF' invoice, 'NE' entry invoice, ... */
    TIPO_NF           CHAR(2),
    CFOP              VARCHAR(5),
    INTEGRADO         CHAR(1),
    PROTOCOLO         VARCHAR(20),
    ID_SERIE          INTEGER,
    /* 'S' when the buyer is a final consumer. */
    INDFINAL          CHAR(1),
    /* Services typed on the header, with their ISS and withheld income tax. */
    PC_TOTALS         NUMERIC(15,2),
    PERC_ISS          NUMERIC(15,2),
    VLR_ISS           NUMERIC(15,2),
    IRRF_RET          NUMERIC(15,2),
    VLR_IR            NUMERIC(15,2),
    QTDE_VOL          NUMERIC(15,4),
    /* Weights keep the items' four decimals. */
    PESO_LIQ          NUMERIC(15,4),
    PESO_BRU          NUMERIC(15,4),
    /* Totals rebuilt from the items. */
    VLR_TOT_PR        NUMERIC(15,2),
    VLR_TOT_SE        NUMERIC(15,2),
    TOT_DESC          NUMERIC(15,2),
    TOT_ACRES         NUMERIC(15,2),
    BASE_ICMS         NUMERIC(15,2),
    VLR_ICMS          NUMERIC(15,2),
    TBASE_SUBS        NUMERIC(15,2),
    TICMS_SUBS        NUMERIC(15,2),
    VLR_IPI           NUMERIC(15,2),
    VR_PIS            NUMERIC(15,2),
    VR_COFINS         NUMERIC(15,2),
    /* Interstate difference of sales to final consumers, and FCP-ST; kept
       with four decimals like the items' values they add up. */
    TOTALICMSFCP      NUMERIC(18,4),
    TOTALICMSDEST     NUMERIC(18,4),
    TOTALICMSREMET    NUMERIC(18,4),
    TOTALFCP_ST       NUMERIC(18,4),
    /* Financial discount, and the total less it. */
    VRDES_FIN         NUMERIC(15,2),
    VLR_LIQ           NUMERIC(18,2),
    /* IBGE code of the party's municipality (transport manifests). */
    COD_IBGE          VARCHAR(7),
    /* What an invoice made from orders copies from its customer. */
    VLR_DESC          NUMERIC(15,2),
    TIPO_FRETE        VARCHAR(20),
    NAT_OPER          VARCHAR(100),
    ENDCOMPL          VARCHAR(60),
    IE                VARCHAR(20),
    IM                VARCHAR(20),
    SUFRAMA           VARCHAR(20),
    QTDE_PARC         INTEGER,
    COND_PGTO         VARCHAR(40),
    COD_TRANS         INTEGER,
    NOM_TRANS         VARCHAR(100),
    OBS               VARCHAR(1000),
    CONSTRAINT PK_NOTAS PRIMARY KEY (NR_INTEG)
);

CREATE INDEX IDX_NOTAS_NUMERO ON NOTAS (TIPO_NF, NR_NOTA);

/* Invoice numbers are the stored maximum plus one: two workstations may take
   the same number, and this index refuses the second save. It keys the
   narrowest scope the numbering uses (type, company, series), with no series
   or company counting as 0 so that those rows are checked too. The view
   holds the key of the Firebird expression index, column by column; a row
   without type or number has no key there (the expression is NULL), so the
   view leaves it out. */
GO

CREATE VIEW dbo.VW_NOTAS_NUMERO WITH SCHEMABINDING AS
    SELECT TIPO_NF, COALESCE(CODEMPRESA, 0) AS CODEMPRESA, COALESCE(ID_SERIE, 0) AS ID_SERIE,
           LTRIM(RTRIM(NR_NOTA)) AS NR_NOTA
      FROM dbo.NOTAS
     WHERE TIPO_NF IS NOT NULL AND NR_NOTA IS NOT NULL;
GO

CREATE UNIQUE CLUSTERED INDEX UNQ_NOTAS_NUMERO
    ON dbo.VW_NOTAS_NUMERO (TIPO_NF, CODEMPRESA, ID_SERIE, NR_NOTA);


/* ------------------------------------------------------------------ */
/* ITENS_NF: invoice items                                             */
/* ------------------------------------------------------------------ */

CREATE TABLE ITENS_NF (
    /* From CRIANRITENSNF. */
    NR_ITENSNF        INTEGER NOT NULL,
    NR_INTEG          CHAR(10) NOT NULL,
    /* Position of the item in the invoice. */
    ITEM              INTEGER,
    COD_PRO           VARCHAR(15),
    DESCRICAO         VARCHAR(100),
    UNIDADE           CHAR(2),
    NCM               CHAR(8),
    CFOP              VARCHAR(5),
    TRIB_ICMS         CHAR(3),
    QTDE              NUMERIC(15,4),
    PC_UNIT           NUMERIC(15,4),
    VLR_DESC          NUMERIC(15,4),
    PC_TOTAL          NUMERIC(15,4),
    VLR_ACRES         NUMERIC(15,2),
    VLR_FRETE         NUMERIC(18,4),
    PERC_IPI          NUMERIC(15,2),
    VLR_IPI           NUMERIC(15,2),
    PERC_ICMS         NUMERIC(15,2),
    BASE_ICMS         NUMERIC(15,2),
    VLR_ICMS          NUMERIC(15,2),
    /* Share of the value that forms the ICMS base: 100 is no reduction. */
    REDUCAO           NUMERIC(15,2),
    /* Added-value percentage (MVA), ICMS-ST base and value. */
    PERC_SUBS         NUMERIC(15,2),
    BASE_SUBS         NUMERIC(15,2),
    ICMS_SUBS         NUMERIC(15,2),
    /* Interstate difference on sales to final consumers. */
    PERC_FCP          NUMERIC(18,4),
    PERCICMSDEST      NUMERIC(18,4),
    PERCICMSPART      NUMERIC(18,4),
    VRFCPDEST         NUMERIC(18,4),
    VRICMSPARCDEST    NUMERIC(18,4),
    VRICMSPARCREM     NUMERIC(18,4),
    BASE_PROD         NUMERIC(15,4),
    BASE_SERV         NUMERIC(15,4),
    PESO_LIQ          NUMERIC(15,4),
    PESO_BRU          NUMERIC(15,4),
    VR_PIS            NUMERIC(15,2),
    VR_COF            NUMERIC(15,2),
    CRED_ICMS         NUMERIC(15,2),
    /* 'S' when a document discount is shared over this item. */
    APL_DESC          CHAR(1),
    /* What an invoice made from orders copies from its products. */
    UNID              VARCHAR(6),
    CLAS_FISC         VARCHAR(10),
    ORIGEM            CHAR(1),
    TIPO_ITEM         CHAR(2),
    MOD_PIS           CHAR(2),
    MOD_COFIN         CHAR(2),
    CODANP            VARCHAR(9),
    CONSTRAINT PK_ITENS_NF PRIMARY KEY (NR_ITENSNF),
    CONSTRAINT FK_ITENS_NF_NOTAS FOREIGN KEY (NR_INTEG) REFERENCES NOTAS (NR_INTEG)
);

CREATE INDEX IDX_ITENS_NF_NOTA ON ITENS_NF (NR_INTEG, ITEM);


/* ------------------------------------------------------------------ */
/* ITENSNF_AUX: further fiscal data of an invoice item                 */
/* ------------------------------------------------------------------ */

CREATE TABLE ITENSNF_AUX (
    ID                INTEGER NOT NULL,
    /* The item it belongs to. */
    NR_ITENSNF        INTEGER,
    INDESCALA         CHAR(1),
    CNPJFAB           VARCHAR(14),
    C_BENEF           VARCHAR(14),
    NLOTE             VARCHAR(20),
    QLOTE             NUMERIC(18,4),
    DATA_FAB          DATE,
    DATA_VALIDADE     DATE,
    CAGREG            VARCHAR(20),
    PDIF              NUMERIC(18,4),
    VICMSDIF          NUMERIC(18,4),
    VALOR_ICMS_DESONERAC NUMERIC(18,4),
    MODEBCST          NUMERIC(18,4),
    MOT_DESC_ICMS     NUMERIC(18,4),
    NR_INTEG          CHAR(10),
    /* FCP-ST value, rate and base. */
    VERFCP_ST         NUMERIC(18,4),
    PERFCP_ST         NUMERIC(18,4),
    BCFCP_ST          NUMERIC(18,4),
    CONSTRAINT PK_ITENSNF_AUX PRIMARY KEY (ID)
);

CREATE INDEX IDX_ITENSNF_AUX_NOTA ON ITENSNF_AUX (NR_INTEG);


/* ------------------------------------------------------------------ */
/* MDF: register of MDF-e transport manifests                          */
/* ------------------------------------------------------------------ */

CREATE TABLE MDF (
    NR_MDF            INTEGER NOT NULL,
    /* 'AB' open; other statuses come from the write-off. */
    STATUS            CHAR(2),
    /* Registration date; DATA_BX is the write-off date. */
    DATA              DATE,
    CHAVE             VARCHAR(50),
    DATA_BX           DATE,
    CUF               INTEGER,
    CMUN              INTEGER,
    PROTOCOLO         VARCHAR(20),
    CONSTRAINT PK_MDF PRIMARY KEY (NR_MDF)
);


/* ------------------------------------------------------------------ */
/* ICMS: rates of each state                                           */
/* ------------------------------------------------------------------ */

CREATE TABLE ICMS (
    UF                CHAR(2) NOT NULL,
    NOME              VARCHAR(40),
    /* Rate on sales issued to that state (interstate rate). */
    ICMS_EMIS         NUMERIC(15,4),
    /* The state's internal rate. */
    ICMS_INT          NUMERIC(15,4),
    /* Poverty-fund surcharge rate. */
    FCP               NUMERIC(15,4),
    /* Added-value percentage (MVA) of tax substitution. */
    IVA               NUMERIC(15,4),
    ICMS_ENTR         NUMERIC(15,4),
    ICMS_CRED         NUMERIC(15,4),
    CFOP              VARCHAR(5),
    /* Row number of the registry screen; filled by a trigger when absent. */
    ID                INTEGER,
    CONSTRAINT PK_ICMS PRIMARY KEY (UF)
);


/* ------------------------------------------------------------------ */
/* CFOP: fiscal operation codes                                        */
/* ------------------------------------------------------------------ */

CREATE TABLE CFOP (
    /* As written on documents: '5.102'. */
    CODIGO            VARCHAR(5) NOT NULL,
    DESCRICAO         VARCHAR(100),
    /* Default ICMS tax situation of the operation; blank when none. */
    TRIB_ICMS         CHAR(3),
    /* 'E' entry, 'S' exit. */
    E_S               CHAR(1),
    ATIVO             CHAR(1) DEFAULT 'S',
    /* 'S'/'N': which taxes and postings the operation carries. */
    IPI               CHAR(1),
    IPI_B_ICMS        CHAR(1),
    ICMS              CHAR(1),
    VENDAS            CHAR(1),
    STATUS            CHAR(1),
    PIS               CHAR(1),
    COFINS            CHAR(1),
    IRLP              CHAR(1),
    CSLL              CHAR(1),
    ICMS_SUB          CHAR(1),
    ICMS_CRED         CHAR(1),
    ISS               CHAR(1),
    CST_PIS           CHAR(2),
    CST_COFINS        CHAR(2),
    INTEGRADO         CHAR(1),
    FCP_ST            CHAR(1),
    /* The matching entry operation of an exit one. */
    CFOP_E            VARCHAR(5),
    ID_OBSNF          INTEGER,
    CONSTRAINT PK_CFOP PRIMARY KEY (CODIGO)
);


/* ------------------------------------------------------------------ */
/* PEDIDO: sales orders; ITENS_PD: their items                         */
/* ------------------------------------------------------------------ */

CREATE TABLE PEDIDO (
    STATUS            CHAR(2),
    NR_INTEG          CHAR(10) NOT NULL,
    NR_PEDIDO         VARCHAR(10),
    NR_NOTA           VARCHAR(10),
    COD_CLI           INTEGER,
    NOM_CLI           VARCHAR(60),
    CNPJ_CLI          VARCHAR(20),
    ENDE_CLI          VARCHAR(60),
    BAIRRO_CLI        VARCHAR(40),
    NUMERO_CLI        VARCHAR(10),
    CID_CLI           VARCHAR(40),
    CEP_CLI           VARCHAR(9),
    UF_CLI            CHAR(2),
    IE_CLI            VARCHAR(20),
    FONE_CLI          VARCHAR(20),
    CEL_CLI           VARCHAR(20),
    FAX_CLI           VARCHAR(20),
    COD_VEND          INTEGER,
    NOME_VEND         VARCHAR(60),
    DATA_EMI          DATE,
    DT_ENTREG         DATE,
    /* Totals rebuilt from the items by TOTAL_PEDIDO. */
    VLR_TOT_PR        NUMERIC(18,2),
    VLR_FRETE         NUMERIC(18,2),
    VLR_ISS           NUMERIC(18,2),
    VLR_TOT_NF        NUMERIC(18,2),
    VLR_TOT_SE        NUMERIC(18,2),
    VLR_CUSTO         NUMERIC(18,2),
    VR_CUSTOAD        NUMERIC(18,2),
    VLR_TOTAL         NUMERIC(18,2),
    PERC_DESC         NUMERIC(18,2),
    VLR_DESC          NUMERIC(18,2),
    PERC_COMI         NUMERIC(18,2),
    VLR_COMI          NUMERIC(18,2),
    OBS               VARCHAR(500),
    END_ENT           VARCHAR(60),
    NUMERO_ENT        VARCHAR(10),
    CID_ENT           VARCHAR(40),
    UF_ENT            CHAR(2),
    CEP_ENT           VARCHAR(9),
    BAIRRO_ENT        VARCHAR(40),
    COD_PLCONTA       INTEGER,
    COD_TRANS         INTEGER,
    NOM_TRANS         VARCHAR(60),
    PLACA_TRANS       VARCHAR(10),
    CNPJ_TRANS        VARCHAR(20),
    FONE_TRANS        VARCHAR(20),
    VLR_NOTA          NUMERIC(18,2),
    VLR_DUP1          NUMERIC(18,2),
    VLR_DUP2          NUMERIC(18,2),
    VLR_DUP3          NUMERIC(18,2),
    VLR_DUP4          NUMERIC(18,2),
    VLR_DUP5          NUMERIC(18,2),
    VLR_DUP6          NUMERIC(18,2),
    DT_DUP1           DATE,
    DT_DUP2           DATE,
    DT_DUP3           DATE,
    DT_DUP4           DATE,
    DT_DUP5           DATE,
    DT_DUP6           DATE,
    DOC               VARCHAR(20),
    TIPO_NF           VARCHAR(5),
    QTDE_VOL          NUMERIC(18,4),
    DATA_BX           DATE,
    VLR_REC           NUMERIC(18,2),
    VLR_TROCO         NUMERIC(18,2),
    COD_PGTO          INTEGER,
    FORMA_PGTO        VARCHAR(40),
    PERC_ISS          NUMERIC(18,2),
    SINISTRO          VARCHAR(20),
    DT_SINISTRO       DATE,
    VLR_ACRESS        NUMERIC(18,2),
    HR_ENTREGA        TIME,
    DT_NOTA           DATE,
    MARCA             VARCHAR(30),
    PLACA             VARCHAR(10),
    MODELO            VARCHAR(30),
    COR               VARCHAR(20),
    CATEGORIA         VARCHAR(20),
    ANO_FABR          VARCHAR(4),
    ANO_MOD           VARCHAR(4),
    KM                VARCHAR(10),
    CHASSI            VARCHAR(30),
    COD_MEC           INTEGER,
    MECANICO          VARCHAR(40),
    PINTOR            VARCHAR(40),
    FUNILEIRO         VARCHAR(40),
    ENTREGA           CHAR(1),
    SEGURADORA        VARCHAR(40),
    NOM_CORRETOR      VARCHAR(40),
    FONE_CORRETOR     VARCHAR(20),
    DT_VIGEN          DATE,
    CODCAIXA          INTEGER,
    CODCCUSTO         INTEGER,
    ENCERRADO         CHAR(1),
    STATUS_RC         CHAR(1),
    DTPRODUCAO        DATE,
    DTLIBERACAO       DATE,
    CODEMPRESA        INTEGER,
    FORMULARIO        VARCHAR(10),
    CFOP              VARCHAR(5),
    NATUREZA          VARCHAR(60),
    PLACA_PD          VARCHAR(10),
    TABPRECO          INTEGER,
    NR_RECEBER        VARCHAR(10),
    ST_POSVENDA       CHAR(1),
    NOTSPOS           VARCHAR(200),
    VR_ACRESCIMO      NUMERIC(18,2),
    COO               VARCHAR(10),
    VLR_CREDITO       NUMERIC(18,2),
    NECF              VARCHAR(10),
    TIPO_LAN          VARCHAR(5),
    PRAZO_PGTO        VARCHAR(40),
    CODBANCO          INTEGER,
    PRAZO_ENT         VARCHAR(40),
    /* Order searches: returnable containers, sale status, financial discount. */
    ST_VASILHAME      CHAR(1),
    STATUS_VD         CHAR(2),
    DESC_FINANCEIRO   NUMERIC(18,2),
    CONSTRAINT PK_PEDIDO PRIMARY KEY (NR_INTEG)
);

CREATE INDEX IDX_PEDIDO_NR_PEDIDO ON PEDIDO (NR_PEDIDO);

CREATE TABLE ITENS_PD (
    NR_PEDIDO         VARCHAR(10),
    NR_INTEG          CHAR(10) NOT NULL,
    ITEM              INTEGER NOT NULL,
    COD_PRO           VARCHAR(15),
    DESCRICAO         VARCHAR(100),
    COD_FAB           VARCHAR(20),
    UNIDADE           VARCHAR(6),
    QTDE              NUMERIC(18,4),
    PC_UNIT           NUMERIC(18,4),
    PERC_DESC         NUMERIC(18,2),
    PC_TOTAL          NUMERIC(18,2),
    PC_CUSTO          NUMERIC(18,2),
    VLR_DESC          NUMERIC(18,2),
    STATUS            CHAR(2),
    COMI_PROD         NUMERIC(18,2),
    VLR_COMI          NUMERIC(18,2),
    QNTDE_A           NUMERIC(18,4),
    INT_NF            CHAR(10),
    LOCALIZA          VARCHAR(20),
    RETORNO           CHAR(1),
    PERC_ICMS         NUMERIC(18,2),
    ENTREGA           CHAR(1),
    SIT               CHAR(1),
    ENCOMENDA         CHAR(1),
    NR_INTIT          INTEGER,
    PERC_ACRES        NUMERIC(18,2),
    /* 'S' when the order's discount is shared over this item. */
    APL_DESC          CHAR(1),
    DATA_ENTRE        DATE,
    HORA_ENTRE        TIME,
    OBS               VARCHAR(200),
    EMBALADO          CHAR(1),
    SEQUENCIA         INTEGER,
    IMPOSTO           NUMERIC(18,4),
    MARCA             VARCHAR(30),
    CONSTRAINT PK_ITENS_PD PRIMARY KEY (NR_INTEG, ITEM)
);


/* ------------------------------------------------------------------ */
/* Numbering procedures                                                */
/* ------------------------------------------------------------------ */

GO

/* Next integration number; the sequence makes it safe across
   workstations. */
CREATE PROCEDURE CRIANRINTEG
    @VNRINTEG INTEGER OUTPUT
AS
BEGIN
    SET NOCOUNT ON;
    SET @VNRINTEG = NEXT VALUE FOR GEN_NR_INTEG;
END
GO

/* Next invoice-item identifier. */
CREATE PROCEDURE CRIANRITENSNF
    @VNRITENSNF INTEGER OUTPUT
AS
BEGIN
    SET NOCOUNT ON;
    SET @VNRITENSNF = NEXT VALUE FOR GEN_NR_ITENSNF;
END
GO


/* ------------------------------------------------------------------ */
/* Order totals                                                        */
/* ------------------------------------------------------------------ */

/* Rebuilds an order's totals from its items: products, item discounts,
   costs and commissions, then the total as products + services + freight
   + additions - discount - credit. Hands back the new total, NULL when the
   order does not exist. */
CREATE PROCEDURE TOTAL_PEDIDO
    @VNRINTEG CHAR(10),
    @VPCTOTAL NUMERIC(18,2) OUTPUT
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @VPRODUTOS NUMERIC(18,2);
    DECLARE @VDESCITENS NUMERIC(18,2);
    DECLARE @VCUSTO NUMERIC(18,2);
    DECLARE @VCOMISSAO NUMERIC(18,2);

    SELECT @VPRODUTOS = COALESCE(SUM(PC_TOTAL), 0), @VDESCITENS = COALESCE(SUM(VLR_DESC), 0),
           @VCUSTO = COALESCE(SUM(PC_CUSTO * QTDE), 0), @VCOMISSAO = COALESCE(SUM(VLR_COMI), 0)
      FROM ITENS_PD
     WHERE NR_INTEG = @VNRINTEG;

    UPDATE PEDIDO
       SET VLR_TOT_PR = @VPRODUTOS,
           VLR_DESC = @VDESCITENS,
           VLR_CUSTO = @VCUSTO,
           VLR_COMI = @VCOMISSAO,
           VLR_TOT_NF = @VPRODUTOS + COALESCE(VLR_TOT_SE, 0) + COALESCE(VLR_FRETE, 0)
                        + COALESCE(VLR_ACRESS, 0) - @VDESCITENS - COALESCE(VLR_CREDITO, 0)
     WHERE NR_INTEG = @VNRINTEG;

    SET @VPCTOTAL = NULL;
    SELECT @VPCTOTAL = VLR_TOT_NF FROM PEDIDO WHERE NR_INTEG = @VNRINTEG;
END
GO


/* ------------------------------------------------------------------ */
/* Registry and search tables                                          */
/* ------------------------------------------------------------------ */

/* CADASTRO: registered parties (customers, suppliers, carriers, ...). */
CREATE TABLE CADASTRO (
    CODCAD            INTEGER NOT NULL,
    NOME              VARCHAR(100),
    FANTASIA          VARCHAR(100),
    ENDERECO          VARCHAR(100),
    NUMERO            VARCHAR(10),
    ENDCOMPL          VARCHAR(60),
    BAIRRO            VARCHAR(50),
    CIDADE            VARCHAR(50),
    COD_IBGE          VARCHAR(7),
    UF                CHAR(2),
    CEP               VARCHAR(10),
    TELEFONE          VARCHAR(20),
    CELULAR           VARCHAR(20),
    FAX               VARCHAR(20),
    EMAIL             VARCHAR(100),
    WEBSITE           VARCHAR(100),
    /* CPF as ddd.ddd.ddd-dd or CNPJ as dd.ddd.ddd/dddd-dd. */
    CNPJ              VARCHAR(20),
    IE                VARCHAR(20),
    IM                VARCHAR(20),
    DATA              DATE,
    /* First two characters of the kind name. */
    TIPO              VARCHAR(2),
    TP_JUR            CHAR(1),
    ATIVIDADE         VARCHAR(50),
    LIMITE_CRED       NUMERIC(18,2),
    CLASFIC           VARCHAR(20),
    SUFRAMA           VARCHAR(20),
    NR_INTEG          CHAR(10),
    COD_TRANS         INTEGER,
    NOME_TRANS        VARCHAR(100),
    PERC_COMI         NUMERIC(15,4),
    PERC_DESC         NUMERIC(15,4),
    NR_PARCELAS       INTEGER,
    COND_PGTO         VARCHAR(40),
    NOME_CON          VARCHAR(60),
    FONE_CON          VARCHAR(20),
    CEL_CON           VARCHAR(20),
    EMAIL_CON         VARCHAR(100),
    COD_VEND          INTEGER,
    NOME_VEND         VARCHAR(100),
    FORMUL_NF         VARCHAR(10),
    CFOP              VARCHAR(5),
    TIPO_FECHAM       VARCHAR(10),
    DIA_SEMA_AC       VARCHAR(10),
    BOLET_PERC        NUMERIC(15,4),
    NF_PERC           NUMERIC(15,4),
    ABREVIACAO        VARCHAR(20),
    ROTA              VARCHAR(30),
    SEQ_ROTA          INTEGER,
    ID_TABPRECO       INTEGER,
    TABPRECO          VARCHAR(30),
    /* 'S' active; 'Z' never shown by the searches. */
    ATIVO             CHAR(1),
    CODPLCONTA        VARCHAR(5),
    CODCENTROCUST     VARCHAR(3),
    SEQU_ROTA         INTEGER,
    COD_EMBALAGEM     VARCHAR(10),
    SIMPLES           CHAR(1),
    OBS               VARCHAR(500),
    CODGRUPOCAD       INTEGER,
    INDFINAL          CHAR(1),
    CODBANCO          VARCHAR(3),
    CODEMP            INTEGER,
    DATANASC          DATE,
    CODEMP_FINAN      INTEGER,
    CODEAN            VARCHAR(14),
    CODEANCOBRA       VARCHAR(14),
    ESPECIAL          CHAR(1),
    CODSEPARADOR      INTEGER,
    TIPO_DESC         VARCHAR(10),
    CNAE              VARCHAR(10),
    CONSTRAINT PK_CADASTRO PRIMARY KEY (CODCAD)
);

CREATE INDEX IDX_CADASTRO_NOME ON CADASTRO (NOME);

/* CAIXA: cash-book entries. */
CREATE TABLE CAIXA (
    DATA              DATE,
    ENTRADA           NUMERIC(18,2),
    SAIDA             NUMERIC(18,2),
    MOTIVO            VARCHAR(100),
    NR_INTEG          CHAR(10),
    COD_PLCONTA       VARCHAR(5),
    SALDO             NUMERIC(18,2),
    COD_CAIXA         INTEGER,
    COD_OPER          INTEGER,
    COD_PGTO          CHAR(2),
    HORA              TIME,
    STATUS            CHAR(2),
    CODCCUSTO         VARCHAR(3),
    CODEMPRESA        INTEGER
);

/* CENTROCUSTO: cost centres. */
CREATE TABLE CENTROCUSTO (
    ID                INTEGER NOT NULL,
    CODCCUSTO         VARCHAR(3),
    NOMCCUSTO         VARCHAR(60),
    ENDERECO          VARCHAR(100),
    NUMERO            VARCHAR(10),
    BAIRRO            VARCHAR(50),
    CIDADE            VARCHAR(50),
    UF                CHAR(2),
    CEP               VARCHAR(10),
    TELEFONE          VARCHAR(20),
    FAX               VARCHAR(20),
    EMAIL             VARCHAR(100),
    GERENTE           VARCHAR(60),
    CONSTRAINT PK_CENTROCUSTO PRIMARY KEY (ID)
);

/* CAD_ROTA: delivery routes. */
CREATE TABLE CAD_ROTA (
    ID                INTEGER NOT NULL,
    DESCRICAO         VARCHAR(60),
    ID_VEICULO        INTEGER,
    DESC_LINHA        VARCHAR(60),
    EMBALADO          CHAR(1),
    COD_TRANS         INTEGER,
    CONSTRAINT PK_CAD_ROTA PRIMARY KEY (ID)
);

/* VEICULOS: vehicles of parties and of the fleet. */
CREATE TABLE VEICULOS (
    ID                INTEGER NOT NULL,
    COD_CLI           INTEGER,
    NOME_CLI          VARCHAR(100),
    PLACA             VARCHAR(10),
    ANO_FABR          INTEGER,
    ANO_MOD           INTEGER,
    MODELO            VARCHAR(50),
    COR               VARCHAR(20),
    MOTORISTA         VARCHAR(60),
    MARCA             VARCHAR(50),
    OBS               VARCHAR(300),
    CHASSIS           VARCHAR(30),
    CATEGORIA         VARCHAR(20),
    KM                NUMERIC(18,2),
    NOME_SEGURO       VARCHAR(60),
    NOM_CORRETORA     VARCHAR(60),
    FONE_CORRETORA    VARCHAR(20),
    NR_APOLICE        VARCHAR(30),
    DT_VIGEN          DATE,
    CONSTRAINT PK_VEICULOS PRIMARY KEY (ID)
);

/* GRUPOPROD, GRUPOSERV: product and service groups. */
CREATE TABLE GRUPOPROD (
    ID                INTEGER NOT NULL,
    CODIGO            VARCHAR(10),
    NOME              VARCHAR(60),
    PERC_COMI         NUMERIC(15,4),
    TIPO              VARCHAR(2),
    CONSTRAINT PK_GRUPOPROD PRIMARY KEY (ID)
);

CREATE TABLE GRUPOSERV (
    ID                INTEGER NOT NULL,
    CODIGO            VARCHAR(10),
    NOME              VARCHAR(60),
    PERC_COMI         NUMERIC(15,4),
    CONSTRAINT PK_GRUPOSERV PRIMARY KEY (ID)
);

/* LISTASERV: the municipal list of services. */
CREATE TABLE LISTASERV (
    ID                INTEGER NOT NULL,
    CODIGO            VARCHAR(10),
    DESCRICAO         VARCHAR(300),
    CONSTRAINT PK_LISTASERV PRIMARY KEY (ID)
);

/* PAGAR: payables. */
CREATE TABLE PAGAR (
    DOC               VARCHAR(15),
    NR_INTEG          CHAR(10) NOT NULL,
    DATA_VEN          DATE,
    COD_CLI           INTEGER,
    NOM_CLI           VARCHAR(100),
    SIGLA_SIS         CHAR(2),
    COD_BANCO         VARCHAR(3),
    VALOR             NUMERIC(18,4),
    DATA_EMI          DATE,
    DATA_REC          DATE,
    VALOR_REC         NUMERIC(18,4),
    STATUS            CHAR(2),
    OBS               VARCHAR(300),
    NR_CHEQUE         CHAR(10),
    NR_ORDEM          CHAR(5),
    BCO_BAIXA         VARCHAR(3),
    OBS_REC           VARCHAR(300),
    JUROS             NUMERIC(18,4),
    DESCONTOS         NUMERIC(18,4),
    VALOR_AB          NUMERIC(18,4),
    COD_PLCONTA       VARCHAR(5),
    NR_INTVD          CHAR(10),
    CODCCUSTO         VARCHAR(3),
    CODEMPRESA        INTEGER,
    COD_PGTO          CHAR(2),
    TP_DOC            VARCHAR(5),
    CHECK_BOLETO      CHAR(1)
);

CREATE INDEX IDX_PAGAR_NR_INTEG ON PAGAR (NR_INTEG);

/* PARAMETROS: general parameters of the suite. */
CREATE TABLE PARAMETROS (
    ID                INTEGER NOT NULL,
    DESCRICAO         VARCHAR(100),
    VALOR             VARCHAR(200),
    /* Group of the parameter and its code within the group. */
    CHAVE             VARCHAR(20),
    CODIGO            VARCHAR(20),
    OBSERVACAO        VARCHAR(200),
    CONSTRAINT PK_PARAMETROS PRIMARY KEY (ID)
);

/* PEDIDOSCOMPRA: purchase orders. */
CREATE TABLE PEDIDOSCOMPRA (
    NR_INTEG          CHAR(10) NOT NULL,
    NR_PEDIDO         VARCHAR(10),
    COD_CLI           INTEGER,
    DATA_EMI          DATE,
    VLR_TOT_NF        NUMERIC(18,2),
    VLR_DESCONTO      NUMERIC(18,2),
    VLR_TOT_PR        NUMERIC(18,2),
    STATUS            CHAR(2),
    DT_BAIXA          DATE,
    STATUS_RC         CHAR(2),
    CONSTRAINT PK_PEDIDOSCOMPRA PRIMARY KEY (NR_INTEG)
);

/* BAIRROS: districts with their delivery charges. */
CREATE TABLE BAIRROS (
    IDBAIRRO          INTEGER NOT NULL,
    BAIRRO            VARCHAR(50),
    CIDADE            VARCHAR(50),
    CEP               VARCHAR(10),
    UF                CHAR(2),
    VALOR_A           NUMERIC(18,2),
    TAXA_A            NUMERIC(18,2),
    CONSTRAINT PK_BAIRROS PRIMARY KEY (IDBAIRRO)
);

/* CIDADES: municipalities with their IBGE codes. */
CREATE TABLE CIDADES (
    ID                INTEGER NOT NULL,
    COD_IBGE          VARCHAR(7),
    CIDADE            VARCHAR(60),
    UF                CHAR(2),
    CONSTRAINT PK_CIDADES PRIMARY KEY (ID)
);

/* TAB_CEST: tax-substitution item codes with their NCM codes, loaded from a
   spreadsheet; codes keep their dots and repeated loads add rows again. */
CREATE TABLE TAB_CEST (
    CEST              VARCHAR(20),
    NCM               VARCHAR(200),
    DESCRICAO         VARCHAR(1000)
);

/* COMPRAS: purchase invoices. */
CREATE TABLE COMPRAS (
    ID                INTEGER NOT NULL,
    STATUS            CHAR(2),
    BASE_IPI          NUMERIC(15,2),
    PERC_IPI          NUMERIC(15,4),
    NR_NOTA           VARCHAR(10),
    ENTRADA           DATE,
    CFOP              VARCHAR(5),
    COD_CLI           INTEGER,
    DATA_EMI          DATE,
    DT_ENTREGA        DATE,
    BASE_ICMS         NUMERIC(15,2),
    VLR_ICMS          NUMERIC(15,2),
    VLR_TOT_PR        NUMERIC(15,2),
    VLR_FRETE         NUMERIC(15,2),
    VLR_SEGURO        NUMERIC(15,2),
    VLR_IPI           NUMERIC(15,2),
    VLR_TOT_NF        NUMERIC(15,2),
    VLR_TOT_SE        NUMERIC(15,2),
    PERC_DESCONTO     NUMERIC(15,4),
    VLR_DESCONTO      NUMERIC(15,2),
    NR_PEDIDO         VARCHAR(10),
    NR_INTEG          CHAR(10),
    COND_PGTO         VARCHAR(40),
    OBS               VARCHAR(500),
    VLR_LIQ           NUMERIC(15,2),
    VLR_COFINS        NUMERIC(15,2),
    VLR_PIS           NUMERIC(15,2),
    COD_PLCONTA       VARCHAR(5),
    CODCCUSTO         VARCHAR(3),
    INTEGRADO         CHAR(1),
    ARQUIVONF         VARCHAR(200),
    /* The supplier's name as written on the purchase. */
    NOME              VARCHAR(100),
    CONSTRAINT PK_COMPRAS PRIMARY KEY (ID)
);

/* CONTATO: contact people of parties. */
CREATE TABLE CONTATO (
    CODCONTATO        INTEGER NOT NULL,
    NOME              VARCHAR(60),
    NOMECAD           VARCHAR(100),
    CODCAD            INTEGER,
    FONE              VARCHAR(20),
    CEL               VARCHAR(20),
    EMAIL             VARCHAR(100),
    DATA              DATE,
    DATANASC          DATE,
    CARGO             VARCHAR(40),
    SETOR             VARCHAR(40),
    /* Login of the contact on the suite's customer portal. */
    USUARIO           VARCHAR(20),
    SENHA             VARCHAR(20),
    RG                VARCHAR(20),
    CPF               VARCHAR(14),
    RAMAL             VARCHAR(10),
    TIPOCONTATO       VARCHAR(20),
    CONSTRAINT PK_CONTATO PRIMARY KEY (CODCONTATO)
);

/* EMBALAGENS: packagings. */
CREATE TABLE EMBALAGENS (
    CODIGO            VARCHAR(10) NOT NULL,
    DESCRICAO         VARCHAR(60),
    CONSTRAINT PK_EMBALAGENS PRIMARY KEY (CODIGO)
);

/* PRODCLIENTE: customer-specific prices of products. */
CREATE TABLE PRODCLIENTE (
    ID                INTEGER NOT NULL,
    COD_CLIENTE       INTEGER,
    ID_PROD           INTEGER,
    COD_PROD          VARCHAR(10),
    PRECO_CLI         NUMERIC(18,2),
    COD_FAB           VARCHAR(30),
    EMBALADO          CHAR(1),
    ATIVO             CHAR(1),
    NOME_PROD         VARCHAR(100),
    /* The product's own price when the customer price was set. */
    PRECO_PROD        NUMERIC(18,2),
    CONSTRAINT PK_PRODCLIENTE PRIMARY KEY (ID)
);

/* PRECOPROD: numbered price tables, one row per table item. */
CREATE TABLE PRECOPROD (
    ID                INTEGER NOT NULL,
    ID_TABPRECO       INTEGER,
    NOME_TAB          VARCHAR(30),
    COD_PRO           VARCHAR(10),
    PRECO             NUMERIC(18,4),
    EMBALADO          CHAR(1),
    PC_OFERTA         NUMERIC(18,4),
    SEQUENCIA         INTEGER,
    CONSTRAINT PK_PRECOPROD PRIMARY KEY (ID)
);

CREATE INDEX IDX_PRECOPROD_TABELA ON PRECOPROD (ID_TABPRECO, COD_PRO);

/* CENTRALDOC: documents filed for a party. */
CREATE TABLE CENTRALDOC (
    ID                INTEGER NOT NULL,
    CODCLI            INTEGER,
    ST_EMAIL          CHAR(1),
    DESCRICAO         VARCHAR(100),
    DATA              DATE,
    CATEGORIA         VARCHAR(40),
    LINK              VARCHAR(300),
    DATA_EMAIL        DATE,
    HORA_EMAIL        TIME,
    CONSTRAINT PK_CENTRALDOC PRIMARY KEY (ID)
);

/* CONTRDESPESAS: expenses charged to a party. */
CREATE TABLE CONTRDESPESAS (
    ID_DESP           INTEGER NOT NULL,
    CODCLI            INTEGER,
    DATA              DATE,
    CONTABILIDADE     NUMERIC(18,2),
    RH                NUMERIC(18,2),
    INFORMATICA       NUMERIC(18,2),
    OUTROS            NUMERIC(18,2),
    VALOR             NUMERIC(18,2),
    SOLICITANTE       VARCHAR(60),
    RESPONSAVEL       VARCHAR(60),
    CONSTRAINT PK_CONTRDESPESAS PRIMARY KEY (ID_DESP)
);

/* CONTRATO: service contracts of a party. */
CREATE TABLE CONTRATO (
    IDCONTRATO        INTEGER NOT NULL,
    CODCAD            INTEGER,
    ATIVO             CHAR(1),
    CONTRATO          VARCHAR(60),
    MES_VCTO          INTEGER,
    VR_CONTRATO       NUMERIC(18,2),
    DT_CONTRATO       DATE,
    OBS               VARCHAR(500),
    CONSTRAINT PK_CONTRATO PRIMARY KEY (IDCONTRATO)
);

/* MARCAS: product brands. */
CREATE TABLE MARCAS (
    ID                INTEGER NOT NULL,
    DESCRICAO         VARCHAR(60),
    CONSTRAINT PK_MARCAS PRIMARY KEY (ID)
);

/* SEGMENTO_CAD: market segments of parties. */
CREATE TABLE SEGMENTO_CAD (
    ID                INTEGER NOT NULL,
    COD_SEGMENTO      VARCHAR(10),
    DESCRICAO         VARCHAR(60),
    CONSTRAINT PK_SEGMENTO_CAD PRIMARY KEY (ID)
);

/* ORDEMSERVICO: service order headers. */
CREATE TABLE ORDEMSERVICO (
    NR_INTEG          CHAR(10) NOT NULL,
    NR_PEDIDO         VARCHAR(10),
    STATUS            CHAR(2),
    DATA_EMI          DATE,
    COD_CLI           INTEGER,
    VLR_TOT_NF        NUMERIC(18,2),
    CONSTRAINT PK_ORDEMSERVICO PRIMARY KEY (NR_INTEG)
);



/* ------------------------------------------------------------------ */
/* Registry tables of the suite's maintenance and search screens       */
/* ------------------------------------------------------------------ */

/* ICMS rows written before the registry screen numbered them. */
CREATE SEQUENCE GEN_ICMS_ID AS BIGINT START WITH 1 INCREMENT BY 1;
GO

/* SQL Server has no BEFORE trigger: the rows just inserted without a number
   get theirs at once, in the inserting statement's transaction. */
CREATE TRIGGER ICMS_ID ON ICMS AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE ICMS
       SET ID = NEXT VALUE FOR GEN_ICMS_ID
      FROM ICMS INNER JOIN inserted ON inserted.UF = ICMS.UF
     WHERE ICMS.ID IS NULL;
END
GO

/* CLASCLI: customer classes and the message shown with them. */
CREATE TABLE CLASCLI (
    ID                INTEGER NOT NULL,
    CLASS             VARCHAR(20),
    TIPO              CHAR(2),
    MSG               VARCHAR(200),
    CONSTRAINT PK_CLASCLI PRIMARY KEY (ID)
);

/* FABRICANTES: manufacturers' part numbers of a product, with their
   own price, stock and cost. */
CREATE TABLE FABRICANTES (
    ID                INTEGER NOT NULL,
    ID_PRO            INTEGER,
    COD_PRO           VARCHAR(10),
    NOME_PRO          VARCHAR(100),
    /* Sale price of the part number, in cents as the screens show it. */
    PRECO             NUMERIC(18,2),
    SALDO             NUMERIC(18,4),
    MARCA             VARCHAR(50),
    /* The manufacturer's part number. */
    NUMERO            VARCHAR(30),
    CUSTO             NUMERIC(18,2),
    DATA_CUSTO        DATE,
    DATA_PRECOV       DATE,
    RESERVA           NUMERIC(18,4),
    COD_BARRA         VARCHAR(15),
    CONSTRAINT PK_FABRICANTES PRIMARY KEY (ID)
);
CREATE INDEX IX_FABRICANTES_COD_PRO ON FABRICANTES (COD_PRO);
CREATE INDEX IX_FABRICANTES_NUMERO ON FABRICANTES (NUMERO);

/* SERVICO: services sold, with their municipal-tax and withholding flags. */
CREATE TABLE SERVICO (
    CODIGO            VARCHAR(10) NOT NULL,
    NOME              VARCHAR(100),
    PRECO             NUMERIC(18,4),
    OBSERVACAO        VARCHAR(300),
    PERC_COMI         NUMERIC(15,4),
    COD_GRUPO         VARCHAR(10),
    MOD_ISS           CHAR(1),
    /* Item of the municipal service list. */
    LISTSERV          VARCHAR(10),
    RET_ISS           CHAR(1),
    RET_PIS           CHAR(1),
    RET_COF           CHAR(1),
    RET_IR            CHAR(1),
    RET_CS            CHAR(1),
    RET_INSS          CHAR(1),
    MOD_PIS           CHAR(2),
    MOD_COFIN         CHAR(2),
    CFOP              VARCHAR(5),
    CONSTRAINT PK_SERVICO PRIMARY KEY (CODIGO)
);

/* PRODUTOFORN: a supplier's own code for one of our products, read when
   its invoices are imported. */
CREATE TABLE PRODUTOFORN (
    CODFORNECEDOR     VARCHAR(20),
    CODPRODUTOFORN    CHAR(20),
    CODIGONOSSOPRODUTO CHAR(10),
    ID                INTEGER NOT NULL,
    COD_BARRA         VARCHAR(13),
    CONSTRAINT PK_PRODUTOFORN PRIMARY KEY (ID)
);
CREATE INDEX IX_PRODUTOFORN_FORNECEDOR ON PRODUTOFORN (CODFORNECEDOR);

/* OBSPRO: application notes of a product. */
CREATE TABLE OBSPRO (
    ID                INTEGER NOT NULL,
    COD_PRO           VARCHAR(10),
    OBS               VARCHAR(1000),
    CONSTRAINT PK_OBSPRO PRIMARY KEY (ID)
);

/* CONJUGADOS: products sold together with a product (COD_PRO), each
   naming the companion product's code (CODIGO). */
CREATE TABLE CONJUGADOS (
    CODIGO            VARCHAR(10),
    COD_PRO           VARCHAR(10),
    DESCR_PROD        VARCHAR(100),
    QTDE              NUMERIC(15,4),
    PC_CUSTO          NUMERIC(18,4),
    TIPO              CHAR(2),
    ID                INTEGER NOT NULL,
    CONSTRAINT PK_CONJUGADOS PRIMARY KEY (ID)
);

/* MP_PROD: raw materials of a product (COD_PRO), each naming the raw
   material's product code (COD_MP). */
CREATE TABLE MP_PROD (
    COD_PRO           VARCHAR(10),
    QTDE              NUMERIC(15,2),
    UNID              CHAR(2),
    DIVISOR           NUMERIC(15,2),
    TIPO_PROD         CHAR(2),
    CUSTO             NUMERIC(15,2),
    DESCR_MP          VARCHAR(150),
    COD_MP            VARCHAR(10),
    TIPO              CHAR(2),
    INT_ET            CHAR(2),
    ID                INTEGER NOT NULL,
    CONSTRAINT PK_MP_PROD PRIMARY KEY (ID)
);
CREATE INDEX IX_MP_PROD_COD_PRO ON MP_PROD (COD_PRO);

/* PROD_AUX: production costs and suggested price of a product. */
CREATE TABLE PROD_AUX (
    ID                INTEGER NOT NULL,
    COD_PRO           VARCHAR(10),
    CUSTO_FIXO        NUMERIC(18,4),
    CAPAC_PROD        NUMERIC(18,4),
    VR_CUSTOF         NUMERIC(18,4),
    CUSTO_MP          NUMERIC(18,4),
    CUSTO_CJ          NUMERIC(18,4),
    CUSTO_TOT         NUMERIC(18,4),
    MARG_CONTR        NUMERIC(15,4),
    PR_SUG_VD         NUMERIC(18,4),
    CODCUSTO_FIXO     VARCHAR(10),
    CONSTRAINT PK_PROD_AUX PRIMARY KEY (ID)
);

/* CUSTOFIXO: fixed costs shared by production. */
CREATE TABLE CUSTOFIXO (
    CODIGO            VARCHAR(10) NOT NULL,
    DESCRICAO         VARCHAR(60),
    CUSTO_TOTAL       NUMERIC(18,4),
    CONSTRAINT PK_CUSTOFIXO PRIMARY KEY (CODIGO)
);

/* TABSUBS: tax-substitution margins of a product per state. */
CREATE TABLE TABSUBS (
    COD_PRO           VARCHAR(10),
    UF                CHAR(2),
    IVA               NUMERIC(15,4),
    ID                INTEGER NOT NULL,
    IVA_S             NUMERIC(15,4),
    CONSTRAINT PK_TABSUBS PRIMARY KEY (ID)
);

/* EMBALAGENSPROD: packagings a product is sold in, each with its bar code. */
CREATE TABLE EMBALAGENSPROD (
    CODIGO            INTEGER NOT NULL,
    COD_EMBALAGEM     VARCHAR(10),
    COD_PRO           VARCHAR(10),
    COD_BARRA         VARCHAR(14),
    CONSTRAINT PK_EMBALAGENSPROD PRIMARY KEY (CODIGO)
);

/* TABPRODFORN: a supplier's (COD_CLI) code and bar code for a product. */
CREATE TABLE TABPRODFORN (
    ID                INTEGER NOT NULL,
    COD_CLI           INTEGER,
    COD_PRO           VARCHAR(10),
    COD_PROFORN       VARCHAR(20),
    COD_BARRAFORN     VARCHAR(14),
    CONSTRAINT PK_TABPRODFORN PRIMARY KEY (ID)
);

/* CADIMAGENS: pictures attached to a document or registry row. */
CREATE TABLE CADIMAGENS (
    ID                INTEGER NOT NULL,
    CAMINHO           VARCHAR(255),
    NOME              VARCHAR(100),
    TIPO              VARCHAR(10),
    NR_INTEG          CHAR(10),
    CONSTRAINT PK_CADIMAGENS PRIMARY KEY (ID)
);

/* GRUPOCAD and SETOR: groups of parties and company sectors. */
CREATE TABLE GRUPOCAD (
    ID                INTEGER NOT NULL,
    DESCRICAO         VARCHAR(60),
    CONSTRAINT PK_GRUPOCAD PRIMARY KEY (ID)
);

CREATE TABLE SETOR (
    ID                INTEGER NOT NULL,
    DESCRICAO         VARCHAR(60),
    CONSTRAINT PK_SETOR PRIMARY KEY (ID)
);

/* FORN_PRODUTOS: the suppliers (CADASTRO codes) of a product. */
CREATE TABLE FORN_PRODUTOS (
    ID                INTEGER NOT NULL,
    COD_PRO           VARCHAR(10),
    COD_FORN          INTEGER,
    CONSTRAINT PK_FORN_PRODUTOS PRIMARY KEY (ID)
);

/* CREDITO: a party's credit movements: 'E' credit given, 'S' credit used. */
CREATE TABLE CREDITO (
    ID                INTEGER NOT NULL,
    COD_CLI           INTEGER,
    DATA              DATE,
    VALOR             NUMERIC(18,2),
    NR_INTEG          CHAR(10),
    E_S               CHAR(1),
    NR_PEDIDO         VARCHAR(10),
    CONSTRAINT PK_CREDITO PRIMARY KEY (ID)
);
CREATE INDEX IX_CREDITO_COD_CLI ON CREDITO (COD_CLI);

/* FALTA: items missing from stock, requested (NR_REQ) for purchase. */
CREATE TABLE FALTA (
    NR_REQ            CHAR(10),
    HORA              TIME,
    DATA_EMI          DATE,
    DATA_ENTRE        DATE,
    COD_PRO           VARCHAR(10),
    COD_FABR          VARCHAR(30),
    DESCRICAO         VARCHAR(100),
    UNID              CHAR(2),
    QTDE              NUMERIC(18,4),
    PC_CUSTO          NUMERIC(18,4),
    /* 'AB' while still missing. */
    STATUS            CHAR(2),
    NR_INTIT          INTEGER NOT NULL,
    NR_INTEG          CHAR(10),
    OBS               VARCHAR(300),
    CONSTRAINT PK_FALTA PRIMARY KEY (NR_INTIT)
);

/* UNVENDA: further units a product is sold in (a box of 12, ...). */
CREATE TABLE UNVENDA (
    ID                INTEGER NOT NULL,
    COD_PRO           VARCHAR(10),
    SIGLA             VARCHAR(10),
    DESCRICAO         VARCHAR(20),
    QTDE              NUMERIC(18,4),
    CONSTRAINT PK_UNVENDA PRIMARY KEY (ID)
);

/* FORMAPGTO: payment methods of the cash register and the orders. */
CREATE TABLE FORMAPGTO (
    ID                INTEGER NOT NULL,
    COD_PGTO          CHAR(2),
    DESCRICAO         VARCHAR(40),
    PERC_JURO         NUMERIC(15,4),
    PERC_DESCONTO     NUMERIC(15,4),
    /* Number of instalments and days between them. */
    QTDE              INTEGER,
    PRAZO             INTEGER,
    ATIVAR            CHAR(1),
    STATUS            CHAR(1),
    TIPO              VARCHAR(2),
    CODCAIXA          INTEGER,
    LCTOCAIXA         CHAR(1),
    SANGRIA_A         CHAR(1),
    LCTO_CR           CHAR(1),
    DEBITO            CHAR(1),
    COD_PLCONTA       VARCHAR(5),
    CODCCUSTO         VARCHAR(3),
    LCTO_CRED         CHAR(1),
    CNPJ_CREDENCIADO  VARCHAR(18),
    TIPO_INTEGRACARTAO CHAR(1),
    BANDEIRA_CARTAO   VARCHAR(3),
    /* Payment code written on electronic documents. */
    CODPGTO_NF        VARCHAR(2),
    CONSTRAINT PK_FORMAPGTO PRIMARY KEY (ID)
);

/* CADASTRO_AUX: further data of a party (visits, supervisor, manager). */
CREATE TABLE CADASTRO_AUX (
    ID                INTEGER NOT NULL,
    CODCAD            INTEGER,
    F_VISITA          CHAR(2),
    COD_SUPERVISOR    INTEGER,
    COD_GERENTE       INTEGER,
    COD_INDICACAO     INTEGER,
    CONSTRAINT PK_CADASTRO_AUX PRIMARY KEY (ID)
);

/* ENDERECOS: further addresses of a party (delivery, billing). */
CREATE TABLE ENDERECOS (
    ID                INTEGER NOT NULL,
    COD_CLI           INTEGER,
    ENDERECO          VARCHAR(100),
    NUMERO            VARCHAR(10),
    BAIRRO            VARCHAR(50),
    CIDADE            VARCHAR(50),
    COD_IBGE          VARCHAR(7),
    UF                CHAR(2),
    CEP               VARCHAR(10),
    TIPO              VARCHAR(20),
    COMPLEMENTO       VARCHAR(60),
    OBS               VARCHAR(300),
    NOME              VARCHAR(100),
    COD_CONTATO       INTEGER,
    CONSTRAINT PK_ENDERECOS PRIMARY KEY (ID)
);

/* OBS_NF: standard notes printed on invoices of an operation. */
CREATE TABLE OBS_NF (
    ID                INTEGER NOT NULL,
    DADOS             VARCHAR(100),
    MSG               VARCHAR(MAX),
    COD_CFOP          VARCHAR(5),
    DESC_CFOP         VARCHAR(100),
    CONSTRAINT PK_OBS_NF PRIMARY KEY (ID)
);

/* MODELOS: models of a brand (MARCAS). */
CREATE TABLE MODELOS (
    ID                INTEGER NOT NULL,
    ID_MARCA          INTEGER,
    DESCRICAO         VARCHAR(60),
    CONSTRAINT PK_MODELOS PRIMARY KEY (ID)
);

/* SERIE_NF: invoice series. */
CREATE TABLE SERIE_NF (
    ID_SERIE          INTEGER NOT NULL,
    SERIE             VARCHAR(3),
    CONSTRAINT PK_SERIE_NF PRIMARY KEY (ID_SERIE)
);

/* MENUCONFIG: which menu entries each edition of the suite shows. */
CREATE TABLE MENUCONFIG (
    ID                INTEGER NOT NULL,
    NOMECAMPO         VARCHAR(60),
    DESCRICAO         VARCHAR(100),
    VERSAOA           CHAR(1),
    VERSAOB           CHAR(1),
    VERSAOC           CHAR(1),
    VERSAOD           CHAR(1),
    VERSAOCUSTOM      CHAR(1),
    TELA              VARCHAR(60),
    CONSTRAINT PK_MENUCONFIG PRIMARY KEY (ID)
);

/* TABLOG: what users did, one row per operation. */
CREATE TABLE TABLOG (
    NR_INTEG          CHAR(10),
    DATA              DATE,
    HORA              TIME,
    USUARIO           VARCHAR(15),
    TPOPER            VARCHAR(20),
    OBS               VARCHAR(MAX),
    IDENTIFIC         VARCHAR(60),
    SIGLA             VARCHAR(10)
);

/* ITENS_CP: items of a purchase (COMPRAS, by NR_INTEG). */
CREATE TABLE ITENS_CP (
    ID                INTEGER NOT NULL,
    NR_INTEG          CHAR(10),
    COD_PRO           VARCHAR(10),
    DESCRICAO         VARCHAR(100),
    QTDE              NUMERIC(18,4),
    PC_UNIT           NUMERIC(18,4),
    /* The sale price set when the purchase was entered. */
    PC_VENDA          NUMERIC(18,2),
    CONSTRAINT PK_ITENS_CP PRIMARY KEY (ID)
);
CREATE INDEX IX_ITENS_CP_NR_INTEG ON ITENS_CP (NR_INTEG);

/* ORCAMENTO: quotations not yet turned into orders. */
CREATE TABLE ORCAMENTO (
    NR_INTEG          CHAR(10) NOT NULL,
    NR_ORCAMENTO      VARCHAR(10),
    COD_CLI           INTEGER,
    NOM_CLI           VARCHAR(100),
    DATA_EMI          DATE,
    STATUS            CHAR(2),
    VLR_TOTAL         NUMERIC(18,2),
    CONSTRAINT PK_ORCAMENTO PRIMARY KEY (NR_INTEG)
);

GO

/* Quantities of a product and part number held by open orders. */
CREATE VIEW VWSALDO_RESERVA (COD_PRO, COD_FAB, SALDO_RESERVA) AS
    SELECT ITENS_PD.COD_PRO, ITENS_PD.COD_FAB, SUM(ITENS_PD.QTDE)
    FROM ITENS_PD INNER JOIN PEDIDO ON PEDIDO.NR_INTEG = ITENS_PD.NR_INTEG
    WHERE PEDIDO.STATUS = 'AB'
    GROUP BY ITENS_PD.COD_PRO, ITENS_PD.COD_FAB;
GO

/* Money received and paid, by account and cost centre: receipts count
   positive, payments negative. */
CREATE VIEW VWMOVIMENTO (COD_PLCONTA, CODCCUSTO, DATA_REC, NOMCCUSTO, DESCRICAO, VALOR) AS
    SELECT RECEBER.COD_PLCONTA, RECEBER.CODCCUSTO, RECEBER.DATA_REC, CENTROCUSTO.NOMCCUSTO,
           RECEBER.NOME_CLI, RECEBER.VALOR_REC
    FROM RECEBER LEFT JOIN CENTROCUSTO ON CENTROCUSTO.CODCCUSTO = RECEBER.CODCCUSTO
    WHERE RECEBER.DATA_REC IS NOT NULL
    UNION ALL
    SELECT PAGAR.COD_PLCONTA, PAGAR.CODCCUSTO, PAGAR.DATA_REC, CENTROCUSTO.NOMCCUSTO,
           PAGAR.NOM_CLI, -PAGAR.VALOR_REC
    FROM PAGAR LEFT JOIN CENTROCUSTO ON CENTROCUSTO.CODCCUSTO = PAGAR.CODCCUSTO
    WHERE PAGAR.DATA_REC IS NOT NULL;

GO


/* ------------------------------------------------------------------ */
/* Orders grouped into an invoice                                      */
/* ------------------------------------------------------------------ */

/* One row per order that an imported invoice groups. */
CREATE TABLE NOTASAUX (
    NR_NOTA           CHAR(10),
    NR_PEDIDO         CHAR(10),
    NR_INTEG          VARCHAR(10)
);

CREATE INDEX IDX_NOTASAUX_NOTA ON NOTASAUX (NR_NOTA);

GO
