// Windows-1252 both ways: every byte sequence decodes and encodes back to the
// same bytes; a text survives encoding exactly when every character is in the
// code page, and otherwise each character outside it becomes one '?'.
#include "FuzzCheck.h"

#include "data/Win1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString decoded = win1252::decode(bytes);
    fuzzCheck(decoded.size() == bytes.size(), "um caractere por byte");
    fuzzCheck(win1252::canEncode(decoded), "todo texto decodificado cabe na página de código");
    fuzzCheck(win1252::encode(decoded) == bytes, "bytes -> texto -> bytes", QString::fromLatin1(bytes.toHex()));

    // The same bytes read as UTF-16, surrogates (paired or not) included.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const QByteArray encoded = win1252::encode(text);
    fuzzCheck(encoded.size() <= text.size(), "no máximo um byte por caractere");
    if (win1252::canEncode(text)) {
        fuzzCheck(win1252::decode(encoded) == text, "texto -> bytes -> texto", text);
    } else {
        fuzzCheck(encoded.contains('?'), "o caractere fora da página de código vira '?'", text);
    }
    return 0;
}
