/*
 * Turns the device's return codes into Portuguese sentences, and a whole reply into the text the
 * user reads. A code is first sought whole in kTextos; failing that, its first two digits name the
 * operation through kOperacoes and its last three choose a wording shared by the families. Codes
 * that fit neither table get a generic sentence. explica starts from that sentence and adds what
 * the device and the SEFAZ said. Both tables are constant and nothing is kept between calls.
 */
#include "app/CodigosSat.h"

#include <QStringList>

#include <cstddef>

namespace codigos_sat {
namespace {

// One row of either table: kTextos is keyed by five digits, kOperacoes by two. The key is compared
// as Latin-1 and the text is decoded as UTF-8, so accented letters belong in texto only.
struct Texto
{
    const char* codigo;
    const char* texto;
};

// Outcomes with a meaning of their own; the rest of each family share the
// texts of textoDaFamilia.
const Texto kTextos[] = {
    {"04000", "Equipamento ativado."},
    {"04001", "O equipamento não conseguiu criar o certificado; a ativação não foi concluída."},
    {"04002", "A SEFAZ não reconhece este equipamento para o CNPJ informado: confira no portal da SEFAZ se o "
              "número de série está vinculado ao CNPJ do emitente."},
    {"04003", "O equipamento já está ativado."},
    {"04004", "O uso deste equipamento foi encerrado; ele não pode mais ser ativado."},
    {"04005", "Falha de comunicação com a SEFAZ durante a ativação; aguarde alguns minutos e tente de novo."},
    {"04006", "Pedido de certificado ICP-Brasil criado; envie ao equipamento o certificado emitido."},
    {"04007", "O equipamento não conseguiu criar o pedido de certificado ICP-Brasil."},
    {"05000", "Certificado ICP-Brasil gravado no equipamento."},
    {"05002", "Falha de comunicação com a SEFAZ ao enviar o certificado."},
    {"05003", "O certificado ICP-Brasil é inválido."},
    {"06000", "Venda registrada: cupom fiscal emitido."},
    {"06002", "O equipamento ainda não foi ativado."},
    {"06003", "O aplicativo comercial não está vinculado a este equipamento."},
    {"06004", "A vinculação do aplicativo comercial não confere com a registrada no equipamento."},
    {"06006", "O equipamento está bloqueado e não emite cupons."},
    {"06007", "O equipamento está bloqueado e não emite cupons."},
    {"06008", "O equipamento está bloqueado e não emite cupons."},
    {"06009", "O equipamento está bloqueado e não emite cupons."},
    {"06010", "O cupom foi recusado na validação do seu conteúdo."},
    {"07000", "Cancelamento registrado: cupom de cancelamento emitido."},
    {"07007", "O cancelamento foi recusado na validação do seu conteúdo."},
    {"08000", "Equipamento em operação."},
    {"09000", "Teste fim a fim concluído: o cupom de teste chegou à SEFAZ."},
    {"09002", "O equipamento ainda não foi ativado."},
    {"10000", "Status operacional lido."},
    {"11000", "Sessão encontrada."},
    {"11003", "O equipamento não tem registro de uma sessão com esse número."},
    {"12000", "Interface de rede configurada."},
    {"12002", "Os dados de configuração da rede estão fora do padrão."},
    {"13000", "Assinatura do aplicativo comercial associada ao equipamento."},
    {"13002", "Falha de comunicação com a SEFAZ ao associar a assinatura."},
    {"13003", "A assinatura do aplicativo comercial está fora do padrão."},
    {"13004", "A assinatura foi feita para outro par de CNPJ (software house e emitente) que não o informado."},
    {"13005", "A SEFAZ não reconhece a assinatura do aplicativo comercial."},
    {"13007", "O CNPJ do emitente é diferente do CNPJ para o qual o equipamento foi ativado."},
    {"13097", "O equipamento recusou o número de sessão."},
    {"14000", "Software básico do equipamento atualizado."},
    {"14002", "Já há uma atualização do software básico em andamento."},
    {"15000", "Registros (logs) do equipamento extraídos."},
    {"15002", "Já há uma extração de registros (logs) em andamento."},
    {"16000", "Equipamento bloqueado."},
    {"16002", "O equipamento já está bloqueado."},
    {"16004", "Não há bloqueio solicitado para este equipamento na SEFAZ."},
    {"17000", "Equipamento desbloqueado."},
    {"17002", "O equipamento está bloqueado pelo contribuinte."},
    {"17003", "O equipamento está bloqueado pela SEFAZ."},
    {"18000", "Código de ativação trocado."},
    {"18002", "O código de emergência está incorreto."},
    {"19000", "Última sessão fiscal encontrada."},
};

// What the calls of each family do, for the texts every family shares.
const Texto kOperacoes[] = {
    {"04", "a ativação"},
    {"05", "o envio do certificado"},
    {"06", "a venda"},
    {"07", "o cancelamento"},
    {"08", "a consulta ao equipamento"},
    {"09", "o teste fim a fim"},
    {"10", "a consulta do status operacional"},
    {"11", "a consulta de sessão"},
    {"12", "a configuração da rede"},
    {"13", "a associação da assinatura"},
    {"14", "a atualização do software básico"},
    {"15", "a extração dos registros (logs)"},
    {"16", "o bloqueio"},
    {"17", "o desbloqueio"},
    {"18", "a troca do código de ativação"},
    {"19", "a consulta da última sessão fiscal"},
};

// Scans from the top and returns at the first match, so a repeated key further down would not be
// reached. N is deduced from the array, which lets rows be added without keeping a count. An empty
// result means not found, so a row must not have an empty text.
template <std::size_t N>
QString procura(const Texto (&tabela)[N], const QString& chave)
{
    for (const Texto& t : tabela) {
        // The whole key has to match: "04" finds nothing in kTextos, although several codes there
        // begin with it.
        if (chave == QLatin1String(t.codigo))
            return QString::fromUtf8(t.texto);
    }
    return {};
}

// Wording for codes without a row of their own. operacao comes with its article, as in "a venda",
// because it is placed inside the sentence: 06099 gives "Erro desconhecido do equipamento durante
// a venda." The caller has already made sure that codigo has five characters.
QString textoDaFamilia(const QString& operacao, const QString& codigo)
{
    // The first two digits were used up in finding the operation; for 06001 this leaves "001".
    const QString desfecho = codigo.mid(2);
    if (desfecho == QLatin1String("001"))
        return QStringLiteral("Código de ativação inválido.");
    if (desfecho == QLatin1String("098"))
        return QStringLiteral("O equipamento está ocupado com outra operação; tente novamente em instantes. "
                              "Se continuar assim, desligue e religue o equipamento.");
    if (desfecho == QLatin1String("099"))
        return QStringLiteral("Erro desconhecido do equipamento durante %1.").arg(operacao);
    // Both values go in through one arg call, so a percent marker that happened to be inside the
    // first value would not be replaced by the second. For 04050 the sentence says that "a
    // ativação" was refused with code 04050.
    return QStringLiteral("O equipamento recusou %1 com o código %2, que este programa não conhece.")
        .arg(operacao, codigo);
}

// Compared without case, surrounding blanks or the final period.
QString normalizada(const QString& frase)
{
    // Blanks go first, so that a period followed by spaces is still found at the end: "Equipamento
    // Ativado. " becomes "equipamento ativado". One period at most is removed.
    QString t = frase.trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.toCaseFolded();
}

} // namespace

QString texto(const QString& codigo)
{
    // The exact code is tried before the family, so a code with its own row, such as 13097, keeps
    // its specific text.
    const QString proprio = procura(kTextos, codigo);
    if (!proprio.isEmpty())
        return proprio;
    // Without the length test, a cut or overlong code such as "0600" would pass as a sale by its
    // first two digits. A wrong length, an empty code and an unknown family such as "20" all leave
    // operacao empty and end in the generic sentence.
    const QString operacao = codigo.size() == 5 ? procura(kOperacoes, codigo.left(2)) : QString();
    if (operacao.isEmpty())
        return QStringLiteral("O equipamento respondeu com o código %1, que este programa não conhece.").arg(codigo);
    return textoDaFamilia(operacao, codigo);
}

QString explica(const resposta_sat::Resposta& resposta)
{
    // A reply that could not be read has no code worth explaining, so its problem is returned
    // before the other fields are looked at.
    if (!resposta.problema.isEmpty())
        return resposta.problema;
    // A text added to the tables or sentences above without its final period would lose its last
    // letter in the chop below.
    QString frase = texto(resposta.codigo);
    frase.chop(1);  // every text ends in a period, put back after the additions
    // The device's message is quoted only when it adds something. For code 04000, "EQUIPAMENTO
    // ATIVADO." equals the program's text once normalised and is left out, while "Aceito" gives:
    // Equipamento ativado (mensagem do equipamento: "Aceito").
    if (!resposta.mensagem.trimmed().isEmpty() && normalizada(resposta.mensagem) != normalizada(frase))
        frase += QStringLiteral(" (mensagem do equipamento: \"%1\")").arg(resposta.mensagem.trimmed());
    frase += QLatin1Char('.');
    // An empty code and "0000" add nothing to the sentence.
    if (!resposta.cccc.isEmpty() && resposta.cccc != QLatin1String("0000"))
        frase += QStringLiteral(" Código de validação: %1.").arg(resposta.cccc);
    QStringList sefaz;
    // Blank parts are dropped before joining, so the dash appears only when both code and message
    // are there.
    for (const QString& parte : {resposta.codigoSefaz.trimmed(), resposta.mensagemSefaz.trimmed()}) {
        if (!parte.isEmpty())
            sefaz << parte;
    }
    if (!sefaz.isEmpty())
        frase += QStringLiteral(" Retorno da SEFAZ: %1.").arg(sefaz.join(QStringLiteral(" – ")));
    return frase;
}

} // namespace codigos_sat
