#include "spreadsheets/Planilha.h"

#include "support/DefaultLocale.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(SPREADSHEET_FIXTURES "/") + QString::fromUtf8(name);
}

// Refused with a message that names the file and gives the reason.
void expectRefused(const QString& caminho, const char* motivo)
{
    SCOPED_TRACE(caminho.toStdString());
    try {
        lerPlanilha(caminho);
        ADD_FAILURE() << "read";
    } catch (const PlanilhaError& error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(caminho)) << error.what();
        EXPECT_TRUE(message.contains(QString::fromUtf8(motivo))) << error.what();
    }
}

struct Celula
{
    int linha;
    int coluna;
    const char* texto;
};

struct Arquivo
{
    const char* nome;
    std::vector<Celula> celulas;
};

// Every fixture, read through the one entry point, shows the texts a
// Brazilian workstation shows: titles above the data, codes kept as text,
// numbers through their formats, the data's end, and nothing of the second
// worksheet (which holds "segunda aba" in A1).
TEST(PlanilhaTest, ShowsTheCellTextsOfTheFirstWorksheet)
{
    const DefaultLocale brazilian(DefaultLocale::brazilian());
    const std::vector<Arquivo> arquivos = {
        {"cest.xlsx",
         {{1, 1, "Tabela CEST"}, {2, 1, "Anexos do convênio"}, {3, 3, "DESCRIÇÃO"}, {4, 1, "01.001.00"},
          {4, 2, "3815.12.10"}, {4, 3, "Catalisadores em colmeia cerâmica ou metálica"}, {5, 2, "3917.3"},
          {6, 2, "40169990"}, {7, 1, ""}, {7, 2, ""}, {8, 1, "99.999.99"}, {1, 2, ""}}},
        {"municipios.xlsx",
         {{1, 1, "Municípios do Brasil"}, {2, 2, "Código IBGE"}, {3, 1, "SP"}, {3, 2, "3550308"},
          {4, 3, "São João d'Aliança"}, {5, 3, "Maringá"}, {6, 2, ""}, {7, 2, "3304557"}}},
        {"municipios.xls",
         {{1, 1, "Municípios do Brasil"}, {2, 2, "Código IBGE"}, {3, 1, "SP"}, {3, 2, "3550308"},
          {4, 3, "São João d'Aliança"}, {5, 3, "Maringá"}, {6, 2, ""}, {7, 2, "3304557"}, {8, 1, "01.001.00"},
          {8, 2, "1234,5"}, {8, 3, "31/12/2024"}, {1, 2, ""}}},
        {"formatos.xlsx",
         {{1, 1, "3550308"},      {2, 1, "1234,5"},     {3, 1, "0,3"},
          {4, 1, "-7"},           {5, 1, "3"},          {6, 1, "1234,50"},
          {7, 1, "1.234.567,89"}, {8, 1, "-1.234,50"},  {9, 1, "12,50%"},
          {10, 1, "01.001.00"},   {11, 1, "05/03/2024"}, {12, 1, "31/12/2024"},
          {13, 1, "29/02/2024 13:45:30"}, {14, 1, "00042"}, {15, 1, "(3)"},
          {16, 1, "zero"},        {17, 1, "1,23E+04"},  {18, 1, "R$ 1.500,00"},
          {1, 3, "coluna C"},     {1, 2, ""},           {19, 1, ""}}},
        // Shared texts with rich runs and a phonetic hint, inline runs, the
        // 1904 date system, a style given in the package, a boolean, cells and
        // rows without references, and a first worksheet that is neither the
        // first part nor the first relationship.
        {"manual_1904.xlsx",
         {{1, 1, ""}, {2, 1, "Maringá"}, {2, 2, "São João d'Aliança"}, {2, 3, "em partes"}, {3, 1, "01/01/1904"},
          {3, 2, "3,14"}, {3, 3, "VERDADEIRO"}, {4, 1, "sem referência"}, {4, 2, "7"}, {9, 4, "16/03/2027"}}},
        // Entities declared by the file are never expanded.
        {"entidades.xlsx", {{2, 1, "&lol9;"}, {2, 2, "São João d'Aliança"}}},
    };
    for (const Arquivo& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.nome);
        const Planilha planilha = lerPlanilha(fixture(arquivo.nome));
        for (const Celula& celula : arquivo.celulas)
            EXPECT_EQ(planilha.texto(celula.linha, celula.coluna), QString::fromUtf8(celula.texto))
                << celula.linha << "," << celula.coluna;
        for (const auto& [linha, coluna] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, -1}})
            EXPECT_EQ(planilha.texto(linha, coluna), QString());
    }
}

