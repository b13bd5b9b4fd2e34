// The postal-code client's reading of any answer body: at most one address,
// or a failure in Portuguese naming the service, never both, never a crash.
#include "FuzzCheck.h"

#include "registry/ConsultaCep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QUrl url(QStringLiteral("http://cep.exemplo.com.br/web_cep.php?cep=01001000&formato=json"));
    const ResultadoCep result = lerRespostaCep(fuzzBytes(data, size), url);
    fuzzCheck(result.enderecos.size() <= 1, "no máximo um endereço");
    fuzzCheck(result.falha.isEmpty() || result.enderecos.empty(), "falha e endereço não vêm juntos");
    fuzzCheck(result.falha.isEmpty() || result.falha.contains(QStringLiteral("http://cep.exemplo.com.br/web_cep.php")),
              "a falha diz o endereço do serviço", result.falha);
    return 0;
}
