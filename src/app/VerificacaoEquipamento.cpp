/*
 * Runs a staged conversation with the fiscal device through a ChamadorSat and turns it into one
 * Resultado: a verdict plus the lines gathered on the way. Each public function builds a Dialogo
 * for that single run. The library is examined and opened first, then the device is queried, and
 * only a run that reached Pronto may go on to an operation the user asked for. Calls made with
 * chama get a fresh number from SessoesSat, are logged in RegistroSat and have the reply's session
 * compared with the one sent. A failing step records its own verdict and stops the rest.
 */
#include "app/VerificacaoEquipamento.h"

#include "app/AssociacaoAssinatura.h"
#include "app/BibliotecaSat.h"
#include "app/ChamadorSat.h"
#include "app/CodigosSat.h"
#include "app/LeitorElf.h"
#include "app/RegistroSat.h"
#include "app/RespostaSat.h"
#include "app/SessoesSat.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <optional>

namespace verificacao_equipamento {
namespace {

using resposta_sat::Funcao;
using resposta_sat::Resposta;

// One run's state: the collaborators by reference and the Resultado being filled. It is meant for
// a single entry call, since lines accumulate and nothing resets them.
class Dialogo
{
public:
    Dialogo(ChamadorSat& chamador, SessoesSat& sessoes, const RegistroSat& registro, const Dados& dados)
        : m_chamador(chamador), m_sessoes(sessoes), m_registro(registro), m_dados(dados)
    {
    }

    // Control relies on short-circuiting: consulta never runs when carrega failed, because no call
    // can be made without an open library. This is also the only place that sets Pronto; an early
    // return leaves the verdict written by the step that failed.
    Resultado roda()
    {
        if (!carrega() || !consulta())
            return m_resultado;
        // An empty status means leStatus has already recorded the verdict, so there is nothing to
        // add here.
        const std::optional<resposta_sat::StatusOperacional> status = leStatus();
        if (status && confereEmissor(*status))
            m_resultado.situacao = Situacao::Pronto;
        return m_resultado;
    }

    // The read-only checks passed, the state allows the device, and what is
    // to be sent is valid.
    bool podeMudar(const QString& oQue, const QStringList& problemas)
    {
        // The read-only checks run even when the data is already known to be bad, so the user sees
        // the device's state as well as the data's problems.
        if (!roda().pronto())
            return false;
        // Tested before the data: when the state rules the device out, that is the verdict, even
        // if `problemas` also has entries. Pronto from roda is overwritten here.
        if (m_dados.apenasConsultas)
            return falha(Situacao::NaoPermitido,
                         QStringLiteral("O estado do emissor não permite emitir CF-e pelo %1 hoje: %2, e só as "
                                        "consultas foram feitas.")
                             .arg(m_dados.nomeDispositivo, oQue));
        if (problemas.isEmpty())
            return true;
        // The problems go in as separate lines, so this sets the verdict by hand instead of
        // through falha, which takes one line.
        m_resultado.situacao = Situacao::DadosInvalidos;
        m_resultado.linhas << problemas;
        return false;
    }

    Resultado associa(const QString& cnpjSoftwareHouse, const QString& assinatura)
    {
        // The arguments are evaluated before podeMudar starts, so the data is judged first but
        // reported only after the device passed its checks.
        if (!podeMudar(QStringLiteral("a assinatura não foi associada"),
                       associacao_assinatura::problemas(cnpjSoftwareHouse, m_dados.cnpjEmissor, assinatura)))
            return m_resultado;
        // The order matters: the software house's CNPJ comes first, then the issuer's, joined
        // without a separator, 14 + 14 = 28 digits.
        const QString cnpjs =
            associacao_assinatura::digitos(cnpjSoftwareHouse) + associacao_assinatura::digitos(m_dados.cnpjEmissor);
        // The second list is what the log receives, position by position: the CNPJs appear as
        // sent, while the activation code and the signature go through RegistroSat::secreto.
        const std::optional<Resposta> resposta =
            chama(Funcao::AssociarAssinatura, {m_dados.chaveAtivacao, cnpjs, assinatura},
                  {RegistroSat::secreto(m_dados.chaveAtivacao), cnpjs, RegistroSat::secreto(assinatura)});
        // recusa always returns false; it is called inside the condition for its effect of
        // recording the verdict. An empty `resposta` had its verdict recorded by chama. On success
        // the verdict stays Pronto from roda.
        if (!resposta || (!resposta->sucesso() && !recusa(*resposta)))
            return m_resultado;
        m_resultado.linhas << QStringLiteral("Assinatura AC associada ao %1: %2")
                                  .arg(m_dados.nomeDispositivo, codigos_sat::explica(*resposta));
        return m_resultado;
    }

