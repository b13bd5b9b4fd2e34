#pragma once

#include "app/Instalacao.h"

#include <QList>
#include <QString>
#include <QStringList>

// The assistant's pages in the order they are walked; the window's stack
// holds each at its number, the five opening pages first.
enum Pagina : int {
    pgPrimeiraAbertura = 0,
    pgEmissor = 5,
    pgDadosSat = 6,
    pgImpressora = 7,
    pgProdutos = 8,
    pgConcluido = 9,
};

// The values the steps check: as the pages show them, or as the answer file
// gives them over what the issuer already holds.
struct ValoresInstalacao
{
    QString razaoSocial;
    QString cnpj;
    QString ie;
    QString chaveAtivacao;
    QString pastaSat;
    QString assinaturaAC;
    // The last failed request's text, which is no signature.
    QString ultimaFalhaAssinatura;
    QString modeloImpressora;
    QString caminhoImpressora;
};

// What a step's check found: the required values missing, in the controller's
// order, and the values given that cannot be stored, one sentence each.
struct ProblemasPasso
{
    QList<CampoObrigatorio> faltando;
    QStringList recusados;
    bool nenhum() const { return faltando.isEmpty() && recusados.isEmpty(); }
};

// What a step writes. The window writes the library and the products' fills
// when the user asks on their pages, and the configuration on the way into
// the last page; the unattended run writes each in the steps' order once
// every check passed.
enum class Gravacao {
    Nada,
    Biblioteca,
    Produtos,
    Configuracao,
};

// One step of the installation: its page, the values that page asks for (in
// the page's order, which the keyboard follows), the check that must pass
// before the next step (null: none), and what it writes. A check stores in
// the controller every value it found filled.
struct PassoInstalacao
{
    Pagina pagina;
    QList<CampoObrigatorio> campos;
    ProblemasPasso (*verifica)(TInstalacao&, const ValoresInstalacao&);
    Gravacao gravacao;
};

namespace passos_instalacao {

// Every step, from the issuer's page to the last; the window and the
// unattended run both walk this list.
const QList<PassoInstalacao>& todos();

// The step shown on `pagina`; null for the opening pages.
const PassoInstalacao* daPagina(int pagina);

} // namespace passos_instalacao
