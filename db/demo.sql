/*
 * Demonstration data: three companies, business switches, the counter row
 * and 300 products, part of them with incomplete fiscal data so that the
 * product check and the correction assistant have work to do.
 *
 * Run right after schema.sql on the same database.  UTF-8; start isql with
 * -ch UTF8 so that the accented texts reach the WIN1252 database intact.
 */


/* ------------------------------------------------------------------ */
/* Companies                                                           */
/* ------------------------------------------------------------------ */

/* 1: Simples Nacional, complete SAT data in the registry and a stored
      fiscal configuration (an installation that was already done). */
INSERT INTO EMPRESA (CODEMPRESA, RAZAOSOCIAL, NOMEFANTASIA, ENDERECO, NUMERO,
    ENDCOMPL, BAIRRO, CIDADE, UF, CEP, FONE, FAX, WEBSITE, CNPJ, IE, IM,
    REGTRIB, PIS, COFINS, PERC_ISS, ALIQ_CRED, JUROS,
    R_IRRF, R_PIS, R_COFINS, R_CSLL, R_ISS, R_INSS, R_OUTROS,
    P_PIS, P_COFINS, P_CSLL, P_ISS, P_IRPJ,
    FOREMINORMAL, FOREMICONTIG, FOREMIDPEC, FOREMIFSDA, FOREMISCAN,
    CAMINHOARQ, UFDEST, HOMOLOGA, PRODUCAO, CNAEEMP, CODCIDADE, EMAIL,
    NUMVIAS, TIPOPAGINA, FONTE, TAMFONTE, OBSNOTA,
    HOST, PORTA, TIMEOUT,
    ASSINATURAAC, CODATIVACAO, CAMARQSAT, CST)
VALUES (1, 'Mercearia São João Comércio de Alimentos Ltda', 'Mercado São João',
    'Rua Barão de Jaguara', '1481', 'Loja 2', 'Centro', 'Campinas', 'SP',
    '13015-002', '(19) 3232-4455', '(19) 3232-4456',
    'www.mercadosaojoao.com.br', '12.345.678/0001-95', '244.518.907.113', '',
    '1', 0.65, 3.00, 0, 1.25, 2.00,
    'N', 'N', 'N', 'N', 'N', 'N', 'N',
    0, 0, 0, 0, 0,
    'S', 'N', 'N', 'N', 'N',
    'C:\NFe\Arquivos', 'SP', 'N', 'S', '4712100', 3509502,
    'fiscal@mercadosaojoao.com.br',
    1, 'RETRATO', 'Arial', 8,
    'Documento emitido por ME ou EPP optante pelo Simples Nacional.',
    'smtp.mercadosaojoao.com.br', 587, 30,
    '2VVfNzxfAL815OsUzCoAxXYpguNaRywP2qaNDXLW6cE6bk6Lu/y9YSGDJ09fww+tN6+KZ7kFhQSmk1wZZHigT7aKE3nyfeopI9Yq0zkN7SqgKX0fSnQj7UBeBeJjKCUnlx64d/JxXQ2zrkpPawQ1Huic6xLDJdytU4Jhp4AD2SPNcF9NLbg+L/VL4C0FdPlGspSsDXvNzBx7Om3NDraypwkSJQWTodbW3+rayP4MxxdS2ykkyahFG8gCX6DgTRPiWAD0khxXyBOk2I2IOMW9Mp99upMQ/xu2gWc34yawWdvLYyHmKQPnWlp5qylEfPBMFxhp9rBScSU4kkWOUveV8Q==',
    '12345678', 'C:\SAT\Arquivos', '102');

/* 2: normal tax regime, activation code and SAT folder known but no AC
      signature yet, and no fiscal configuration row. */
INSERT INTO EMPRESA (CODEMPRESA, RAZAOSOCIAL, NOMEFANTASIA, ENDERECO, NUMERO,
    ENDCOMPL, BAIRRO, CIDADE, UF, CEP, FONE, WEBSITE, CNPJ, IE, IM,
    REGTRIB, PIS, COFINS, PERC_ISS, ALIQ_CRED, JUROS,
    R_IRRF, R_PIS, R_COFINS, R_CSLL, R_ISS, R_INSS, R_OUTROS,
    FOREMINORMAL, FOREMICONTIG, FOREMIDPEC, FOREMIFSDA, FOREMISCAN,
    CAMINHOARQ, UFDEST, HOMOLOGA, PRODUCAO, CNAEEMP, CODCIDADE, EMAIL,
    NUMVIAS, TIPOPAGINA, FONTE, TAMFONTE,
    ASSINATURAAC, CODATIVACAO, CAMARQSAT, CST)