    Resultado testaFimAFim(const cupom_teste::Dados& venda)
    {
        QStringList problemas =
            associacao_assinatura::problemas(venda.cnpjSoftwareHouse, m_dados.cnpjEmissor, venda.assinatura);
        // Added to the list rather than returned at once, so that all problems are told in one
        // run.
        if (associacao_assinatura::digitos(venda.ieEmissor).isEmpty())
            problemas << QStringLiteral("Falta a inscrição estadual do emissor.");
        if (!podeMudar(QStringLiteral("o teste fim a fim não foi feito"), problemas))
            return m_resultado;
        // Works on a copy because `venda` is const. The issuer's CNPJ is taken from m_dados,
        // replacing whatever `venda` carried, so the coupon is made for the same issuer that
        // confereEmissor checked.
        cupom_teste::Dados cupom = venda;
        cupom.cnpjSoftwareHouse = associacao_assinatura::digitos(venda.cnpjSoftwareHouse);
        cupom.cnpjEmissor = associacao_assinatura::digitos(m_dados.cnpjEmissor);
        cupom.ieEmissor = associacao_assinatura::digitos(venda.ieEmissor);
        const QString xml = QString::fromUtf8(cupom_teste::xml(cupom));
        // The log gets the coupon's size in place of its text. The size is counted in UTF-8 bytes,
        // not characters: an "ã" counts as 2.
        const std::optional<Resposta> resposta =
            chama(Funcao::TesteFimAFim, {m_dados.chaveAtivacao, xml},
                  {RegistroSat::secreto(m_dados.chaveAtivacao), QStringLiteral("cupom de teste de %1 bytes").arg(xml.toUtf8().size())});
        if (!resposta || (!resposta->sucesso() && !recusa(*resposta)))
            return m_resultado;
        const QString chave = resposta->extras.value(3);
        // A reply with a success code is still not enough: the key's CNPJ must equal the digits
        // put in the coupon, otherwise Pronto is replaced by OutroEmissor.
        if (resposta_sat::cnpjDaChave(chave) != cupom.cnpjEmissor) {
            falha(Situacao::OutroEmissor,
                  QStringLiteral("O cupom de teste voltou com a chave %1, que não é do CNPJ do emissor (%2).")
                      .arg(chave, cupom.cnpjEmissor));
            return m_resultado;
        }
        m_resultado.linhas << QStringLiteral("Teste fim a fim aceito: %1 Chave do cupom de teste: %2.")
                                  .arg(codigos_sat::explica(*resposta), chave);
        return m_resultado;
    }

private:
    // Always returns false, so a check can record its verdict and stop in one `return falha(...)`.
    // The line is appended last, which is what Resultado::motivo() depends on.
    bool falha(Situacao situacao, const QString& linha)
    {
        m_resultado.situacao = situacao;
        m_resultado.linhas << linha;
        return false;
    }

    // A Windows library may be installed for a cash program under Wine, but
    // this system's loader cannot open it; said before the loader is asked.
    bool daqueleSistema()
    {
        // Windows executables and DLLs begin with the bytes "MZ". A file that cannot be opened, or
        // is too short, passes here, so the failure is left for the later steps to explain.
        QFile file(m_chamador.biblioteca());
        if (!file.open(QIODevice::ReadOnly) || !file.read(2).startsWith("MZ"))
            return true;
        return falha(Situacao::OutroSistema,
                     QStringLiteral("%1 é uma biblioteca do Windows, que o programa de caixa usa sob o Wine; para "
                                    "conversar com o %2 neste computador é preciso a biblioteca do fabricante para "
                                    "Linux.")
                         .arg(QDir::toNativeSeparators(m_chamador.biblioteca()), m_dados.nomeDispositivo));
    }

