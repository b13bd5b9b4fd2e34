#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz targets into corpus/<target>/.

The seeds are committed; this documents how each was made and regenerates
them. Inputs that once made a target fail are kept beside them (named
regressao-*); those the fuzzer found are not written here.
"""
import io
import os
import shutil
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "spreadsheets", "fixtures")


def seed(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


# ---------------------------------------------------------------- INI
# The first byte picks the section and key written (see ini_fuzz.cpp).
seed("ini", "crlf", b"\x00[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=/dados/loja.fdb\r\n")
seed("ini", "utf8-marca", b"\x01\xef\xbb\xbf[Rede]\ntimeoutseconds = 5\n\n[Cep]\nUrl=http://x\n")
seed("ini", "sem-quebra-final", b"\x02; comentario\n[cep]\nurl=a\n[Cep]\nUrl=b")
seed("ini", "win1252", b"\x03[Se\xe7\xe3o]\nOp\xe7\xe3o=x\r\n\r\n[Outra]\nOp\xe7\xe3o=y\r\n")
seed("ini", "secao-ausente", b"\x00[Outra]\nCAMINHO=z\n# [CONEXAO]\n")
seed("ini", "so-cr", b"\x00[CONEXAO]\rCAMINHO=a\rTIPO=b\n")
seed("ini", "vazio", b"\x01")

# ---------------------------------------------------------------- JSON replies
deep = "[" * 5000 + "]" * 5000
for target, member in (("signature_reply", "retorno"), ("server_lookup", "caminho")):
    seed(target, "texto", '{"%s":" SRV:C:-DADOS-BASE.FDB "}' % member)
    seed(target, "numero", '{"%s":12}' % member)
    seed(target, "nulo", '{"%s":null}' % member)
    seed(target, "lista", '[{"%s":"x"}]' % member)
    seed(target, "escapes", '{"%s":"\\ud800\\u0000-\\"-"}' % member)
    seed(target, "aninhado", deep)
    seed(target, "quebrado", '{"%s":"' % member)
    seed(target, "html", "<html><body>Erro 500</body></html>")
seed("cep_reply", "endereco", '{"resultado":"1","resultado_txt":"sucesso - cep completo","uf":"SP",'
     '"cidade":"São Paulo","bairro":"Sé","tipo_logradouro":"Praça","logradouro":"da Sé"}')
seed("cep_reply", "cidade", '{"resultado":2,"uf":"GO","cidade":"Alto Paraíso de Goiás"}')
seed("cep_reply", "desconhecido", '{"resultado":"0","resultado_txt":"sucesso - cep não encontrado"}')
seed("cep_reply", "latin1", '{"resultado":"1","cidade":"S\xe3o Paulo"}'.encode("latin-1"))
seed("cep_reply", "resultado-enorme", '{"resultado":"99999999999999999999"}')
seed("cep_reply", "resultado-real", '{"resultado":1.5e300}')
seed("cep_reply", "aninhado", deep)
seed("cep_reply", "html", "<html>503</html>")

# ---------------------------------------------------------------- .xlsx
CONTENT_TYPES = (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="xml" ContentType="application/xml"/></Types>')
ROOT_RELS = (
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
    '</Relationships>')
BOOK = (
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<workbookPr date1904="0"/><sheets><sheet name="Dados" sheetId="1" r:id="rId1"/></sheets></workbook>')
BOOK_RELS = (
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/dados.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
    '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    '</Relationships>')
STYLES = (
    '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    '<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy hh:mm"/>'
    '<numFmt numFmtId="165" formatCode="#,##0.00 &quot;R$&quot;;[Red]-0.0%"/></numFmts>'
    '<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="11"/></cellXfs>'
    '</styleSheet>')
SHARED = (
    '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">'
    '<si><t>Maringá</t></si><si><r><t>São </t></r><r><t xml:space="preserve">João</t></r></si></sst>')
SHEET = (
    '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
    '<c r="C1" t="inlineStr"><is><t>em linha</t></is></c></row>'
    '<row r="2"><c r="A2" s="1"><v>45000.5</v></c><c r="B2" s="2"><v>-1234.567</v></c>'
    '<c r="C2" s="3"><v>1e300</v></c><c r="D2" t="b"><v>1</v></c><c r="E2" t="e"><v>#N/A</v></c></row>'
    '<row><c t="str"><v>sem referência</v></c><c><v>7</v></c></row>'
    '</sheetData></worksheet>')


def parts(sheet=SHEET, shared=SHARED, styles=STYLES, book=BOOK):
    entries = [("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", ROOT_RELS), ("xl/workbook.xml", book),
               ("xl/_rels/workbook.xml.rels", BOOK_RELS), ("xl/worksheets/dados.xml", sheet),
               ("xl/sharedStrings.xml", shared), ("xl/styles.xml", styles)]
    return entries


def as_parts(entries):
    return "".join("@@ %s\n%s\n" % (name, data) for name, data in entries)


def as_zip(entries, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return out.getvalue()


LAUGHS = ('<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY lol "lol">'
          + "".join('<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1) if i > 1 else "&lol;") * 10) for i in range(1, 10))
          + ']><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&lol9;</t></si></sst>')
seed("xlsx", "valida", as_parts(parts()))
seed("xlsx", "valida.zip", as_zip(parts()))
seed("xlsx", "entidades", as_parts(parts(shared=LAUGHS)))
seed("xlsx", "entidade-externa", as_parts(parts(shared='<!DOCTYPE sst [<!ENTITY x SYSTEM "file:///etc/passwd">]>'
                                                '<sst><si><t>&x;</t></si></sst>')))
seed("xlsx", "contagem-enorme", as_parts(parts(shared=SHARED.replace('count="2" uniqueCount="2"',
                                                                      'count="4294967295" uniqueCount="4294967295"'))))
seed("xlsx", "indice-enorme", as_parts(parts(sheet=SHEET.replace('<v>1</v></c><c r="C1"',
                                                                  '<v>99999999999999999999</v></c><c r="C1"'))))
seed("xlsx", "aninhado", as_parts(parts(sheet='<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is>'
                                        + "<r>" * 3000 + "<t>fundo</t>" + "</r>" * 3000
                                        + "</is></c></row></sheetData></worksheet>")))
seed("xlsx", "referencias", as_parts(parts(sheet=SHEET.replace('r="A1"', 'r="XFD1048576"').replace('r="2"', 'r="-2"'))))
seed("xlsx", "formatos", as_parts(parts(styles=STYLES.replace("dd/mm/yyyy hh:mm", "[$-416]dddd, d &quot;de&quot; mmmm;@"))))
# A zip bomb: one part of zeros deflated a thousandfold, past the reader's cap.
seed("xlsx", "bomba.zip", as_zip(parts(sheet="<worksheet><sheetData>" + " " * (20 * 1024 * 1024) + "</sheetData></worksheet>")))
for fixture in ("entidades.xlsx", "formatos.xlsx", "manual_1904.xlsx", "indice_estilo.xlsx", "indice_texto.xlsx",
                "linha_enorme.xlsx", "referencia.xlsx", "sem_abas.xlsx", "tamanho_falso.xlsx", "truncada.xlsx",
                "xml_quebrado.xlsx", "texto.xlsx", "textos_repetidos.xlsx", "estilos_repetidos.xlsx",
                "estilos_duplos.xlsx", "parte_dupla.xlsx", "partes_somadas.xlsx"):
    shutil.copy(os.path.join(FIXTURES, fixture), os.path.join(HERE, "corpus", "xlsx", fixture))
# 50 KB whose relationships name a 16 MB styles part 3,000 times: the reader
# once parsed and kept every copy until memory ran out.
shutil.copy(os.path.join(FIXTURES, "estilos_3000_vezes.xlsx"),
            os.path.join(HERE, "corpus", "xlsx", "regressao-estilos-3000-vezes.xlsx"))

# ---------------------------------------------------------------- .xls
for fixture in ("municipios.xls", "truncada.xls"):
    seed("xls", fixture, open(os.path.join(FIXTURES, fixture), "rb").read())
seed("xls", "so-cabecalho.xls", b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\x00" * 504)

# ---------------------------------------------------------------- search rules
for name, text in (("cpf", "123.456.789-01"), ("cnpj", "12.ABC.345/01de-35"), ("telefone", "(11)2345-6789"),
                   ("aspas", 'NOME "X"'), ("digitos-arabes", "١٢٣٤٥٦٧٨٩٠١"), ("vazio", ""),
                   ("surrogates", "\U0001F600/12.345")):
    seed("search_rules", name, text)

# ---------------------------------------------------------------- Windows-1252
seed("win1252", "todos-os-bytes", bytes(range(256)))
seed("win1252", "utf16-acentos", "Ação €‚ƒ„…".encode("utf-16-le"))
seed("win1252", "utf16-fora", "日本\U0001F600".encode("utf-16-le") + b"\x00\xd8")
seed("win1252", "ascii", b"CONFIG.INI")

# ---------------------------------------------------------------- money
for name, text in (("simples", "-1234.5678\n2"), ("virgula", "1234,5\n0"), ("maximo", "922337203685477.5807\n-1"),
                   ("minimo", "-922337203685477.5808\n-1"), ("cinco-casas", "0.00001\n3"),
                   ("decimal-longo", "0.123456789012345678\n1"), ("brancos", "  +7,25 \n 3 "),
                   ("divisao", "1\n3"), ("digitos-arabes", "١٢٣")):
    seed("money", name, text)

# ---------------------------------------------------------------- Windows images
# sat32.dll and sat64.dll are two exports built by the MinGW-w64 cross compilers:
#   printf '__declspec(dllexport) int SatAtivar(int a){return a+1;}\n' > sat.c
#   x86_64-w64-mingw32-gcc -shared -s -Os -o sat64.dll sat.c  (i686-w64-mingw32-gcc for sat32.dll)
seed("pe", "so-mz", b"MZ")
seed("pe", "pe-fora", b"MZ" + b"\x00" * 58 + b"\xff\xff\xff\x7f")
seed("pe", "pe-no-fim", b"MZ" + b"\x00" * 58 + b"\x40\x00\x00\x00" + b"PE\x00\x00")

# ---------------------------------------------------------------- .xls reader's answers
# What leitor-xls writes: big-endian "XLS1", a kind byte, then the cells
# (count; row, column, UTF-16BE text with its byte length) or the refusal.
import struct


def qstring(text):
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def answer(cells):
    out = b"XLS1" + b"\x00" + struct.pack(">I", len(cells))
    for row, column, text in cells:
        out += struct.pack(">ii", row, column) + qstring(text)
    return out


seed("xls_answer", "celulas", answer([(1, 1, "Municípios do Brasil"), (2, 1, "5200050"),
                                      (2, 2, "São João d'Aliança"), (100000, 256, "12,5")]))
seed("xls_answer", "vazia", answer([]))
seed("xls_answer", "recusa", b"XLS1\x01" + qstring("A planilha a.xls está danificada: erro -20."))
seed("xls_answer", "contagem-falsa", b"XLS1\x00" + struct.pack(">I", 0xFFFFFFFF))
seed("xls_answer", "texto-enorme", b"XLS1\x00" + struct.pack(">Iii", 1, 1, 1) + struct.pack(">I", 0xFFFFFFF0))
