/*
 * Database schema of the retail suite: the tables used by the SAT setup
 * assistant and the shared business library.
 *
 * Run by isql right after CREATE DATABASE (dialect 3, default character set
 * WIN1252).  This file is UTF-8; isql must be started with -ch UTF8.
 *
 * Conventions:
 *  - CHAR columns hold fixed-width codes; the engine pads them with blanks,
 *    and comparisons ignore trailing blanks, so '' matches an all-blank value.
 *  - Flags are one letter: 'S' yes, 'N' no ('Z' hides a row from searches).
 *  - Money and quantities are NUMERIC with four decimals unless the screens
 *    show them with two (sale prices).
 *  - Texts that the screens edit through cached datasets are VARCHAR, not
 *    BLOB: updates locate the row by the old value of every column.
 */

SET SQL DIALECT 3;


/* ------------------------------------------------------------------ */
/* Generators                                                          */
/* ------------------------------------------------------------------ */

/* Integration number: identifies one document across all tables. */
CREATE GENERATOR GEN_NR_INTEG;

/* Identifier of invoice items (ITENS_NF.NR_ITENSNF). */
CREATE GENERATOR GEN_NR_ITENSNF;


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

/* One row at most: two workstations creating it at once would otherwise each
   count on a row of their own. The second insert is refused and its counter
   is read afresh. */
CREATE UNIQUE INDEX UNQ_CONTROLE_UMA_LINHA ON CONTROLE COMPUTED BY (0);


/* ------------------------------------------------------------------ */
/* PESQUISAS: search-column captions and the columns they stand for    */
/* ------------------------------------------------------------------ */

CREATE TABLE PESQUISAS (
    ID                INTEGER NOT NULL,
    TABELA            VARCHAR(31),
    /* The caption the user sees above a search column. */
    NOMECAMPO         VARCHAR(50),
    CAMPO             VARCHAR(31),
    CONSTRAINT PK_PESQUISAS PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* USUARIO: users of the suite, one 'S'/'N' column per permission      */
/* ------------------------------------------------------------------ */

CREATE TABLE USUARIO (
    CODUSUARIO        INTEGER NOT NULL,
    /* Typed in upper case by the login boxes. */
    NOME              VARCHAR(15),
    SENHA             VARCHAR(8),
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
    DIASCOBRANCA      INTEGER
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
    CONSTRAINT PK_NOTAS PRIMARY KEY (NR_INTEG)
);

CREATE INDEX IDX_NOTAS_NUMERO ON NOTAS (TIPO_NF, NR_NOTA);

/* Invoice numbers are the stored maximum plus one: two workstations may take
   the same number, and this index refuses the second save. It keys the
   narrowest scope the numbering uses (type, company, series), with no series
   or company counting as 0 so that those rows are checked too. */
CREATE UNIQUE INDEX UNQ_NOTAS_NUMERO ON NOTAS COMPUTED BY
    (TIPO_NF || '/' || COALESCE(CODEMPRESA, 0) || '/' || COALESCE(ID_SERIE, 0) || '/' || TRIM(NR_NOTA));


/* ------------------------------------------------------------------ */
/* Numbering procedures                                                */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

/* Next integration number; the generator makes it safe across
   workstations. */
CREATE PROCEDURE CRIANRINTEG
RETURNS (VNRINTEG INTEGER)
AS
BEGIN
    VNRINTEG = GEN_ID(GEN_NR_INTEG, 1);
END^

/* Next invoice-item identifier. */
CREATE PROCEDURE CRIANRITENSNF
RETURNS (VNRITENSNF INTEGER)
AS
BEGIN
    VNRITENSNF = GEN_ID(GEN_NR_ITENSNF, 1);
END^

SET TERM ; ^

COMMIT;
