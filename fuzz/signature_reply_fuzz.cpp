// The signature client's reading of any answer body: the service's text or
// "Erro no JSON", never a crash.
#include "FuzzCheck.h"

#include "app/DmRestAtivacao.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    const QString text = retornoAcSign(body);
    // A text the service sent comes from a JSON object (its member name may
    // be written with escapes, so only the object is looked for).
    fuzzCheck(text == QStringLiteral("Erro no JSON") || body.contains('{'), "o texto vem de um objeto JSON", text);
    return 0;
}