VALUES (2, 'Padaria e Confeitaria Pão Dourado Ltda', 'Pão Dourado',
    'Avenida Independência', '2250', NULL, 'Alto da Boa Vista',
    'Ribeirão Preto', 'SP', '14025-230', '(16) 3911-7820',
    'www.paodourado.com.br', '27.481.390/0001-15', '582.147.360.115',
    '40.771', '3', 1.65, 7.60, 0, 0, 2.00,
    'N', 'N', 'N', 'N', 'N', 'N', 'N',
    'S', 'N', 'N', 'N', 'N',
    'C:\NFe\Arquivos', 'SP', 'N', 'S', '1091101', 3543402,
    'contato@paodourado.com.br',
    1, 'RETRATO', 'Arial', 8,
    NULL, '87654321', 'C:\SAT\PaoDourado', '00');

/* 3: individual micro-entrepreneur without state registration; its fiscal
      configuration row exists but is still empty. */
INSERT INTO EMPRESA (CODEMPRESA, RAZAOSOCIAL, NOMEFANTASIA, ENDERECO, NUMERO,
    BAIRRO, CIDADE, UF, CEP, FONE, CNPJ, IE,
    REGTRIB, PIS, COFINS, PERC_ISS, ALIQ_CRED, JUROS,
    CODCIDADE, EMAIL, ASSINATURAAC, CODATIVACAO, CAMARQSAT, CST)
VALUES (3, 'José Antônio Conceição Hortifrúti ME', 'Hortifrúti Conceição',
    'Rua Comendador Oetterer', '318', 'Jardim Vergueiro', 'Sorocaba', 'SP',
    '18030-005', '(15) 3221-0934', '09.317.265/0001-92', '',
    '1', 0, 0, 0, 0, 0,
    3552205, 'hortifruticonceicao@gmail.com', '', '', 'C:\SAT', '102');


/* ------------------------------------------------------------------ */
/* SAT configuration (company 2 deliberately has none)                 */
/* ------------------------------------------------------------------ */

INSERT INTO CONFIG_FISCAL (CODEMPRESA, ASSINATURASAT, CODATIVACAOSAT, PATHSAT,
    VERSAOSAT)
SELECT CODEMPRESA, ASSINATURAAC, CODATIVACAO, CAMARQSAT, '0.08'
  FROM EMPRESA WHERE CODEMPRESA = 1;

INSERT INTO CONFIG_FISCAL (CODEMPRESA, ASSINATURASAT, CODATIVACAOSAT, PATHSAT,
    VERSAOSAT)
VALUES (3, NULL, '', NULL, NULL);


/* ------------------------------------------------------------------ */
/* Business switches                                                   */
/* ------------------------------------------------------------------ */

/* TIPO_VALOR: 'L' yes/no, 'N' number, 'T' text. */
INSERT INTO CONFIG VALUES (1, 'SISTEMA', 'MULTIEMPRESA', 'SIM',
    'Várias empresas no mesmo banco; numeração de notas por empresa', 'L');
INSERT INTO CONFIG VALUES (2, 'VENDAS', 'LIMITE_DESC', '10',
    'Desconto máximo (%) sem autorização de um usuário administrador', 'N');
INSERT INTO CONFIG VALUES (3, 'VENDAS', 'BONIFICACAO', 'NÃO',
    'Não importar pedidos de bonificação (CFOP 5.949) na nota agrupada', 'L');
INSERT INTO CONFIG VALUES (4, 'VENDAS', 'EXIBFAB', 'NÃO',
    'Exibir os fabricantes do produto na pesquisa de produtos', 'L');
INSERT INTO CONFIG VALUES (5, 'NOTAS', 'PESO_VOLUME', '0',
    'Peso de cada volume da embalagem, em gramas', 'N');
INSERT INTO CONFIG VALUES (6, 'NOTAS', 'TPFRETE', 'EMITENTE',
    'Responsável pelo frete das notas novas: EMITENTE ou DESTINATARIO', 'T');
INSERT INTO CONFIG VALUES (7, 'NOTAS', 'VERIFICARVLRPEDIDO', 'SIM',
    'Conferir o total da nota importada com o total do pedido', 'L');
INSERT INTO CONFIG VALUES (8, 'RECEBER', 'DLIBERACAO_COB', '2',
    'Dias que o banco leva para liberar uma cobrança recebida', 'N');
