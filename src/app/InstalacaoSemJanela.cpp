/*
 * Runs the SAT set-up from the command line, with an answers file standing in for the window's
 * pages. executa reads the arguments, settles the suite's folder, turns dialogs off and builds the
 * data modules around one Execucao. Its roda validates first and gathers the problems, then
 * writes, then talks to the device and prints a summary; a checking run skips the writing. A step
 * stops the run by throwing Interrompe with the exit code, and the lists of stored and pending
 * pieces tell what had been written by then. Messages go to standard error, the report to standard
 * output.
 */
#include "app/InstalacaoSemJanela.h"

#include "app/ArquivoGravavel.h"
#include "app/BibliotecaSat.h"
#include "app/EquipamentoSat.h"
#include "app/ConfigCaixa.h"
#include "app/DmInstalacao.h"
#include "app/DmRestAtivacao.h"
#include "app/Instalacao.h"
#include "app/PassosInstalacao.h"
#include "app/PastaDaSuite.h"
#include "app/PendenciasInstalacao.h"
#include "app/Respostas.h"
#include "connection/AppSettings.h"
#include "connection/ConectaBD.h"
#include "connection/DmConexao.h"
#include "data/DbTransaction.h"
#include "products/CorrigeProdutos.h"
#include "products/DmCorrigeProdutos.h"
#include "products/ValidaCorrecao.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace instalacao_sem_janela {
namespace {

using equipamento_sat::Acao;

// The folder option is not defined here but taken from pasta_da_suite.
const QString kRespostas = QStringLiteral("--respostas");
const QString kVerificar = QStringLiteral("--verificar");
const QStringList kAjuda{QStringLiteral("--ajuda"), QStringLiteral("--help"), QStringLiteral("-h")};

// Writes one line as UTF-8 and flushes it at once. Standard output is usually buffered when
// redirected, so without the flush its lines could land after errors that were reported later.
void escreve(std::FILE* saida, const QString& texto)
{
    std::fputs((texto + QLatin1Char('\n')).toUtf8().constData(), saida);
    std::fflush(saida);
}

// Every message box of the steps, on standard error, its kind first.
class MensagensNoErroPadrao : public ui::MessagePresenter
{
public:
    // The object registers its own address, so it must outlive the steps that may show a message
    // and cannot be copied. executa makes it before looking at the arguments, whose errors are
    // messages too.
    MensagensNoErroPadrao() { ui::setMessagePresenter(this); }
    // Taking the registration back keeps later messages from reaching a destroyed object.
    ~MensagensNoErroPadrao() override { ui::setMessagePresenter(nullptr); }
    MensagensNoErroPadrao(const MensagensNoErroPadrao&) = delete;
    MensagensNoErroPadrao& operator=(const MensagensNoErroPadrao&) = delete;

    void present(ui::MessageKind kind, const QString& text) override
    {
        switch (kind) {
        case ui::MessageKind::Error:
            escreve(stderr, QStringLiteral("Erro: ") + text);
            break;
        case ui::MessageKind::Warning:
            escreve(stderr, QStringLiteral("Aviso: ") + text);
            break;
        case ui::MessageKind::Information:
        case ui::MessageKind::Plain:
            escreve(stderr, text);
            break;
        }
    }
};

// A failure is never answered with the connection dialog.
class SemDialogoDeConexao
{
public:
    // The opener answers false at once instead of waiting for somebody at a screen. The object has
    // to live for as long as a connection may be tried.
    SemDialogoDeConexao() { setConnectionDialogOpener([] { return false; }); }
    ~SemDialogoDeConexao() { setConnectionDialogOpener({}); }
    SemDialogoDeConexao(const SemDialogoDeConexao&) = delete;
    SemDialogoDeConexao& operator=(const SemDialogoDeConexao&) = delete;
};

// A step that ends the run with its exit code; its text is already reported.
struct Interrompe
{
    // The struct does not derive from std::exception, so a handler for that type lets it pass and
    // roda's own handler receives it with the code intact.
    Saida saida;
};

void erro(const QString& texto)
{
    ui::MessageBoxes().error(texto);
}

// Ends the run from any depth below roda, which catches the exception. Destructors on the way
// still run, among them that of the product transaction when a fill fails.
[[noreturn]] void interrompe(Saida saida, const QString& texto)
{
    erro(texto);
    throw Interrompe{saida};
}

QString obrigatorio(const QString& rotulo)
{
    return rotulo + QStringLiteral(": ") + TInstalacao::TextoCampoObrigatorio();
}

// The issuer's key: one of CNPJ and CODIGO, a code a number.
QStringList problemasDoEmissor(const Respostas& r)
{
    QStringList problemas;
    if (r.cnpj.isEmpty() && r.codigoEmpresa.isEmpty())
        problemas << obrigatorio(QStringLiteral("Emissor ([EMPRESA] CNPJ ou CODIGO)"));
    else if (!r.cnpj.isEmpty() && !r.codigoEmpresa.isEmpty())
        problemas << QStringLiteral("Informe o emissor por [EMPRESA] CNPJ ou por CODIGO, não pelos dois.");
    // toInt sets numero to false for text that is not a whole number, so its call must stand left
    // of the test of numero. 0, -3 and 12a are refused, 12 passes. The flag starts true because an
    // absent code is not a malformed one.
    bool numero = true;
    if (!r.codigoEmpresa.isEmpty() && (r.codigoEmpresa.toInt(&numero) <= 0 || !numero))
        problemas << QStringLiteral("[EMPRESA] CODIGO deve ser um código de empresa, e não \"%1\".").arg(r.codigoEmpresa);
    return problemas;
}

// The answers that need no database: the issuer's key, the library, the fill
// values' form (with the correction window's own texts).
QStringList problemasDasRespostas(const Respostas& r, bool verificar)
{
    QStringList problemas = r.problemas + problemasDoEmissor(r);
    // A check speaks to the device through the installed library when the
    // file names none.
    if (r.biblioteca.isEmpty() && !(verificar && QFileInfo(TInstalacao::CaminhoDllSat()).isFile()))
        problemas << obrigatorio(QStringLiteral("Biblioteca SAT ([SAT] BIBLIOTECA)"));
    // Refused, not cleaned: what the file says is stored as it stands or not at all.
    if (const int controles = TInstalacao::ControlesNaAssinatura(r.assinaturaAC); controles > 0)
        problemas << QStringLiteral("[SAT] ASSINATURA_AC: a assinatura tem %1 (uma tabulação, por exemplo), que "
                                    "uma assinatura AC não leva; copie-a de novo, sem eles.")
                         .arg(controles == 1 ? QStringLiteral("1 caractere de controle")
                                             : QStringLiteral("%1 caracteres de controle").arg(controles));
    // One row for each fill: the key as the answers file writes it, the answer, and the validator,
    // which throws when it refuses the value. The exception's text becomes the problem's, so one
    // bad value does not keep the next from being checked.
    const struct
    {
        const char* chave;
        const QString& valor;
        void (*valida)(const QString&);
    } preenchimentos[] = {
        {"UNIDADE", r.unidade, ValidaUnidade},
        {"NCM", r.ncm, ValidaNCM},
        {"CFOP_SAT", r.cfopSat, ValidaCFOPSAT},
        {"ICMS_SAT", r.icmsSat, ValidaICMS},
    };
    for (const auto& p : preenchimentos) {
        // An absent fill is not a problem: that value is then simply not filled on the products.
        if (p.valor.isEmpty())
            continue;
        try {
            p.valida(p.valor);
        } catch (const std::exception& e) {
            problemas << QStringLiteral("[PRODUTOS] %1: %2").arg(QString::fromLatin1(p.chave), ui::errorMessage(e));
        }
    }
    return problemas;
}

QStringList obrigatorios(const QList<CampoObrigatorio>& faltando)
{
    QStringList problemas;
    for (const CampoObrigatorio campo : faltando)
        problemas << obrigatorio(TInstalacao::RotuloCampo(campo));
    return problemas;
}

// Shows the counts as last taken, so CalculaCadastrosIncompletos must have run since the products
// last changed.
QString textoContagens(const TInstalacao& i)
{
    QStringList linhas;
    for (const TInstalacao::VerificacaoProduto& v : i.VerificacoesProdutos())
        linhas << v.rotulo + QLatin1Char(' ') + TInstalacao::TextoContagem(v.quantos, v.falta);
    return linhas.join(QLatin1Char('\n'));
}

// One run over one answers file. The lists, the first problem and m_gravando are not reset, so
// each run needs an object of its own.
class Execucao
{
public:
    Execucao(const QString& arquivo, bool verificar) : m_arquivo(arquivo), m_verificar(verificar) {}

