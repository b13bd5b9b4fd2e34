// The program's reading of whatever the .xls reader program writes: the cells
// within the readers' limits, or a refusal in Portuguese naming the file.
#include "FuzzCheck.h"

#include "spreadsheets/PlanilhaTransporte.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString caminho = QStringLiteral("/dados/planilha.xls");
    try {
        const Planilha planilha = planilhaDaResposta(fuzzBytes(data, size), caminho);
        for (const auto& [posicao, texto] : planilha.celulas()) {
            fuzzCheck(posicao.first >= 1 && posicao.first <= limites_planilha::Linhas, "linha dentro do limite");
            fuzzCheck(posicao.second >= 1 && posicao.second <= 256, "coluna dentro do limite");
            fuzzCheck(!texto.isEmpty(), "só células com valor");
        }
    } catch (const PlanilhaError& recusa) {
        fuzzCheck(*recusa.what() != '\0', "a recusa diz por quê");
    }
    return 0;
}
