/*
 * Decides whether a till in a given state may issue CF-e through SAT or MF-e on a given day, and
 * words the answer for the user. One table lists the states and their prepositions, another the
 * states that have a device, with its last valid day and legal act. verifica cleans the state,
 * checks it against the first table, then looks for a rule in the second and compares dates. The
 * result is a Veredito holding the situation, the device, a status line and, where the user has to
 * act, some guidance.
 */
#include "business/EmissaoCfeUf.h"

namespace emissao_cfe {

namespace {

// The states with the preposition their abbreviation takes ("em SP", "no CE", "na BA").
struct Estado
{
    const char* uf;
    const char* preposicao;
};

// Also serves as the list of valid states: verifica reports an abbreviation absent from here as
// unknown, so a state needs its row here before a rule for it in tabela() can take effect.
constexpr Estado kEstados[] = {
    {"AC", "no"}, {"AL", "em"}, {"AM", "no"}, {"AP", "no"}, {"BA", "na"}, {"CE", "no"}, {"DF", "no"},
    {"ES", "no"}, {"GO", "em"}, {"MA", "no"}, {"MG", "em"}, {"MS", "em"}, {"MT", "em"}, {"PA", "no"},
    {"PB", "na"}, {"PE", "em"}, {"PI", "no"}, {"PR", "no"}, {"RJ", "no"}, {"RN", "no"}, {"RO", "em"},
    {"RR", "em"}, {"RS", "no"}, {"SC", "em"}, {"SE", "em"}, {"SP", "em"}, {"TO", "em"},
};

// The comparison is exact, so the caller passes the abbreviation trimmed and in upper case. The
// pointer refers to the constant table and stays valid; null means the state is not listed.
const Estado* estado(const QString& uf)
{
    for (const Estado& e : kEstados) {
        if (uf == QLatin1String(e.uf))
            return &e;
    }
    return nullptr;
}

QString data(const QDate& dia)
{
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

const QString kNfce = QStringLiteral("NFC-e (modelo 65)");

} // namespace

// The list is built on the first call and kept, so the returned reference stays valid. An invalid
// QDate as the last day means the rule has no end. verifica stops at the first row of a state, so
// a second row for the same state would not be reached there.
const QList<Regra>& tabela()
{
    static const QList<Regra> regras = {
        // From 2024-11-01 no new activations but for shops already on SAT; emission ends with 2025.
        {QStringLiteral("SP"), Dispositivo::SAT, QDate(2025, 12, 31), QStringLiteral("Portaria SRE 79/2024")},
        {QStringLiteral("CE"), Dispositivo::MFe, QDate(), QStringLiteral("Decreto 35.061/2022")},
    };
    return regras;
}

QString nome(Dispositivo dispositivo)
{
    switch (dispositivo) {
    case Dispositivo::SAT:
        return QStringLiteral("SAT");
    case Dispositivo::MFe:
        return QStringLiteral("MF-e");
    // Nenhum leaves the switch and gives an empty name.
    case Dispositivo::Nenhum:
        break;
    }
    return QString();
}

// Picks the device to name in texts, without looking at dates. Only a state with an MF-e rule
// gives MFe; SAT is the fallback for the rest, including an empty or unknown state.
Dispositivo dispositivoNosTextos(const QString& uf)
{
    const QString sigla = uf.trimmed().toUpper();
    for (const Regra& regra : tabela()) {
        if (regra.uf == sigla && regra.dispositivo == Dispositivo::MFe)
            return Dispositivo::MFe;
    }
    return Dispositivo::SAT;
}

Veredito verifica(const QString& ufCadastrada, const QDate& dia)
{
    const QString uf = ufCadastrada.trimmed().toUpper();
    // Starting from NaoSeAplica lets a valid state without a rule reach the end with the right
    // situation and no device.
    Veredito v{Situacao::NaoSeAplica, Dispositivo::Nenhum, {}, {}};
    // Tested before the lookup, which would otherwise report a blank state as an unknown one.
    if (uf.isEmpty()) {
        v.situacao = Situacao::UfVazia;
        v.linha = QStringLiteral("O emissor não tem estado (UF) no cadastro da empresa: não se sabe se o CF-e pelo SAT "
                                 "ou pelo MF-e vale para ele.");
        v.orientacao = QStringLiteral("Cadastre a UF da empresa para saber se este caixa pode emitir cupons fiscais "
                                      "pelo SAT ou pelo MF-e.");
        return v;
    }
    const Estado* e = estado(uf);
    if (!e) {
        v.situacao = Situacao::UfDesconhecida;
        v.linha = QStringLiteral("O estado do emissor, \"%1\", não é uma UF brasileira: não se sabe se o CF-e pelo "
                                 "SAT ou pelo MF-e vale para ele.")
                      .arg(ufCadastrada.trimmed());
        v.orientacao = QStringLiteral("Corrija a UF no cadastro da empresa para saber se este caixa pode emitir "
                                      "cupons fiscais pelo SAT ou pelo MF-e.");
        return v;
    }
    const QString emissor = QStringLiteral("Emissor %1 %2").arg(QLatin1String(e->preposicao), uf);
    for (const Regra& regra : tabela()) {
        if (regra.uf != uf)
            continue;
        v.dispositivo = regra.dispositivo;
        const QString aparelho = nome(regra.dispositivo);
        // The last day itself still counts as valid. With SP ending on 31/12/2025, that day gives
        // Permitida, while 01/01/2026 gives Encerrada, and the text then says "desde 01/01/2026"
        // because it adds one day to the limit.
        if (regra.valeAte.isValid() && dia > regra.valeAte) {
            v.situacao = Situacao::Encerrada;
            v.linha = QStringLiteral("%1: a emissão de CF-e pelo %2 é vedada desde %3 (%4). Use %5.")
                          .arg(emissor, aparelho, data(regra.valeAte.addDays(1)), regra.ato, kNfce);
            v.orientacao = QStringLiteral("Este caixa não pode emitir cupons fiscais pelo %1: emita %2 ou NF-e. "
                                          "Deixe que os cupons ainda guardados no %1 sejam transmitidos à SEFAZ, "
                                          "desative o equipamento no site da SEFAZ-%3 e guarde os arquivos XML "
                                          "dos cupons.")
                               .arg(aparelho, kNfce, uf);
        } else if (regra.valeAte.isValid()) {
            // Both permitted cases leave orientacao empty, as the user has nothing to do.
            v.situacao = Situacao::Permitida;
            v.linha = QStringLiteral("%1: o CF-e é emitido pelo %2 até %3 (%4); depois, use %5.")
                          .arg(emissor, aparelho, data(regra.valeAte), regra.ato, kNfce);
        } else {
            v.situacao = Situacao::Permitida;
            v.linha = QStringLiteral("%1: o CF-e é emitido pelo %2 (%3).").arg(emissor, aparelho, regra.ato);
        }
        return v;
    }
    // Reached by a valid state with no row in tabela(), such as RJ, whose line starts with
    // "Emissor no RJ".
    v.linha = QStringLiteral("%1: o CF-e pelo SAT ou pelo MF-e não é usado neste estado; as vendas ao consumidor "
                             "usam %2.")
                  .arg(emissor, kNfce);
    v.orientacao = QStringLiteral("Este caixa não emite cupons fiscais pelo SAT nem pelo MF-e no estado do emissor: "
                                  "use %1.")
                       .arg(kNfce);
    return v;
}

} // namespace emissao_cfe