    // Returns the process's exit code; Interrompe and standard exceptions end here. The order is
    // fixed: valida fills m_respostas and the issuer, which everything after it reads, and the
    // writing waits until it has returned.
    int roda()
    {
        try {
            valida();
            // Where the law does not let the device issue coupons today, a
            // deployment must not read the run as a register ready to sell.
            const Saida estado = m_instalacao.VereditoEmissao().permite() ? Concluida : EmissaoNaoPermitida;
            if (m_verificar) {
                // Read-only: what the file asks of the device waits for the installation.
                const Saida equipamento = conversaComEquipamento({Acao::Verificar});
                if (m_respostas.associaAssinatura || m_respostas.testeFimAFim)
                    m_equipamento << QStringLiteral("A associação da assinatura e o teste fim a fim pedidos no arquivo "
                                                    "ficam para a instalação: a verificação não muda o equipamento.");
                resumo(QStringLiteral("Verificação concluída: as respostas e o banco de dados estão em ordem. "
                                      "Nada foi gravado."));
                // A device problem outranks the state's: when both hold, the device's code is
                // returned.
                return equipamento != Concluida ? equipamento : estado;
            }
            grava();
            // The device is spoken to after the writing, through the library just installed. A
            // problem here changes the exit code but undoes nothing.
            const Saida equipamento = conversaComEquipamento(acoesPedidas());
            const Saida saida = equipamento != Concluida ? equipamento : estado;
            resumo(saida == Concluida ? QStringLiteral("Instalação concluída.")
                                      : QStringLiteral("Instalação gravada, mas o caixa ainda não está pronto."));
            return saida;
        } catch (const Interrompe& i) {
            // The message went out when the problem was found, so what is left to tell is what was
            // written.
            relataGravacao();
            return i.saida;
        } catch (const std::exception& e) {
            // A database or file error no step expected.
            erro(ui::errorMessage(e));
            relataGravacao();
            // m_gravando is set as the writing begins and is not cleared. An unexpected error
            // before that is counted as the database's, one after it as a failed write.
            return m_gravando ? GravacaoFalhou : BancoInacessivel;
        }
    }

private:
    // Every check runs and reports what it finds, so one run lists every
    // problem; a check that needs what an earlier one could not give (the
    // database, the issuer) is left out. The run then ends, before anything is
    // written, with the code of the first problem in the order of the steps.
    void valida()
    {
        // An unreadable file ends the run at once, since there are no answers to check. The
        // problems found after this are collected instead.
        try {
            m_respostas = leRespostas(m_arquivo);
        } catch (const RespostasIlegiveis& e) {
            interrompe(ArgumentosInvalidos, ui::errorMessage(e));
        }
        // Refused lines are reported before bad values, so a file with both ends with
        // ArgumentosInvalidos and not RespostaInvalida.
        aponta(ArgumentosInvalidos, m_respostas.linhasRecusadas);
        aponta(RespostaInvalida, problemasDasRespostas(m_respostas, m_verificar));
        if (fConectaBD())
            validaEmissor();
        else
            aponta(BancoInacessivel, QStringLiteral("falha ao iniciar conexão"));

        // Checked as it will be loaded, its imports beside dllsat.dll.
        if (!m_respostas.biblioteca.isEmpty()) {
            const biblioteca_sat::Verificacao fonte = TInstalacao::VerificaDllSat(m_respostas.biblioteca);
            if (!fonte.aprovada())
                aponta(BibliotecaRecusada, QStringLiteral("A biblioteca %1 %2 foi recusada:\n%3")
                                               .arg(m_instalacao.NomeDispositivo(), m_respostas.biblioteca,
                                                    fonte.problemas.join(QLatin1Char('\n'))));
        }
        // The library and the two settings files are the ones grava will write. Asking about them
        // now stops the run before the installed library has been replaced, instead of halfway
        // through.
        const TConfigCaixa config;
        for (const QString& arquivo : {TInstalacao::CaminhoDllSat(), config.filePath(TConfig::CfgConfig),
                                       config.filePath(TConfig::CfgConfigCaixa)}) {
            const QString motivo = motivoNaoGravavel(arquivo);
            if (!motivo.isEmpty())
                aponta(GravacaoFalhou, motivo);
        }
        // Each problem is already on standard error, so this throws without a text of its own.
        if (m_primeiroProblema != Concluida)
            throw Interrompe{m_primeiroProblema};
    }

