// The SAT library check's reader of Windows images on any bytes: read,
// "not an image" or "damaged", never a read past the bytes given.
#include "FuzzCheck.h"

#include "app/LeitorPe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that AddressSanitizer sees any
    // read past its end.
    const QByteArray bytes = fuzzBytes(data, size);
    const leitor_pe::Imagem imagem = leitor_pe::le(bytes);
    fuzzCheck(bytes.startsWith("MZ") || imagem.situacao == leitor_pe::Situacao::NaoEImagem,
              "sem o cabeçalho MZ não é imagem");
    if (imagem.situacao != leitor_pe::Situacao::Lida)
        fuzzCheck(imagem.exportacoes.isEmpty() && imagem.importacoes.isEmpty(), "nada lido de uma imagem recusada");
    return 0;
}
