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
    CONSTRAINT PK_PRODUTO PRIMARY KEY (ID)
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