    // Problems a check found: reported now; the first one's code is the run's.
    void aponta(Saida saida, const QStringList& problemas)
    {
        // Each problem is printed, but only the first non-empty list sets the code: with an
        // unknown issuer and then a refused library, the run ends with EmissorDesconhecido.
        // Concluida stands for no problem so far, so it must not be passed as a problem's code.
        for (const QString& p : problemas)
            erro(p);
        if (!problemas.isEmpty() && m_primeiroProblema == Concluida)
            m_primeiroProblema = saida;
    }
    void aponta(Saida saida, const QString& problema) { aponta(saida, QStringList{problema}); }

    // The checks on the issuer and its fiscal configuration: each step's, as
    // the window checks its page before going on.
    void validaEmissor()
    {
        // A key the answers check refused was reported with them.
        if (!problemasDoEmissor(m_respostas).isEmpty() || !escolheEmissor())
            return;
        // Taken after escolheEmissor, because an answer left out falls back on what the issuer's
        // records hold.
        ValoresInstalacao valores = valoresDasRespostas();
        bool pedida = false;
        // The checks receive m_instalacao itself, not a copy: the values a check stores there are
        // the ones SalvaDados writes later.
        for (const PassoInstalacao& passo : passos_instalacao::todos()) {
            if (!passo.verifica)
                continue;
            // Requested as the window does on arriving at the page that asks for it.
            if (passo.campos.contains(CampoObrigatorio::AssinaturaAC) && valores.assinaturaAC.isEmpty()) {
                // pedida remembers that a request was made, so its own error is not followed by a
                // second one about the empty field. The signature goes into valores, where the
                // check just below reads it.
                pedida = true;
                valores.assinaturaAC = pedeAssinatura();
            }
            ProblemasPasso problemas = passo.verifica(m_instalacao, valores);
            // A request that gave none was reported with the service's reason.
            if (pedida && valores.assinaturaAC.isEmpty())
                problemas.faltando.removeAll(CampoObrigatorio::AssinaturaAC);
            aponta(RespostaInvalida, obrigatorios(problemas.faltando));
            aponta(RespostaInvalida, problemas.recusados);
        }
        // The summary of a checking run shows these counts; an installation counts again in grava,
        // after its fills.
        m_instalacao.CalculaCadastrosIncompletos();
    }

    // As the pages fill their empty fields: the answers first, then what the
    // issuer and config.ini already hold.
    ValoresInstalacao valoresDasRespostas() const
    {
        // An empty answer and an absent one are alike: both fall back on the stored value.
        const auto ou = [](const QString& resposta, const QString& guardado) {
            return resposta.isEmpty() ? guardado : resposta;
        };
        const TInstalacao& i = m_instalacao;
        const Respostas& r = m_respostas;
        // The values are given by position and must stay in the order of ValoresInstalacao's
        // fields; two texts swapped would still compile. Company name, CNPJ and IE come from the
        // issuer's record alone, with no answer to override them.
        return {i.RazaoSocial,
                i.CNPJ,
                i.IE,
                ou(r.chaveAtivacao, i.CodAtivacao),
                ou(r.pastaSat, i.CaminhoArquivo),
                ou(r.assinaturaAC, i.ACSign),
                {},
                ou(r.modeloImpressora, i.ModeloImpressora),
                ou(r.caminhoImpressora, i.CaminhoImpressora)};
    }

