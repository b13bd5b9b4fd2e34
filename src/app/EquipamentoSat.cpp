/*
 * Prepares, runs and judges an operation on the device. pedido gathers settings and installation
 * data into one Pedido, and executa works from that alone, opening the library caller, session
 * numbers and log for a single action. veredito ties the result to the activation code, issuer and
 * library file it was obtained with. pendencia later checks that tie against the current
 * installation and returns the sentence to show, or an empty text when nothing is outstanding.
 */
#include "app/EquipamentoSat.h"

#include "app/ChamadorSat.h"
#include "app/ConfigCaixa.h"
#include "app/Instalacao.h"
#include "app/LeitorPe.h"
#include "app/RegistroSat.h"
#include "app/SessoesSat.h"
#include "business/EmissaoCfeUf.h"
#include "business/Relogio.h"
#include "connection/AppSettings.h"
#include "connection/ApplicationFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace equipamento_sat {
namespace {

using verificacao_equipamento::Resultado;
using verificacao_equipamento::Situacao;

// A static inside a function is built on first use, so it does not depend on the initialisation
// order of other globals. Empty means that no path was set.
QString& programaDefinido()
{
    static QString caminho;
    return caminho;
}

} // namespace

// Gives a calling convention only for a 32-bit x86 Windows image; a file that cannot be opened, is
// of another kind or cannot be parsed gives an empty text.
QString convencaoDa(const QString& biblioteca)
{
    QFile arquivo(biblioteca);
    // Anything but a Windows image is known from its first two bytes.
    if (!arquivo.open(QIODevice::ReadOnly) || !arquivo.peek(2).startsWith("MZ"))
        return {};
    // peek left the read position at the start, so this read still includes the two bytes already
    // examined. It takes at most 64 MiB, which bounds the memory used for a large file.
    const leitor_pe::Imagem imagem = leitor_pe::le(arquivo.read(64 * 1024 * 1024));
    if (imagem.situacao != leitor_pe::Situacao::Lida || imagem.maquina != leitor_pe::kMaquinaX86)
        return {};
    const QString escolhida = app_settings::value(QStringLiteral("SAT"), QStringLiteral("Convencao"), QString())
                                  .trimmed()
                                  .toLower();
    // Only "cdecl" is honoured, in any letter case and with blanks around it; a missing or
    // misspelt setting falls back to stdcall.
    return escolhida == QLatin1String("cdecl") ? escolhida : QStringLiteral("stdcall");
}

QString programa()
{
    // The path fixed at build time applies until definePrograma sets another; setting an empty
    // path brings it back.
    return programaDefinido().isEmpty() ? QStringLiteral(CHAMADOR_SAT_DA_COMPILACAO) : programaDefinido();
}

void definePrograma(const QString& caminho)
{
    programaDefinido() = caminho;
}

QString arquivoSessoes()
{
    return application_folder::file(QStringLiteral("sat-sessoes.txt"));
}

QString arquivoRegistro()
{
    return application_folder::file(QStringLiteral("sat-conversa.log"));
}

// Collects every input beforehand, so a setting changed after this point does not affect the run
// that executa makes from it.
Pedido pedido(Acao acao, const TInstalacao& instalacao, const QString& biblioteca)
{
    Pedido p;
    p.acao = acao;
    p.biblioteca = biblioteca;
    p.programa = programa();
    p.convencao = convencaoDa(biblioteca);
    p.limite = std::chrono::seconds(app_settings::satCallLimitSeconds());
    p.arquivoSessoes = arquivoSessoes();
    p.arquivoRegistro = arquivoRegistro();
    const QDateTime agora = QDateTime::currentDateTime();
    p.dados.chaveAtivacao = instalacao.CodAtivacao;
    p.dados.cnpjEmissor = instalacao.CNPJ;
    p.dados.nomeDispositivo = instalacao.NomeDispositivo();
    p.dados.agora = agora;
    // Decided here from the issuer's state and today's date, then carried as a flag with the rest
    // of the data.
    p.dados.apenasConsultas = !emissao_cfe::verifica(instalacao.UF, relogio::hoje()).permite();
    p.cnpjSoftwareHouse = app_settings::softwareHouseCnpj();
    p.assinatura = instalacao.ACSign;
    p.venda.cnpjSoftwareHouse = p.cnpjSoftwareHouse;
    p.venda.assinatura = instalacao.ACSign;
    p.venda.cnpjEmissor = instalacao.CNPJ;
    p.venda.ieEmissor = instalacao.IE;
    // "003" gives 3. An empty value, text, zero or a negative number leaves the default that venda
    // already has.
    bool numero = false;
    const int caixa = TConfigCaixa().GetNroCaixa().trimmed().toInt(&numero);
    if (numero && caixa > 0)
        p.venda.numeroCaixa = caixa;
    return p;
}