    // The class and machine, read from the file, before the loader's own word.
    bool destaArquitetura()
    {
        QString problema;
        // `problema` is not reported: a file that could not be read as ELF gives an empty
        // `arquitetura` and passes on to abre, whose reason is the one shown.
        const std::optional<leitor_elf::Biblioteca> elf = leitor_elf::le(m_chamador.biblioteca(), problema);
        const QString arquitetura = elf ? biblioteca_sat::arquiteturaElf(*elf) : QString();
        if (arquitetura.isEmpty())
            return true;
        return falha(Situacao::BibliotecaRecusada,
                     QStringLiteral("%1: %2.").arg(QDir::toNativeSeparators(m_chamador.biblioteca()), arquitetura));
    }

    // The two looks at the file come before abre, because their texts tell the user more than a
    // loader's error. ausentes is consulted only after the library opened.
    bool carrega()
    {
        if (!daqueleSistema() || !destaArquitetura())
            return false;
        if (const QString motivo = m_chamador.abre(); !motivo.isEmpty())
            return falha(Situacao::BibliotecaRecusada, motivo);
        QStringList faltam;
        // The last session's replay of newer devices is not required.
        for (const QString& funcao : biblioteca_sat::funcoesSat()) {
            if (m_chamador.ausentes().contains(funcao))
                faltam << funcao;
        }
        // All missing functions are gathered first, so a library lacking two of them gives one
        // line naming both.
        if (!faltam.isEmpty())
            return falha(Situacao::BibliotecaRecusada,
                         QStringLiteral("Faltam na biblioteca do %1 as funções %2: ela não é uma biblioteca completa "
                                        "do equipamento.")
                             .arg(m_dados.nomeDispositivo, faltam.join(QStringLiteral(", "))));
        return true;
    }

    // One call, recorded; a reply whose session is not the one sent is asked
    // again by session before anything else is said to the device.
    std::optional<Resposta> chama(Funcao funcao, const std::vector<ChamadorSat::Argumento>& argumentos,
                                  const QStringList& comoAnotar)
    {
        // proxima may throw when the number cannot be stored. Nothing here catches it, so the
        // exception leaves through the public function before this call is made.
        const int sessao = m_sessoes.proxima();
        const ChamadorSat::Resultado r = chamaAnotando(resposta_sat::nome(funcao), sessao, argumentos, comoAnotar);
        if (!r.retornou) {
            falha(Situacao::SemResposta, r.problema);
            return std::nullopt;
        }
        Resposta resposta = resposta_sat::le(funcao, r.resposta);
        // Example: 123456 was sent and the reply carries 654321, so that reply belongs to another
        // call and must not be used. A reply with a `problema` is not compared; it goes to the
        // caller as it is.
        if (resposta.problema.isEmpty() && resposta.sessao != sessao)
            return pelaSessao(funcao, sessao, resposta);
        return resposta;
    }