    // False, the reason reported, when no single company matches the answers.
    bool escolheEmissor()
    {
        // Reports and gives false in one expression, so that each failure below is a single
        // return.
        const auto desconhecido = [this](const QString& motivo) {
            aponta(EmissorDesconhecido, motivo);
            return false;
        };
        // The list has to be loaded before the code can be looked up in it, and an empty table is
        // told apart from a code that is not there.
        if (!m_instalacao.CarregaListaDeEmpresas())
            return desconhecido(QStringLiteral("Cadastro de empresas não encontrado. Verifique!"));
        int codigo = 0;
        if (!m_respostas.codigoEmpresa.isEmpty()) {
            // The number is turned back into text for the search, so an answer of 007 looks for
            // company 7. problemasDoEmissor has already refused what is not a positive number.
            codigo = m_respostas.codigoEmpresa.toInt();
            if (!m_instalacao.ListaCodEmpresa.contains(QString::number(codigo)))
                return desconhecido(
                    QStringLiteral("Nenhuma empresa cadastrada tem o código %1.").arg(m_respostas.codigoEmpresa));
        } else {
            const QList<int> codigos = m_instalacao.EmpresasDoCnpj(m_respostas.cnpj);
            if (codigos.isEmpty())
                return desconhecido(QStringLiteral("Nenhuma empresa cadastrada tem o CNPJ %1.").arg(m_respostas.cnpj));
            // A shared CNPJ is not settled by taking the first company: the codes are listed and
            // the answers file has to name one.
            if (codigos.size() > 1) {
                QStringList lista;
                for (const int c : codigos)
                    lista << QString::number(c);
                return desconhecido(QStringLiteral("Mais de uma empresa cadastrada tem o CNPJ %1 (códigos %2): informe "
                                                   "[EMPRESA] CODIGO.")
                                        .arg(m_respostas.cnpj, lista.join(QStringLiteral(", "))));
            }
            codigo = codigos.first();
        }
        // The flag starts false and SalvaDados writes it to the settings, so it is turned on here.
        // AbreDadosEmpresa then loads the CNPJ, the UF and the fiscal row that the later checks
        // and the signature request use.
        m_instalacao.SAT = true;
        m_instalacao.AbreDadosEmpresa(codigo);
        return true;
    }

    // The request the SAT page makes on arrival. The request itself says
    // whether the service is reachable, so the network probe is not asked.
    // Empty, the reason reported, when it gave no signature.
    QString pedeAssinatura()
    {
        QString assinatura;
        try {
            // There are two ways to fail: no answer, which throws, and an answer that is not a
            // signature. The second is printed as received, since it may be the service's own
            // explanation.
            assinatura = TInstalacao::RequisitaACSign(m_instalacao.CNPJ);
        } catch (const SignatureTransportError& e) {
            aponta(FalhaAssinatura, ui::errorMessage(e));
            return {};
        }
        // The second argument is empty because this run has no earlier failure text to compare
        // with.
        if (TInstalacao::EhAssinatura(assinatura, {}))
            return assinatura;
        aponta(FalhaAssinatura,
               QStringLiteral("O serviço de assinatura AC não devolveu uma assinatura: %1").arg(assinatura));
        return {};
    }

    // The association and the end-to-end test each run the read-only checks
    // first, so those run on their own only when neither is asked for.
    QList<Acao> acoesPedidas() const
    {
        // The list begins with either Associar or Verificar, and the test follows when asked for.
        // The test alone gives Verificar, TesteFimAFim; both requests give Associar, TesteFimAFim.
        QList<Acao> acoes{m_respostas.associaAssinatura ? Acao::Associar : Acao::Verificar};
        if (m_respostas.testeFimAFim)
            acoes << Acao::TesteFimAFim;
        return acoes;
    }

    // The library the summary names: the one in the answers or, in a checking run without one, the
    // installed file. In an installation this is the source of the copy, while the device is
    // reached through the installed copy.
    QString bibliotecaUsada() const
    {
        return m_verificar && m_respostas.biblioteca.isEmpty() ? TInstalacao::CaminhoDllSat() : m_respostas.biblioteca;
    }

    // The device's checks in order, each request only after the one before
    // passed; their lines join the summary and their verdict the list of what
    // is missing. A Windows library is told plainly and fails nothing: this
    // system cannot load it, whatever the device would say.
    Saida conversaComEquipamento(const QList<Acao>& acoes)
    {
        const QString biblioteca = m_verificar ? bibliotecaUsada() : TInstalacao::CaminhoDllSat();
        for (const Acao acao : acoes) {
            // The request is made anew for each action from the installation's present values. The
            // verdict below is built from the same request, so it names the data the device was
            // really asked about.
            const equipamento_sat::Pedido pedido = equipamento_sat::pedido(acao, m_instalacao, biblioteca);
            const verificacao_equipamento::Resultado resultado = equipamento_sat::executa(pedido);
            // Each action replaces the verdict of the one before. When one is not ready the loop
            // ends, so the verdict left is that of the last action tried.
            m_instalacao.VereditoEquipamento = equipamento_sat::veredito(resultado, pedido);
            m_equipamento << tituloDa(acao) << resultado.linhas;
            if (!resultado.pronto()) {
                // Not ready does not have to mean failed: OutroSistema gives Concluida, so no
                // error is printed, yet the actions left are skipped all the same.
                const Saida saida = saidaDo(resultado.situacao);
                if (saida != Concluida)
                    erro(resultado.motivo());
                return saida;
            }
        }
        return Concluida;
    }

    static QString tituloDa(Acao acao)
    {
        switch (acao) {
        case Acao::Verificar:
            return QStringLiteral("Verificação do equipamento:");
        case Acao::Associar:
            return QStringLiteral("Associação da assinatura AC:");
        case Acao::TesteFimAFim:
            return QStringLiteral("Teste fim a fim:");
        }
        return {};
    }

    // Several situations share one exit code: OutroEmissor, Bloqueado, Recusou and DadosInvalidos
    // all end as EquipamentoRecusou, and the printed reason has to tell them apart. A value
    // outside the enumeration counts as a refusal, not as success.
    static Saida saidaDo(verificacao_equipamento::Situacao situacao)
    {
        using verificacao_equipamento::Situacao;
        switch (situacao) {
        case Situacao::Pronto:
        case Situacao::OutroSistema:
            return Concluida;
        case Situacao::BibliotecaRecusada:
            return BibliotecaRecusada;
        case Situacao::SemResposta:
            return EquipamentoSemResposta;
        case Situacao::ChaveErrada:
            return CodigoAtivacaoErrado;
        case Situacao::NaoPermitido:
            return EmissaoNaoPermitida;
        case Situacao::SessoesNaoGravadas:
            return GravacaoFalhou;
        case Situacao::OutroEmissor:
        case Situacao::Bloqueado:
        case Situacao::Recusou:
        case Situacao::DadosInvalidos:
            return EquipamentoRecusou;
        }
        return EquipamentoRecusou;
    }

