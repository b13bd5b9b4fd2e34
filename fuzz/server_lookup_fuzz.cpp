// The server lookup's reading of any answer body: a database string or "not
// JSON", never a crash; a string has its '-' turned into backslashes and no
// blanks around it.
#include "FuzzCheck.h"

#include "connection/ServerLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ServerLookupResult result = serverLookupAnswer(fuzzBytes(data, size));
    fuzzCheck(result.kind != ServerLookupResult::Kind::TransportFailure && result.failure.isEmpty(),
              "um corpo recebido não é falha de transporte");
    if (result.kind == ServerLookupResult::Kind::NotJson) {
        fuzzCheck(result.path.isEmpty(), "sem caminho quando não é JSON");
        return 0;
    }
    fuzzCheck(!result.path.contains(QLatin1Char('-')), "todo '-' vira barra invertida", result.path);
    fuzzCheck(result.path.isEmpty() || (result.path.front() > QLatin1Char(' ') && result.path.back() > QLatin1Char(' ')),
              "o caminho vem sem brancos nas pontas", result.path);
    return 0;
}