    // Asks for the reply to the `enviada` session instead of repeating the function, which could
    // carry out a change twice. It uses chamaAnotando and not chama, so a second mismatch ends in
    // a verdict and cannot recurse.
    std::optional<Resposta> pelaSessao(Funcao funcao, int enviada, const Resposta& trocada)
    {
        const int sessao = m_sessoes.proxima();
        const ChamadorSat::Resultado r =
            chamaAnotando(QStringLiteral("ConsultarNumeroSessao"), sessao, {m_dados.chaveAtivacao, enviada},
                          {RegistroSat::secreto(m_dados.chaveAtivacao), QString::number(enviada)});
        const Resposta replay = r.retornou ? resposta_sat::le(Funcao::ConsultarNumeroSessao, r.resposta) : Resposta{};
        // The replayed reply must carry the original session, not the new number drawn for this
        // query. The same text is then parsed again as `funcao`, so the caller gets the Resposta
        // it expects.
        if (r.retornou && replay.problema.isEmpty() && replay.sessao == enviada)
            return resposta_sat::le(funcao, r.resposta);
        falha(Situacao::SemResposta,
              QStringLiteral("O %1 respondeu a %2 com a sessão %3, e não com a %4 enviada, e a consulta pela sessão "
                             "não trouxe a resposta certa; nada foi repetido. Tente de novo.")
                  .arg(m_dados.nomeDispositivo, resposta_sat::nome(funcao), QString::number(trocada.sessao),
                       QString::number(enviada)));
        return std::nullopt;
    }

    ChamadorSat::Resultado chamaAnotando(const QString& funcao, int sessao,
                                         const std::vector<ChamadorSat::Argumento>& argumentos,
                                         const QStringList& comoAnotar)
    {
        QElapsedTimer duracao;
        duracao.start();
        // The wall time is taken before the call, so the log shows when it began; the duration
        // comes from QElapsedTimer.
        const QDateTime quando = QDateTime::currentDateTime();
        const ChamadorSat::Resultado r = m_chamador.chama(funcao, sessao, argumentos);
        const RegistroSat::Chamada chamada{quando,      sessao,     funcao,     comoAnotar,
                                           std::chrono::milliseconds(duracao.elapsed()),
                                           r.retornou, r.resposta, r.problema};
        // Warned once per run, however many calls fail to be logged. The line goes in before the
        // check's own line, so motivo() still returns the verdict's.
        if (!m_registro.anota(chamada) && !m_avisouRegistro) {
            m_avisouRegistro = true;
            m_resultado.linhas << QStringLiteral("Não foi possível gravar o registro da conversa com o equipamento "
                                                 "em %1.")
                                      .arg(QDir::toNativeSeparators(m_registro.arquivo()));
        }
        return r;
    }

    // What a reply that is not a success says, and the verdict it gives.
    bool recusa(const Resposta& resposta)
    {
        if (resposta.vazia)
            return falha(Situacao::SemResposta,
                         QStringLiteral("O %1 não respondeu a %2: confira se está ligado e conectado e se o serviço "
                                        "do fabricante está em execução.")
                             .arg(m_dados.nomeDispositivo, resposta_sat::nome(resposta.funcao)));
        // The code's last three digits decide: 10001 ends in 001 and gives ChaveErrada, while
        // 10002 would give Recusou.
        return falha(resposta.codigo.endsWith(QLatin1String("001")) ? Situacao::ChaveErrada : Situacao::Recusou,
                     QStringLiteral("%1: %2").arg(resposta_sat::nome(resposta.funcao), codigos_sat::explica(resposta)));
    }

    // Sent first because it takes no activation code: a silent device is found before the code is
    // put to it.
    bool consulta()
    {
        const std::optional<Resposta> resposta = chama(Funcao::ConsultarSAT, {}, {});
        if (!resposta)
            return false;
        if (!resposta->sucesso())
            return recusa(*resposta);
        m_resultado.linhas << QStringLiteral("O %1 respondeu: %2").arg(m_dados.nomeDispositivo,
                                                                      codigos_sat::explica(*resposta));
        return true;
    }