    // Each step's writing in the steps' order; the report lists every piece.
    void grava()
    {
        // Set before anything is stored, so that from here on a failure is reported with the two
        // lists and not as nothing written.
        m_gravando = true;
        // The whole queue is built before the first write. feito takes names from its front, so
        // pecas must name as many pieces for a step as the step reports stored, and in the same
        // order.
        for (const PassoInstalacao& passo : passos_instalacao::todos())
            m_pendentes << pecas(passo.gravacao);
        for (const PassoInstalacao& passo : passos_instalacao::todos()) {
            switch (passo.gravacao) {
            case Gravacao::Nada:
                break;
            case Gravacao::Biblioteca:
                gravaBiblioteca();
                break;
            case Gravacao::Produtos:
                // The same condition as in pecas. If the two differed, feito would take the next
                // step's piece and the report would be wrong from there on.
                if (temPreenchimentos()) {
                    preencheProdutos();
                    feito();
                }
                // The counts taken in valida are out of date after the fills, and the summary
                // reads these.
                m_instalacao.CalculaCadastrosIncompletos();
                break;
            case Gravacao::Configuracao:
                gravaConfiguracao();
                break;
            }
        }
    }

    // What the report calls the pieces a writing stores, in their order.
    QStringList pecas(Gravacao gravacao) const
    {
        switch (gravacao) {
        case Gravacao::Nada:
            return {};
        case Gravacao::Biblioteca:
            return {QStringLiteral("biblioteca %1 (%2)").arg(m_instalacao.NomeDispositivo(), TInstalacao::CaminhoDllSat())};
        case Gravacao::Produtos:
            return temPreenchimentos() ? QStringList{QStringLiteral("preenchimentos dos produtos")} : QStringList{};
        case Gravacao::Configuracao:
            // One writing, three pieces: gravaConfiguracao marks the two files and then the
            // database row, the order in which SalvaDados gets to them.
            return {QStringLiteral("config.ini"), QStringLiteral("ConfigCAIXA.ini"),
                    QStringLiteral("CONFIG_FISCAL da empresa %1").arg(m_instalacao.CodEmpresa)};
        }
        return {};
    }

    void gravaBiblioteca()
    {
        // On failure feito is not called, so the library stays in the pending list together with
        // everything after it.
        if (!m_instalacao.EscreveDll(m_respostas.biblioteca))
            interrompe(GravacaoFalhou,
                       QStringLiteral("Ocorreu um erro durante a instalação da dll\n") + m_instalacao.MotivoFalha);
        feito();
    }

    void gravaConfiguracao()
    {
        const TConfigCaixa config;
        // In the order of the names in pecas, because the handler below pairs names and files by
        // position.
        const QString arquivos[] = {config.filePath(TConfig::CfgConfig), config.filePath(TConfig::CfgConfigCaixa)};
        // Read before the save, since after a failure the only way here to tell a touched file is
        // to compare its contents.
        const QByteArray antes[] = {conteudo(arquivos[0]), conteudo(arquivos[1])};
        bool salvo = false;
        try {
            salvo = m_instalacao.SalvaDados();
        } catch (const std::exception& e) {
            // The settings files are written key by key: say which changed.
            for (int i = 0; i < 2; ++i) {
                // Takes each name off the front and puts an unchanged one back at the end. If
                // config.ini changed and ConfigCAIXA.ini did not, and no later step is pending,
                // the queue ends as CONFIG_FISCAL, ConfigCAIXA.ini.
                const QString nome = m_pendentes.takeFirst();
                if (conteudo(arquivos[i]) != antes[i])
                    m_gravados << nome + QStringLiteral(" (alterado até a falha)");
                else
                    m_pendentes << nome;
            }
            interrompe(GravacaoFalhou, ui::errorMessage(e));
        }
        // SalvaDados returned, so it got past both settings files: two pieces are done even when
        // the database then refused the third.
        feito();
        feito();
        if (!salvo)
            interrompe(GravacaoFalhou, QStringLiteral("Os dados do %1 não foram gravados no banco de dados: %2")
                                           .arg(m_instalacao.NomeDispositivo(), m_instalacao.MotivoFalha));
        feito();
    }

    // A conversion counts as much as a fill. pecas and grava both ask here, which keeps the
    // pending list in step with the writing.
    bool temPreenchimentos() const
    {
        return !m_respostas.unidade.isEmpty() || !m_respostas.ncm.isEmpty() || !m_respostas.cfopSat.isEmpty() ||
               !m_respostas.icmsSat.isEmpty() || m_respostas.converteCfop || m_respostas.converteIcms;
    }

