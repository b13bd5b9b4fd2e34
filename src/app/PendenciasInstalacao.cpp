/*
 * Turns the state of an installation into Portuguese sentences for the user, one per thing still
 * missing. The library's presence, its verification and the device's own result form a chain in
 * which only the first failure is told, while product counts and the signature are looked at
 * regardless of it. Callers wanting something to show in either case use linhas, which swaps an
 * empty list for the all-clear sentence.
 */
#include "app/PendenciasInstalacao.h"

#include "app/Instalacao.h"

#include <QFileInfo>

namespace pendencias_instalacao {

QStringList lista(const TInstalacao& instalacao)
{
    QStringList faltam;
    const QString dispositivo = instalacao.NomeDispositivo();
    const QString dll = TInstalacao::CaminhoDllSat();
    if (!QFileInfo(dll).isFile()) {
        faltam << QStringLiteral("Falta a biblioteca %1: não há dllsat.dll na pasta do programa (%2).")
                      .arg(dispositivo, QFileInfo(dll).absolutePath());
    } else {
        const biblioteca_sat::Verificacao verificacao = TInstalacao::VerificaDllSat(dll);
        // A library that fails hides the device's result, so the device is mentioned only after
        // its library has passed.
        if (!verificacao.aprovada())
            faltam << QStringLiteral("A biblioteca %1 instalada (%2) não passa na verificação: %3")
                          .arg(dispositivo, dll, verificacao.problemas.join(QLatin1Char(' ')));
        else if (const QString equipamento = equipamento_sat::pendencia(
                     instalacao, instalacao.VereditoEquipamento ? &*instalacao.VereditoEquipamento : nullptr);
                 !equipamento.isEmpty())
            faltam << equipamento;
    }
    for (const TInstalacao::VerificacaoProduto& v : instalacao.VerificacoesProdutos()) {
        if (v.quantos > 0)
            faltam << QStringLiteral("Produtos incompletos: %1.").arg(TInstalacao::TextoContagem(v.quantos, v.falta));
    }
    if (const QString linha = assinatura(instalacao); !linha.isEmpty())
        faltam << linha;
    return faltam;
}

QString assinatura(const TInstalacao& instalacao)
{
    if (!TInstalacao::EhAssinatura(instalacao.ACSign, {}))
        return QStringLiteral("Falta a assinatura AC do emissor.");
    // The returned text completes the sentence started below, so it has to read on from "A
    // assinatura AC do emissor".
    const QString problema = TInstalacao::ProblemaAssinatura(instalacao.ACSign);
    return problema.isEmpty() ? QString() : QStringLiteral("A assinatura AC do emissor %1").arg(problema);
}

QString textoTudoVerificado(const TInstalacao& instalacao)
{
    return QStringLiteral("Tudo verificado: a biblioteca %1, o equipamento, a assinatura AC e os cadastros de "
                          "produtos estão em ordem.")
        .arg(instalacao.NomeDispositivo());
}

QStringList linhas(const TInstalacao& instalacao)
{
    const QStringList faltam = lista(instalacao);
    return faltam.isEmpty() ? QStringList{textoTudoVerificado(instalacao)} : faltam;
}

} // namespace pendencias_instalacao