// Files that are not spreadsheets, damaged ones and hostile ones are refused
// with a message naming the file and the reason, without crashing and
// without holding more than the limits.
TEST(PlanilhaTest, RefusesWhatItCannotReadWithAMessage)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // Sparse: sixteen megabytes and one byte that take no room on disk.
    auto huge = [&](const char* name, const QByteArray& signature) {
        const QString path = write(name, signature);
        QFile file(path);
        EXPECT_TRUE(file.resize(16 * 1024 * 1024 + 1));
        return path;
    };
    struct Caso
    {
        QString caminho;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {dir.filePath(QStringLiteral("nao-existe.xlsx")), "Não foi possível abrir o arquivo"},
        {write("vazio.xlsx", {}), "não é uma planilha do Excel (.xlsx ou .xls)"},
        {fixture("texto.xlsx"), "não é uma planilha do Excel (.xlsx ou .xls)"},
        {write("documento.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x')),
         "está danificada: não é uma pasta de trabalho do Excel legível"},
        {fixture("truncada.xlsx"), "está danificada"},
        {fixture("truncada.xls"), "está danificada"},
        {fixture("xml_quebrado.xlsx"), "está danificada: o XML de xl/worksheets/dados.xml é inválido"},
        {fixture("indice_texto.xlsx"), "a célula A1 aponta para o texto 2, que não existe"},
        {fixture("indice_estilo.xlsx"), "a célula A1 usa o estilo 99, que não existe"},
        {fixture("referencia.xlsx"), "a referência de célula XFE1 é inválida"},
        {fixture("linha_enorme.xlsx"), "a linha 99999999999 não existe"},
        {fixture("sem_abas.xlsx"), "não tem nenhuma aba de dados"},
        {fixture("descompacta_demais.xlsx"), "grande demais para ser lida: xl/worksheets/dados.xml passa de 16 MB"},
        {fixture("tamanho_falso.xlsx"), "grande demais para ser lida: descompactada, passa de 50 vezes o tamanho do arquivo"},
        {fixture("linhas_demais.xlsx"), "passa de 100000 linhas"},
        {huge("enorme.xlsx", "PK\x03\x04"), "grande demais para ser lida: o arquivo passa de 16 MB"},
        {huge("enorme.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), "grande demais para ser lida: o arquivo passa de 16 MB"},
    };
    for (const Caso& caso : casos)
        expectRefused(caso.caminho, caso.motivo);
}

// Relationships may name a part many times, in any spelling: it is still one
// part, read once, so indices past its own entries stay missing. A second
// part of one kind, or one part in two roles, makes a damaged workbook.
TEST(PlanilhaTest, ReadsEachPartOfAPackageOnce)
{
    const std::vector<std::pair<const char*, const char*>> casos = {
        {"textos_repetidos.xlsx", "está danificada: a célula A1 aponta para o texto 2, que não existe"},
        {"estilos_repetidos.xlsx", "está danificada: a célula A1 usa o estilo 3, que não existe"},
        {"estilos_duplos.xlsx",
         "está danificada: a pasta de trabalho tem mais de uma parte de estilos (xl/estilos2.xml e xl/styles.xml)"},
        {"parte_dupla.xlsx", "está danificada: a parte xl/worksheets/dados.xml é referenciada mais de uma vez"},
    };
    for (const auto& [nome, motivo] : casos)
        expectRefused(fixture(nome), motivo);
}

// All the parts a package unpacks to, together, stay within a multiple of the
// file's size, so a small file cannot take the machine's memory: the styles
// part of 16 MB named 3,000 times by a 50 KB file, or two parts that each
// fit alone. Workbooks as they come read as before.
TEST(PlanilhaTest, UnpacksNoMoreThanAMultipleOfTheFileSize)
{
    for (const char* nome : {"estilos_3000_vezes.xlsx", "partes_somadas.xlsx"})
        expectRefused(fixture(nome), "grande demais para ser lida: descompactada, passa de 50 vezes o tamanho do arquivo");

    const DefaultLocale brazilian(DefaultLocale::brazilian());
    EXPECT_EQ(lerPlanilha(fixture("cest.xlsx")).texto(4, 3),
              QStringLiteral("Catalisadores em colmeia cerâmica ou metálica"));
    EXPECT_EQ(lerPlanilha(fixture("manual_1904.xlsx")).texto(9, 4), QStringLiteral("16/03/2027"));
}

} // namespace