    // As the correction window does, each fill on the products still lacking
    // the value; a conversion first, so a product keeps its own CFOP or ICMS
    // and the value given fills only what is still empty. All in one
    // transaction: a fill refused part-way leaves every product as it was, as
    // the report then says.
    void preencheProdutos()
    {
        // The changes below belong to this transaction and are kept by the commit at the end; an
        // exception leaves the method before it.
        DbTransaction juntos(mainConnection());
        TCorrigeProdutos corrige(*dmCorrigeProdutos);
        // Does not return, because interrompe throws. confere relies on that: past its test the
        // count is known to exist and can be read.
        const auto falhou = [](const QString& oque) {
            interrompe(GravacaoFalhou, QStringLiteral("Os produtos %1 não foram alterados.").arg(oque));
        };
        // For the summary: what each answer changed.
        const auto relata = [this](const char* chave, const QString& valor, std::int64_t quantos) {
            m_alteracoes << QStringLiteral("Produtos alterados por %1=%2: %3")
                                .arg(QLatin1String(chave), valor, QString::number(quantos));
        };
        using Alterados = TCorrigeProdutos::Alterados;
        // A fill or conversion that reports no count failed as a whole.
        const auto confere = [&](const Alterados& alterados, const char* chave, const QString& valor,
                                 const QString& falta) {
            if (!alterados)
                falhou(falta);
            relata(chave, valor, *alterados);
        };
        // The unit field of the window takes capitals only.
        if (const QString unidade = m_respostas.unidade.toUpper(); !unidade.isEmpty())
            confere(corrige.AbreUnidade() ? corrige.AlteraUnidade(unidade) : Alterados(0), "UNIDADE", unidade,
                    QStringLiteral("sem unidade"));
        // AlteraNCM gives a plain count, so there is no missing result to test for. When AbreNCM
        // answers false nothing is altered and the summary shows 0.
        if (!m_respostas.ncm.isEmpty())
            relata("NCM", m_respostas.ncm, corrige.AbreNCM() ? corrige.AlteraNCM(m_respostas.ncm) : 0);
        // A conversion takes no value of its own, so the summary shows it as the answers file asks
        // for it: CONVERTER_CFOP=SIM.
        if (m_respostas.converteCfop)
            confere(corrige.ConverteCFOP(), "CONVERTER_CFOP", QStringLiteral("SIM"), QStringLiteral("sem CFOP-SAT"));
        if (!m_respostas.cfopSat.isEmpty()) {
            relata("CFOP_SAT", m_respostas.cfopSat,
                   corrige.AbreCFOPSAT() ? corrige.AlteraCFOPSAT(m_respostas.cfopSat) : 0);
        }
        if (m_respostas.converteIcms)
            confere(corrige.ConverteICMS(), "CONVERTER_ICMS", QStringLiteral("SIM"), QStringLiteral("sem ICMS-SAT"));
        if (!m_respostas.icmsSat.isEmpty()) {
            relata("ICMS_SAT", m_respostas.icmsSat,
                   corrige.AbreICMSSAT() ? corrige.AlteraICMSSAT(m_respostas.icmsSat) : 0);
        }
        // Comes after every fill and conversion has succeeded. The lines gathered in m_alteracoes
        // before this point do no harm if it fails, since resumo prints them and an interrupted
        // run does not reach it.
        juntos.commit();
    }

