// The .xls reader on any file: it reads it or refuses it with a message.
#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "LerPlanilha.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString caminho = fuzzFile(QStringLiteral("planilha.xls"), fuzzBytes(data, size));
    lerOuRecusar(caminho);
    return 0;
}
