// The .xlsx reader on any package. An input that starts like a zip file
// ("PK") is the file itself, so broken and hostile archives (a zip bomb, false
// sizes) are tried as they are; any other input lists the package's parts,
// each after a line "@@ <part name>", and is stored into a zip here, so the
// fuzzer works on the XML instead of on checksums. The reader reads the file
// or refuses it with a message; nothing else, and within memory in proportion
// to the input.
#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "FuzzMemory.h"
#include "LerPlanilha.h"

#include <QList>

#include <zip.h>

namespace {

struct Parte
{
    QByteArray nome;
    QByteArray conteudo;
};

QList<Parte> partes(const QByteArray& input)
{
    QList<Parte> result;
    const QByteArray marca = "@@ ";
    qsizetype at = input.startsWith(marca) ? 0 : input.indexOf("\n" + marca);
    if (at > 0)
        ++at;
    while (at >= 0) {
        const qsizetype fimNome = input.indexOf('\n', at);
        if (fimNome < 0)
            break;
        qsizetype proxima = input.indexOf("\n" + marca, fimNome);
        const qsizetype fim = proxima < 0 ? input.size() : proxima;
        result.append({input.mid(at + marca.size(), fimNome - at - marca.size()).trimmed(),
                       input.mid(fimNome + 1, fim - fimNome - 1)});
        at = proxima < 0 ? -1 : proxima + 1;
    }
    return result;
}

// The parts stored uncompressed; a name libzip refuses is left out.
QString pacote(const QList<Parte>& lista)
{
    const QString caminho = fuzzFile(QStringLiteral("planilha.xlsx"), QByteArray());
    int erro = 0;
    zip_t* arquivo = zip_open(caminho.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    fuzzCheck(arquivo != nullptr, "o pacote de teste foi criado");
    for (const Parte& parte : lista) {
        zip_source_t* fonte = zip_source_buffer(arquivo, parte.conteudo.constData(), zip_uint64_t(parte.conteudo.size()), 0);
        if (!fonte)
            continue;
        const zip_int64_t indice = zip_file_add(arquivo, parte.nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(fonte);
            continue;
        }
        zip_set_file_compression(arquivo, zip_uint64_t(indice), ZIP_CM_STORE, 0);
    }
    // The buffers are read here, while `lista` still holds them.
    if (zip_close(arquivo) != 0)
        zip_discard(arquivo);
    return caminho;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QList<Parte> lista = input.startsWith("PK") ? QList<Parte>() : partes(input);
    const QString caminho = input.startsWith("PK") ? fuzzFile(QStringLiteral("planilha.xlsx"), input) : pacote(lista);
    const FuzzMemoryWatch memoria;
    lerOuRecusar(caminho);
    // The reader unpacks at most 50 times the file and its XML trees take
    // some 20 times what they parse: twice that is past any sound reading.
    memoria.check(size, 2000);
    return 0;
}