    // A file that is missing or cannot be read gives empty bytes, so one the save creates counts
    // as changed once it has content.
    static QByteArray conteudo(const QString& arquivo)
    {
        QFile file(arquivo);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The next pending piece was stored.
    void feito() { m_gravados << m_pendentes.takeFirst(); }

    // The report of a run that stopped early. When the library cannot be installed first of all,
    // Gravado says nada and Não gravado names the library and the pieces after it.
    void relataGravacao() const
    {
        if (!m_gravando) {
            escreve(stdout, QStringLiteral("Nada foi gravado."));
            return;
        }
        escreve(stdout, QStringLiteral("Gravado: ") +
                            (m_gravados.isEmpty() ? QStringLiteral("nada") : m_gravados.join(QStringLiteral("; "))));
        escreve(stdout, QStringLiteral("Não gravado: ") + m_pendentes.join(QStringLiteral("; ")));
    }

    // The report of a run that reached its end. It reads m_instalacao, so it shows the values in
    // force, with the stored ones where the answers gave none.
    void resumo(const QString& titulo) const
    {
        const TInstalacao& i = m_instalacao;
        escreve(stdout, titulo);
        // The values go into one arg call, which replaces them in a single pass. A company name
        // holding %3 is therefore printed as it is and not taken for a placeholder.
        escreve(stdout, QStringLiteral("Emissor: %1 - %2 (CNPJ %3, IE %4)").arg(QString::number(i.CodEmpresa),
                                                                                   i.RazaoSocial, i.CNPJ, i.IE));
        const emissao_cfe::Veredito veredito = i.VereditoEmissao();
        escreve(stdout, veredito.linha);
        if (!veredito.orientacao.isEmpty())
            escreve(stdout, veredito.orientacao);
        // The activation code unlocks the SAT device: deployment logs keep
        // this output, so it is never written out.
        escreve(stdout, QStringLiteral("Chave de ativação: informada (não exibida)\nPasta dos arquivos do %1: "
                                       "%2\nModelo da impressora: %3\nCaminho da impressora: %4\nBiblioteca %1: %5")
                            .arg(i.NomeDispositivo(), i.CaminhoArquivo, i.ModeloImpressora, i.CaminhoImpressora,
                                 bibliotecaUsada()));
        // Empty in a checking run, which does not fill products.
        for (const QString& linha : m_alteracoes)
            escreve(stdout, linha);
        escreve(stdout, textoContagens(i));
        for (const QString& linha : m_equipamento)
            escreve(stdout, linha);
        // A checking run ends here: it has no stored pieces to list.
        if (m_verificar) {
            // Not refused, as the window lets it be saved, but never passed over.
            if (const QString assinatura = pendencias_instalacao::assinatura(i); !assinatura.isEmpty())
                escreve(stdout, QStringLiteral("Atenção: ") + assinatura);
            return;
        }
        escreve(stdout, QStringLiteral("Gravado: ") + m_gravados.join(QStringLiteral("; ")));
        // As the window's last page: what still keeps the register from issuing a coupon.
        escreve(stdout, pendencias_instalacao::linhas(i).join(QLatin1Char('\n')));
    }

    QString m_arquivo;
    // True for a checking run, which skips grava and may use the installed library.
    bool m_verificar;
    Respostas m_respostas;
    // Filled by valida, saved by grava, and read by the device's requests and the summary.
    TInstalacao m_instalacao;
    // Concluida while no check has found a problem; aponta sets it once.
    Saida m_primeiroProblema = Concluida;
    bool m_gravando = false;
    // This list and the next share the pieces of grava: a name moves from m_pendentes to here when
    // it is stored.
    QStringList m_gravados;
    QStringList m_pendentes;
    // One line for each fill or conversion that ran, with its count, zero included.
    QStringList m_alteracoes;
    QStringList m_equipamento;  // the device's checks' headings and lines
};

// The data modules the steps use, in the window's order of creation.
int comModulos(const std::function<int()>& passos)
{
    // passos runs while these four exist, and they are destroyed in reverse order, the connection
    // last. The steps reach modules through globals such as dmInstalacao, so an Execucao has to be
    // created and finished inside passos.
    TDmConexao conexao;
    TdmInstalacao instalacao;
    TdmCorrigeProdutos correcao;
    TdmRestAtivacao assinatura;
    return passos();
}

} // namespace

// The window is for no arguments, or for the folder option with its value. The rest, mistakes
// included, is handled without it: a folder option alone goes to executa, which reports the
// missing value.
bool semJanela(const QStringList& argumentos)
{
    const bool soPasta = argumentos.size() == 2 && argumentos[0] == pasta_da_suite::kOpcao &&
                         !argumentos[1].startsWith(QLatin1Char('-'));
    return !argumentos.isEmpty() && !soPasta;
}

// value(1) gives an empty text when there are no arguments, so an empty answer means that no
// folder was named for the window.
QString pastaDaJanela(const QStringList& argumentos)
{
    return semJanela(argumentos) ? QString() : argumentos.value(1);
}

// The list holds the arguments without the program's name and is read to its end before any of it
// is acted on. An unknown argument is thus refused even beside --ajuda, while --ajuda by itself
// needs neither an answers file nor a folder.
int executa(const QStringList& argumentos)
{
    const MensagensNoErroPadrao mensagens;
    QString arquivo;
    QString pasta;
    bool verificar = false;
    bool pedeAjuda = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // An option where the value should be is a value left out.
        const bool semValor = i + 1 == argumentos.size() || argumentos[i + 1].startsWith(QLatin1Char('-'));
        if (kAjuda.contains(a)) {
            pedeAjuda = true;
        } else if (a == kVerificar) {
            verificar = true;
        } else if (a == kRespostas && arquivo.isEmpty()) {
            if (semValor) {
                erro(QStringLiteral("Falta o arquivo de respostas depois de --respostas: --respostas <arquivo.ini>."));
                return ArgumentosInvalidos;
            }
            // The increment steps over the value, so the next turn does not read it as an
            // argument. A second --respostas fails the isEmpty test above and ends as an
            // unrecognised argument; a second --pasta does the same.
            arquivo = argumentos[++i];
        } else if (a == pasta_da_suite::kOpcao && pasta.isEmpty()) {
            if (semValor) {
                erro(QStringLiteral("Falta a pasta da suíte depois de --pasta: --pasta <pasta>."));
                return ArgumentosInvalidos;
            }
            pasta = argumentos[++i];
        } else {
            erro(QStringLiteral("Argumento não reconhecido: \"%1\". Use --ajuda para ver como usar o programa.").arg(a));
            return ArgumentosInvalidos;
        }
    }
    if (pedeAjuda) {
        escreve(stdout, ajuda());
        return Concluida;
    }
    if (arquivo.isEmpty()) {
        erro(QStringLiteral("Informe o arquivo de respostas: --respostas <arquivo.ini>. Use --ajuda para ver como "
                            "usar o programa."));
        return ArgumentosInvalidos;
    }
    // Called even when no folder was given, as the choice may come from elsewhere. It has to
    // precede the modules and Execucao, because the settings files and the library live in that
    // folder.
    if (!pasta_da_suite::usa(pasta)) {
        escreve(stdout, QStringLiteral("Nada foi gravado."));
        return PastaInutilizavel;
    }
    // Made before the modules and destroyed after them, so it covers any attempt they make to
    // connect.
    const SemDialogoDeConexao semDialogo;
    return comModulos([&] { return Execucao(arquivo, verificar).roda(); });
}

