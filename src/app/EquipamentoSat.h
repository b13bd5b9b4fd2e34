#pragma once

#include "app/CupomTeste.h"
#include "app/VerificacaoEquipamento.h"

#include <QDateTime>
#include <QString>

#include <chrono>

class TInstalacao;

// This workstation's conversation with its SAT device: the helper program,
// the session numbers and the record of the calls kept beside the
// workstation's settings, and what the installation's data gives the checks.
namespace equipamento_sat {

// The helper program; a build's own unless the start-up names another.
QString programa();
void definePrograma(const QString& caminho);

// The calling convention the helper is told for the library: only a 32-bit
// Windows library has two. Most makers' DLLs are stdcall; [SAT] Convencao
// names the others (an offline emulator, a few makers). Empty for any other.
QString convencaoDa(const QString& biblioteca);

QString arquivoSessoes();
QString arquivoRegistro();

enum class Acao {
    Verificar,  // the read-only checks
    Associar,   // then AssociarAssinatura
    TesteFimAFim,
};

// Everything one run of the checks needs, copied from the installation and
// the settings, so that it may run away from the window's thread.
struct Pedido
{
    Acao acao = Acao::Verificar;
    QString biblioteca;
    QString programa;
    QString convencao;  // of a 32-bit Windows library; empty for any other
    std::chrono::milliseconds limite{0};
    QString arquivoSessoes;
    QString arquivoRegistro;
    verificacao_equipamento::Dados dados;
    QString cnpjSoftwareHouse;
    QString assinatura;
    cupom_teste::Dados venda;
};

// The request for `acao` on the library at `biblioteca` with the
// installation's issuer, activation code and signature as they are now.
Pedido pedido(Acao acao, const TInstalacao& instalacao, const QString& biblioteca);

// Runs the request: the checks, in order, through a helper of its own.
verificacao_equipamento::Resultado executa(const Pedido& pedido);

// The loader's word on the library at `caminho`, a library of this system:
// empty when it loads with the interface, otherwise why not.
QString carregamento(const QString& caminho);

// The verdict of the last checks and the data they were made with, so that a
// verdict is never shown for data changed since.
struct Veredito
{
    verificacao_equipamento::Resultado resultado;
    QString chaveAtivacao;
    QString cnpjEmissor;
    // The installed library as it was: another file put in its place since
    // was never asked.
    QString biblioteca;
    QDateTime bibliotecaAlterada;
    qint64 bibliotecaTamanho = -1;
    bool valePara(const TInstalacao& instalacao) const;
};

// The verdict of `resultado`, the answer to `pedido`.
Veredito veredito(const verificacao_equipamento::Resultado& resultado, const Pedido& pedido);

// The line of what is missing about the device for `instalacao`; empty when
// its last checks passed with the data it now holds.
QString pendencia(const TInstalacao& instalacao, const Veredito* ultimo);

} // namespace equipamento_sat