INSERT INTO CONFIG VALUES (9, 'PRODUTOS', 'DIGITOS', '6',
    'Quantidade de dígitos do código de produto gerado', 'N');
INSERT INTO CONFIG VALUES (10, 'PRODUTOS', 'ORDERBY', '',
    'Coluna de ordenação da pesquisa de produtos (vazio: nenhuma)', 'T');


/* ------------------------------------------------------------------ */
/* Counters                                                            */
/* ------------------------------------------------------------------ */

INSERT INTO CONTROLE (NR_INTEG, NR_PEDIDO) VALUES (0, 0);


/* ------------------------------------------------------------------ */
/* Products                                                            */
/* ------------------------------------------------------------------ */

/* Fifty base items with complete fiscal data.  Simples Nacional codes:
   CSOSN 102 for ordinary goods, 500 for goods under tax substitution
   (drinks, cigarettes, hygiene), CFOP 5.102 / 5.405 accordingly; the SAT
   columns carry the same values without the dot. */
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 1, '000001', 'Açúcar cristal 1kg',              'KG', '17019900',  4.79,  3.10, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 2, '000002', 'Açúcar refinado 1kg',             'KG', '17019900',  5.49,  3.62, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 3, '000003', 'Café torrado e moído 500g',       'UN', '09012100', 18.90, 12.40, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 4, '000004', 'Café solúvel 200g',               'UN', '21011110', 24.50, 16.80, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 5, '000005', 'Feijão carioca tipo 1 1kg',       'KG', '07133319',  8.99,  6.05, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 6, '000006', 'Feijão preto tipo 1 1kg',         'KG', '07133319',  9.49,  6.40, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 7, '000007', 'Arroz agulhinha tipo 1 5kg',      'UN', '10063021', 27.90, 19.70, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 8, '000008', 'Arroz integral 1kg',              'KG', '10062020',  7.29,  4.95, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES ( 9, '000009', 'Pão de forma tradicional 500g',   'UN', '19059010',  8.49,  5.20, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (10, '000010', 'Pão francês',                     'KG', '19059090', 16.90,  8.10, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (11, '000011', 'Pão de queijo congelado 1kg',     'UN', '19022000', 22.90, 14.30, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (12, '000012', 'Farinha de trigo 1kg',            'KG', '11010010',  5.19,  3.40, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (13, '000013', 'Farinha de mandioca torrada 500g','UN', '11062000',  6.49,  4.10, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (14, '000014', 'Macarrão espaguete 500g',         'UN', '19021900',  4.29,  2.65, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (15, '000015', 'Macarrão parafuso com ovos 500g', 'UN', '19021100',  5.19,  3.20, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (16, '000016', 'Óleo de soja 900ml',              'UN', '15079011',  7.99,  5.85, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (17, '000017', 'Azeite de oliva extravirgem 500ml','UN','15091000', 39.90, 27.50, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (18, '000018', 'Sal refinado iodado 1kg',         'KG', '25010020',  2.79,  1.35, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (19, '000019', 'Leite UHT integral 1L',           'UN', '04012010',  5.49,  4.05, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (20, '000020', 'Leite em pó integral 400g',       'UN', '04022110', 19.90, 14.20, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (21, '000021', 'Manteiga com sal 200g',           'UN', '04051000', 12.90,  8.70, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (22, '000022', 'Queijo muçarela fatiado',         'KG', '04061010', 49.90, 33.00, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (23, '000023', 'Requeijão cremoso 200g',          'UN', '04061090',  8.99,  5.90, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (24, '000024', 'Iogurte natural 170g',            'UN', '04032000',  3.49,  2.10, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (25, '000025', 'Ovos brancos grandes dúzia',      'CX', '04072100', 11.90,  8.40, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (26, '000026', 'Presunto cozido fatiado',         'KG', '16024900', 39.90, 26.00, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (27, '000027', 'Linguiça toscana',                'KG', '16010000', 24.90, 16.50, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (28, '000028', 'Peito de frango congelado',       'KG', '02071400', 19.90, 13.80, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (29, '000029', 'Carne moída de patinho',          'KG', '02013000', 44.90, 31.20, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (30, '000030', 'Banana nanica',                   'KG', '08039000',  5.99,  3.20, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (31, '000031', 'Maçã gala',                       'KG', '08081000', 11.90,  7.60, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (32, '000032', 'Limão taiti',                     'KG', '08055000',  6.49,  3.70, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (33, '000033', 'Tomate italiano',                 'KG', '07020000',  8.99,  5.40, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (34, '000034', 'Cebola',                          'KG', '07031019',  5.49,  3.10, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (35, '000035', 'Batata inglesa',                  'KG', '07019000',  6.99,  4.20, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (36, '000036', 'Alface crespa hidropônica',       'UN', '07051900',  3.99,  2.00, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (37, '000037', 'Biscoito cream cracker 200g',     'UN', '19053100',  4.49,  2.80, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (38, '000038', 'Chocolate ao leite 90g',          'UN', '18063210',  6.99,  4.30, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (39, '000039', 'Achocolatado em pó 400g',         'UN', '18069000',  9.49,  6.20, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (40, '000040', 'Goiabada cascão 300g',            'UN', '20079990',  7.49,  4.60, '5.102', '5102', '102', '102', NULL);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (41, '000041', 'Refrigerante guaraná 2L',         'UN', '22021000',  8.99,  5.90, '5.405', '5405', '500', '500', '0301000');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (42, '000042', 'Água mineral sem gás 500ml',      'UN', '22011000',  2.49,  1.10, '5.405', '5405', '500', '500', '0300400');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (43, '000043', 'Cerveja pilsen lata 350ml',       'UN', '22030000',  3.99,  2.65, '5.405', '5405', '500', '500', '0302100');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (44, '000044', 'Suco de laranja integral 1L',     'UN', '20091200', 12.90,  8.40, '5.405', '5405', '500', '500', '0300700');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (45, '000045', 'Sabão em pó 1kg',                 'UN', '34022000', 16.90, 11.30, '5.405', '5405', '500', '500', '1100100');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (46, '000046', 'Detergente líquido neutro 500ml', 'UN', '34022000',  2.99,  1.75, '5.405', '5405', '500', '500', '1100100');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (47, '000047', 'Papel higiênico folha dupla 12 rolos','CX','48181000',21.90, 15.00, '5.405', '5405', '500', '500', '2000100');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (48, '000048', 'Creme dental menta 90g',          'UN', '33061000',  4.99,  2.90, '5.405', '5405', '500', '500', '2002800');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (49, '000049', 'Sabonete em barra 85g',           'UN', '34011190',  2.49,  1.30, '5.405', '5405', '500', '500', '2001800');
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO, PC_CUSTO, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST) VALUES (50, '000050', 'Água sanitária 2L',               'UN', '28289011',  6.49,  3.90, '5.405', '5405', '500', '500', '1101200');

/* Common values of every product. */
UPDATE PRODUTO SET
    TIPO_PROD = 'PR', ORIGEM = '0', ATIVO = 'S', INTEGRA_ET = 'S',
    APL_DESC = 'S', ENCOMENDA = 'N',
    MOD_PIS = '49', MOD_COFINS = '49',
    SALDO = 0, SALDO_PD = 0, SALDO_PC = 0, SALDO_INV = 0, RESERVA = 0,
    ESTOQUE_MIM = 10, ULT_PCCUSTO = PC_CUSTO, CUSTO_MEDIO = PC_CUSTO,
    PERC_ICMS = 0, PERC_SUBS = 0, IPI = 0, REDU7 = 100, REDU12 = 100,
    REDU18 = 100, COMISSAO = 0, PERC_DESC = 0, IMPOSTO = 27.5,
    DESCR_REDUZ = SUBSTRING(DESCRICAO FROM 1 FOR 40),
    SEQUENCIA = ID;

SET TERM ^ ;

/* Five variants of every base item, one per brand, for 300 products;
   then stock, sequence and an EAN-13 with a valid check digit for all. */
EXECUTE BLOCK
AS
    DECLARE VARIANTE INTEGER;
    DECLARE NOVO INTEGER;
    DECLARE VMARCA VARCHAR(30);
    DECLARE VFATOR NUMERIC(9,4);
    DECLARE BASE VARCHAR(12);
    DECLARE I INTEGER;
    DECLARE SOMA INTEGER;
BEGIN
    VARIANTE = 1;
    WHILE (VARIANTE <= 5) DO
    BEGIN
        VMARCA = DECODE(VARIANTE, 1, 'Bom Sabor', 2, 'Sítio São Bento',
                                 3, 'Estrela do Vale', 4, 'Colheita Nobre',
                                 'Primavera');
        VFATOR = DECODE(VARIANTE, 1, 0.92, 2, 1.08, 3, 1.15, 4, 0.97, 1.24);

        INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, DESCR_REDUZ, MARCA,
            UNIDADE, NCM, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST,
            PRECO, PC_CUSTO, ULT_PCCUSTO, CUSTO_MEDIO,
            TIPO_PROD, ORIGEM, ATIVO, INTEGRA_ET, APL_DESC, ENCOMENDA,
            MOD_PIS, MOD_COFINS, SALDO, SALDO_PD, SALDO_PC, SALDO_INV,
            RESERVA, ESTOQUE_MIM, PERC_ICMS, PERC_SUBS, IPI, REDU7, REDU12,
            REDU18, COMISSAO, PERC_DESC, IMPOSTO)
        SELECT ID + 50 * :VARIANTE,
               LPAD(ID + 50 * :VARIANTE, 6, '0'),
               DESCRICAO || ' ' || :VMARCA,
               SUBSTRING(DESCRICAO || ' ' || :VMARCA FROM 1 FOR 40),
               :VMARCA,
               UNIDADE, NCM, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT, CEST,
               CAST(PRECO * :VFATOR AS NUMERIC(18,2)),
               CAST(PC_CUSTO * :VFATOR AS NUMERIC(18,4)),
               CAST(PC_CUSTO * :VFATOR AS NUMERIC(18,4)),
               CAST(PC_CUSTO * :VFATOR AS NUMERIC(18,4)),
               TIPO_PROD, ORIGEM, ATIVO, INTEGRA_ET, APL_DESC, ENCOMENDA,
               MOD_PIS, MOD_COFINS, SALDO, SALDO_PD, SALDO_PC,
               SALDO_INV, RESERVA, ESTOQUE_MIM, PERC_ICMS, PERC_SUBS, IPI,
               REDU7, REDU12, REDU18, COMISSAO, PERC_DESC, IMPOSTO
          FROM PRODUTO
         WHERE ID <= 50;

        VARIANTE = VARIANTE + 1;
    END

    FOR SELECT ID FROM PRODUTO INTO :NOVO DO
    BEGIN
        /* Brazilian prefix 789, a fictitious company prefix, the ID. */
        BASE = '7891234' || LPAD(NOVO, 5, '0');
        SOMA = 0;
        I = 1;
        WHILE (I <= 12) DO
        BEGIN
            SOMA = SOMA + CAST(SUBSTRING(BASE FROM I FOR 1) AS INTEGER)
                          * IIF(MOD(I, 2) = 0, 3, 1);
            I = I + 1;
        END
        UPDATE PRODUTO
           SET COD_BARRA = :BASE || MOD(10 - MOD(:SOMA, 10), 10),
               SEQUENCIA = :NOVO,
               SALDO = MOD(:NOVO * 37, 120) + 5
         WHERE ID = :NOVO;
    END
END^

SET TERM ; ^

/* Products registered without part of their fiscal data, the way they
   come from older registrations and imports: some columns are null, others
   hold only blanks (fixed-width columns) or the empty text.  The patterns
   overlap, so some products lack several fields, and a few lack both the
   CFOP and the SAT CFOP, which the conversion cannot fix. */
UPDATE PRODUTO SET UNIDADE = NULL          WHERE MOD(ID, 13) = 0;
UPDATE PRODUTO SET UNIDADE = '  '          WHERE MOD(ID, 17) = 5;

UPDATE PRODUTO SET NCM = NULL              WHERE MOD(ID, 11) = 3;
UPDATE PRODUTO SET NCM = '        '        WHERE MOD(ID, 19) = 7;

UPDATE PRODUTO SET CFOP = NULL             WHERE MOD(ID, 14) = 4;
UPDATE PRODUTO SET CFOP = '     '          WHERE MOD(ID, 23) = 9;

UPDATE PRODUTO SET CFOPSAT = NULL          WHERE MOD(ID, 7) = 1;
UPDATE PRODUTO SET CFOPSAT = ''            WHERE MOD(ID, 10) = 6;

UPDATE PRODUTO SET TRIB_ICMS = NULL        WHERE MOD(ID, 15) = 4;
UPDATE PRODUTO SET TRIB_ICMS = '   '       WHERE MOD(ID, 26) = 11;

UPDATE PRODUTO SET TRIB_ICMS_SAT = NULL    WHERE MOD(ID, 6) = 2;
UPDATE PRODUTO SET TRIB_ICMS_SAT = ''      WHERE MOD(ID, 18) = 9;
UPDATE PRODUTO SET TRIB_ICMS_SAT = '   '   WHERE MOD(ID, 29) = 19;

COMMIT;
