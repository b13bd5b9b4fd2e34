-- Statements the module tests send themselves, in Firebird's own syntax, to
-- prepare or inspect the database: the program never sends them, so the
-- check of the statements recorded under SQL Server's dialect leaves them out.
-- Matched by exact text.
GO
ALTER TABLE PRODUTO DROP NCM
GO
select nr_integ as nrinteg from pedido union all select '00000000020' from rdb$database order by 1
GO
select cast(1234.5 as numeric(15,3)) as VALOR, cast(1234.5 as numeric(15,3)) as PLAIN from rdb$database union all select -0.5, -0.5 from rdb$database union all select 1234567.891, 0 from rdb$database union all select -0.001, 0 from rdb$database
GO
SELECT VLR_TOT_PR || ' ' || VLR_TOT_NF || ' ' || OBS FROM NOTAS
GO
SELECT CHAVE || STATUS FROM MDF
GO
SELECT 1 FROM RDB$DATABASE
GO
SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT LIKE 'update PEDIDO set TIPO_NF%'
GO
ALTER TABLE CADASTRO ALTER OBS TYPE VARCHAR(1000)
GO
SELECT CAST(CAST(? AS NUMERIC(18,4)) AS NUMERIC(18,2)) FROM RDB$DATABASE
GO
ALTER TABLE FABRICANTES ADD CONSTRAINT CK_FABRICANTES_TESTE CHECK (PRECO IS NULL OR PRECO <> 0.17)
GO
ALTER TABLE FABRICANTES DROP CONSTRAINT CK_FABRICANTES_TESTE
GO
SELECT NOME || ' / ' || OBS FROM PAI WHERE ID = 1
GO
SET GENERATOR GEN_NR_INTEG TO 41
GO
SET GENERATOR GEN_NR_ITENSNF TO 6
GO