Resultado executa(const Pedido& p)
{
    ChamadorSat chamador(p.programa, p.biblioteca, p.limite, p.convencao);
    SessoesSat sessoes(p.arquivoSessoes);
    const RegistroSat registro(p.arquivoRegistro);
    try {
        // Each known action returns from its case; a value outside them would reach the empty
        // result at the end.
        switch (p.acao) {
        case Acao::Verificar:
            return verificacao_equipamento::verifica(chamador, sessoes, registro, p.dados);
        case Acao::Associar:
            return verificacao_equipamento::associa(chamador, sessoes, registro, p.dados, p.cnpjSoftwareHouse,
                                                    p.assinatura);
        case Acao::TesteFimAFim:
            return verificacao_equipamento::testaFimAFim(chamador, sessoes, registro, p.dados, p.venda);
        }
    } catch (const std::runtime_error& falha) {
        // The session numbers could not be kept: nothing more was sent.
        Resultado resultado;
        resultado.situacao = Situacao::SessoesNaoGravadas;
        resultado.linhas << QString::fromUtf8(falha.what());
        return resultado;
    }
    return {};
}

// Uses a caller of its own that lasts only for this check. An empty text means the library loaded.
QString carregamento(const QString& caminho)
{
    ChamadorSat chamador(programa(), caminho, std::chrono::seconds(app_settings::satCallLimitSeconds()));
    return chamador.abre();
}

Veredito veredito(const Resultado& resultado, const Pedido& pedido)
{
    // Path, modification time and size stand for the library, so its contents need not be read or
    // compared.
    const QFileInfo arquivo(pedido.biblioteca);
    return {resultado,          pedido.dados.chaveAtivacao, pedido.dados.cnpjEmissor, arquivo.absoluteFilePath(),
            arquivo.lastModified(), arquivo.size()};
}

// All five values must still match. A new activation code or issuer voids the verdict, and so does
// a library replaced under the same path when its time or size differs.
bool Veredito::valePara(const TInstalacao& instalacao) const
{
    const QFileInfo instalada(TInstalacao::CaminhoDllSat());
    return chaveAtivacao == instalacao.CodAtivacao && cnpjEmissor == instalacao.CNPJ &&
           biblioteca == instalada.absoluteFilePath() && bibliotecaAlterada == instalada.lastModified() &&
           bibliotecaTamanho == instalada.size();
}

QString pendencia(const TInstalacao& instalacao, const Veredito* ultimo)
{
    const QString dispositivo = instalacao.NomeDispositivo();
    // Checked before the result itself, so a success obtained with another code, issuer or library
    // does not count. ultimo may be null, meaning no verification yet.
    if (!ultimo || !ultimo->valePara(instalacao))
        return QStringLiteral("O %1 ainda não foi verificado com o código de ativação e o emissor informados.")
            .arg(dispositivo);
    if (ultimo->resultado.pronto())
        return {};
    const QString motivo = ultimo->resultado.motivo();
    // Nothing was asked of the device: no verdict on it either way.
    if (ultimo->resultado.situacao == verificacao_equipamento::Situacao::OutroSistema)
        return QStringLiteral("O %1 não pôde ser verificado: %2").arg(dispositivo, motivo);
    return QStringLiteral("O %1 não passou na verificação do equipamento: %2").arg(dispositivo, motivo);
}

} // namespace equipamento_sat