    std::optional<resposta_sat::StatusOperacional> leStatus()
    {
        const std::optional<Resposta> resposta = chama(Funcao::ConsultarStatusOperacional, {m_dados.chaveAtivacao},
                                                       {RegistroSat::secreto(m_dados.chaveAtivacao)});
        if (!resposta)
            return std::nullopt;
        // Handled ahead of the general refusal, which would give the same verdict, so that the
        // user is warned about the lockout before trying again.
        if (resposta->codigo == QLatin1String("10001")) {
            falha(Situacao::ChaveErrada,
                  QStringLiteral("O código de ativação informado não é o do %1 (10001). Ele não será tentado de "
                                 "novo: algumas tentativas com o código errado bloqueiam o equipamento por um "
                                 "tempo. Confira o código com quem ativou o equipamento.")
                      .arg(m_dados.nomeDispositivo));
            return std::nullopt;
        }
        if (!resposta->sucesso()) {
            recusa(*resposta);
            return std::nullopt;
        }
        // A success code whose fields cannot be read as a status also counts as a refusal;
        // confereEmissor needs those fields.
        std::optional<resposta_sat::StatusOperacional> status = resposta_sat::status(*resposta);
        if (!status)
            falha(Situacao::Recusou, codigos_sat::explica(*resposta));
        else
            m_resultado.linhas << resposta_sat::linhasDoStatus(*status, m_dados.agora);
        return status;
    }

    bool confereEmissor(const resposta_sat::StatusOperacional& status)
    {
        using resposta_sat::EstadoOperacao;
        // The text's "acima" points to the status lines that leStatus has just added, so this
        // check must come after it.
        if (status.estado != EstadoOperacao::Desbloqueado)
            return falha(Situacao::Bloqueado,
                         QStringLiteral("O %1 não está desbloqueado para emitir cupons: resolva a situação acima no "
                                        "portal da SEFAZ antes de vender.")
                             .arg(m_dados.nomeDispositivo));
        const QString doEquipamento = resposta_sat::cnpjDaChave(status.ultimaChave);
        const QString doEmissor = associacao_assinatura::digitos(m_dados.cnpjEmissor);
        // With no CNPJ from a last coupon there is nothing to compare, so the check passes with a
        // note instead of blocking a newly activated device.
        if (doEquipamento.isEmpty()) {
            m_resultado.linhas << QStringLiteral("O %1 ainda não emitiu cupons: o CNPJ para o qual foi ativado só se "
                                                 "confirma no primeiro cupom.")
                                      .arg(m_dados.nomeDispositivo);
            return true;
        }
        // Both sides must be bare digits, hence digitos on the stored CNPJ: a punctuated one would
        // never equal the CNPJ cut from a key.
        if (doEquipamento != doEmissor)
            return falha(Situacao::OutroEmissor,
                         QStringLiteral("O último cupom do %1 foi emitido para o CNPJ %2, e o emissor escolhido tem o "
                                        "CNPJ %3: o equipamento está ativado para outro contribuinte.")
                             .arg(m_dados.nomeDispositivo, doEquipamento, doEmissor));
        m_resultado.linhas << QStringLiteral("O %1 emite cupons para o CNPJ do emissor (%2).")
                                  .arg(m_dados.nomeDispositivo, doEquipamento);
        return true;
    }

    // Held by reference and not owned: the caller's objects must outlive the run, which they do
    // because each Dialogo is a temporary.
    ChamadorSat& m_chamador;
    SessoesSat& m_sessoes;
    const RegistroSat& m_registro;
    const Dados& m_dados;
    // Starts as SemResposta by default, so Pronto has to be earned.
    Resultado m_resultado;
    bool m_avisouRegistro = false;
};

} // namespace

Resultado verifica(ChamadorSat& chamador, SessoesSat& sessoes, const RegistroSat& registro, const Dados& dados)
{
    return Dialogo(chamador, sessoes, registro, dados).roda();
}

Resultado associa(ChamadorSat& chamador, SessoesSat& sessoes, const RegistroSat& registro, const Dados& dados,
                  const QString& cnpjSoftwareHouse, const QString& assinatura)
{
    return Dialogo(chamador, sessoes, registro, dados).associa(cnpjSoftwareHouse, assinatura);
}

// The returned Resultado is a copy, so nothing in it refers to the finished Dialogo. Pronto here
// means both the checks and the test passed.
Resultado testaFimAFim(ChamadorSat& chamador, SessoesSat& sessoes, const RegistroSat& registro, const Dados& dados,
                       const cupom_teste::Dados& venda)
{
    return Dialogo(chamador, sessoes, registro, dados).testaFimAFim(venda);
}

} // namespace verificacao_equipamento