// The text repeats by hand what is decided elsewhere: the options, the keys of the answers file,
// the exit codes. A change to one of these has to be made here too. Backslashes in the sample
// paths are doubled for the C++ literal and print as half as many.
QString ajuda()
{
    return QStringLiteral(
        "Uso:\n"
        "  assistente-sat [--pasta <pasta>]                 abre o assistente (janela)\n"
        "  assistente-sat --respostas <arquivo.ini> [--pasta <pasta>]\n"
        "                                                   instala sem janela, a partir do arquivo de respostas\n"
        "  assistente-sat --respostas <arquivo.ini> --verificar [--pasta <pasta>]\n"
        "                                                   confere as respostas, o banco de dados e o equipamento;\n"
        "                                                   só o registro da conversa com o equipamento é gravado\n"
        "  assistente-sat --ajuda (ou -h, --help)           mostra este texto\n"
        "\n"
        "Pasta da suíte: a pasta onde ficam config.ini, ConfigCAIXA.ini, assistente.ini e dllsat.dll, lidos e\n"
        "gravados pelo assistente. Vale a primeira informada: a opção --pasta <pasta>, a variável de ambiente\n"
        "ASSISTENTE_SAT_PASTA, a chave Pasta da seção [Suite] de /etc/assistente-sat.conf (outro arquivo pela\n"
        "variável ASSISTENTE_SAT_CONF). Sem nenhuma, o programa instalado no sistema recusa-se a continuar; fora\n"
        "dele (na pasta de compilação) vale a pasta do programa. A pasta deve existir e aceitar gravação.\n"
        "\n"
        "A instalação sem janela faz os mesmos passos do assistente: conecta ao banco de dados do config.ini (uma\n"
        "falha encerra, sem diálogo), escolhe o emissor, confere os campos obrigatórios, pede a assinatura AC ao\n"
        "serviço de assinatura quando ela falta, confere e instala a biblioteca SAT, preenche os produtos\n"
        "incompletos e grava config.ini, ConfigCAIXA.ini e a configuração fiscal (CONFIG_FISCAL). Nada é gravado\n"
        "antes que tudo esteja conferido, inclusive que a pasta da suíte aceita arquivos novos.\n"
        "Depois de gravar, conversa com o equipamento pela biblioteca instalada, cada passo só se o anterior\n"
        "passou: consulta o equipamento (ConsultarSAT), lê o seu estado com o código de ativação e confere se está\n"
        "ativado para o CNPJ do emissor; associa a assinatura AC e faz o teste fim a fim quando o arquivo pede.\n"
        "Com --verificar, só as consultas são feitas, pela biblioteca do arquivo ou pela já instalada. Uma\n"
        "biblioteca do Windows (para um programa de caixa no Wine) não é carregada neste sistema: o resumo diz\n"
        "isso e o equipamento fica por verificar. Cada chamada fica registrada em sat-conversa.log, na pasta da\n"
        "suíte, com o código de ativação e a assinatura ocultos.\n"
        "Cada verificação é feita e cada problema encontrado é listado; com algum problema, nada é gravado e o\n"
        "código de saída é o do primeiro problema listado (a ordem é a dos passos acima).\n"
        "Mensagens saem na saída de erros; o resumo, na saída padrão.\n"
        "\n"
        "Arquivo de respostas (formato INI; lido como UTF-8 quando é UTF-8 válido, com ou sem marca, e como\n"
        "Windows-1252 (ANSI) nos outros casos). Só as seções e chaves abaixo são aceitas: outra seção ou chave\n"
        "(um nome com erro de digitação, por exemplo) é recusada com o número da linha. Linhas em branco e\n"
        "comentários (começados por ; ou #) são aceitos.\n"
        "  [EMPRESA]\n"
        "  CNPJ=12.345.678/0001-90      o emissor pelo CNPJ (com ou sem pontuação), ou\n"
        "  CODIGO=1                     pelo código da empresa (um dos dois)\n"
        "  [SAT]\n"
        "  CHAVE_ATIVACAO=12345678      quando ausente, a já cadastrada para o emissor\n"
        "  ASSINATURA_AC=...            quando ausente, a cadastrada; sem nenhuma, pedida ao serviço\n"
        "  PASTA_ARQUIVOS=C:\\SAT\\Arquivos quando ausente, a já cadastrada\n"
        "  BIBLIOTECA=C:\\Fabricante\\SAT.dll   a biblioteca do fabricante a instalar: obrigatória na instalação;\n"
        "                               na verificação, quando ausente, a já instalada (dllsat.dll)\n"
        "  ASSOCIAR_ASSINATURA=SIM      depois de instalar, associa a assinatura AC ao equipamento (SIM ou NÃO)\n"
        "  TESTE_FIM_A_FIM=SIM          depois de instalar, envia um cupom de teste ao equipamento (SIM ou NÃO)\n"
        "  [IMPRESSORA]\n"
        "  MODELO=EPSON                 quando ausente, o do config.ini\n"
        "  CAMINHO=\\\\CAIXA01\\EPSON       quando ausente, o do config.ini\n"
        "  [PRODUTOS]                   opcional: só os produtos sem o valor são alterados\n"
        "  CONVERTER_CFOP=SIM           copia o CFOP para o CFOP-SAT vazio (SIM ou NÃO)\n"
        "  CONVERTER_ICMS=SIM           copia o ICMS para o ICMS-SAT vazio (SIM ou NÃO)\n"
        "  UNIDADE=UN                   2 caracteres, não ambos em branco\n"
        "  NCM=22021000                 8 dígitos\n"
        "  CFOP_SAT=5.102               4 dígitos, com ou sem ponto depois do primeiro, começando por 5\n"
        "                               (venda dentro do estado; depois da conversão)\n"
        "  ICMS_SAT=102                 CST de 2 dígitos (00, 10, 20, 30, 40, 41, 50, 51, 60, 70, 90), CSOSN\n"
        "                               (101, 102, 103, 201, 202, 203, 300, 400, 500, 900) ou origem (0 a 8)\n"
        "                               seguida do CST, como 060 (depois da conversão)\n"
        "\n"
        "Códigos de saída:\n"
        "  0  instalação concluída (ou verificação sem problemas)\n"
        "  2  argumentos inválidos, ou o arquivo de respostas não pôde ser lido ou tem seção, chave ou linha\n"
        "     desconhecida\n"
        "  3  resposta obrigatória ausente ou inválida\n"
        "  4  banco de dados inacessível\n"
        "  5  emissor não encontrado\n"
        "  6  o serviço de assinatura AC não forneceu a assinatura\n"
        "  7  biblioteca SAT recusada\n"
        "  8  não foi possível gravar os arquivos ou o banco de dados (o resumo diz o que foi e o que não foi\n"
        "     gravado)\n"
        "  9  a pasta da suíte não foi informada (programa instalado), não existe ou não aceita gravação\n"
        "  10 instalação gravada (ou verificação sem problemas), mas o estado (UF) do emissor não permite emitir\n"
        "     CF-e pelo SAT nem pelo MF-e na data de hoje, ou não está cadastrado: o resumo diz o que vale e o que\n"
        "     fazer (em SP, por exemplo, a emissão pelo SAT é vedada desde 01/01/2026)\n"
        "  11 o equipamento, o seu serviço ou a sua biblioteca não respondeu a uma chamada no tempo limite\n"
        "     ([SAT] LimiteSegundos do assistente.ini, 30 segundos se ausente)\n"
        "  12 o equipamento recusou o código de ativação (não é tentado de novo: tentativas erradas o bloqueiam)\n"
        "  13 o equipamento respondeu, mas não está pronto para o emissor (bloqueado, ativado para outro CNPJ) ou\n"
        "     recusou o pedido\n"
        "Um problema do equipamento tem precedência sobre o código 10.");
}

} // namespace instalacao_sem_janela
