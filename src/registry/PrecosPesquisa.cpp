/*
 * Stores the client prices and product costs edited in the search lists through the registry
 * module's datasets, and keeps the shown client price equal to the stored one. A typed client
 * price is saved by a validator during the assignment; if the save is refused, the rule that runs
 * next reads the stored price and puts it back. The flags m_precoRecusado and
 * m_mostrandoPrecoGravado carry that state between the two callbacks.
 */
#include "registry/DmCadastro.h"
#include "registry/DmPesquisa.h"

#include "business/Cadastro.h"
#include "business/GravaRegistros.h"
#include "business/SharedMessages.h"
#include "data/DbError.h"
#include "ui/TechnicalDetail.h"

namespace {

// The registry module holds the lists the price operations store through.
TdmCadastro& moduloCadastro()
{
    if (!dmCadastro)
        throw DbError(QStringLiteral("O módulo de cadastro não foi criado."));
    return *dmCadastro;
}

} // namespace

void TdmPesquisa::AbrirTabela()
{
    CachedDataSet& itens = moduloCadastro().cdsTabPrecoProd;
    itens.close();
    // With no price row selected the parameter becomes NULL, so the ID of the table shown before
    // is not reused.
    itens.setParam(QStringLiteral("ID_TABPRECO"), cdsPesqProdPreco.isEmpty()
                                                      ? DbValue()
                                                      : cdsPesqProdPreco.value(QStringLiteral("ID_TABPRECO")));
    itens.open();
}

void TdmPesquisa::mostraTabela()
{
    // The search module alone (no registry module) has no item list to fill.
    if (!dmCadastro)
        return;
    if (cdsPesqProdPreco.isEmpty())
        cdsLocCadastro.close();
    else
        PesqCadastro(int(cdsPesqProdPreco.value(QStringLiteral("ID_TABPRECO")).toInt()));
    AbrirTabela();
}

// Returns false after warning the user. The save's own message callback is empty, so a refusal is
// told once, with the reason collected in motivo.
bool TdmPesquisa::gravaPrecoCliente(const DbValue& vPreco)
{
    CachedDataSet& registro = moduloCadastro().cdsProdCliente;
    TCadastro().pAbrirCadastro(registro, QStringLiteral("E"), cdsPesqProdCliente.text(QStringLiteral("ID")),
                               QStringLiteral("I"));
    registro.setValue(QStringLiteral("PRECO_CLI"), vPreco);
    QString motivo;
    if (saveDataSet(registro, [](const QString&) {}, &motivo))
        return true;
    // Not reaching the database leaves the change pending: it is dropped too.
    registro.cancelUpdates();
    registro.close();
    sharedMessages().warning(ui::withTechnicalDetail(
        QStringLiteral("O preço especial do cliente não foi gravado: o banco de dados recusou o valor. "
                       "O preço gravado continua valendo."),
        motivo));
    return false;
}

void TdmPesquisa::mostraPrecoGravado()
{
    CachedDataSet& registro = moduloCadastro().cdsProdCliente;
    TCadastro().pAbrirCadastro(registro, QString(), cdsPesqProdCliente.text(QStringLiteral("ID")),
                               QStringLiteral("I"));
    // The value is copied out before the dataset is closed; a missing client record shows as NULL.
    const DbValue gravado = registro.isEmpty() ? DbValue() : registro.value(QStringLiteral("PRECO_CLI"));
    registro.close();
    // Put in the row without being stored again.
    m_mostrandoPrecoGravado = true;
    try {
        cdsPesqProdCliente.setValue(QStringLiteral("PRECO_CLI"), gravado);
    } catch (...) {
        // Left set after a failure, the flag would make the validator skip storing the prices
        // typed later.
        m_mostrandoPrecoGravado = false;
        throw;
    }
    m_mostrandoPrecoGravado = false;
}

void TdmPesquisa::GravaProduto()
{
    if (gravaPrecoCliente(cdsPesqProdCliente.value(QStringLiteral("PRECO_CLI"))))
        return;
    // The row is posted here only if the edit was opened here; an edit the user already had open
    // stays open.
    const bool navegando = cdsPesqProdCliente.state() == CachedDataSet::State::Browse;
    if (navegando)
        cdsPesqProdCliente.edit();
    mostraPrecoGravado();
    if (navegando)
        cdsPesqProdCliente.post();
}

void TdmPesquisa::GravaPrecoProduto()
{
    GravaProduto();
}

void TdmPesquisa::ligaPrecoCliente()
{
    // The typed price is stored while it is validated. A refused one has been
    // told; the rule that follows the assignment puts the stored price back.
    cdsPesqProdCliente.setValidator(QStringLiteral("PRECO_CLI"), [this](CachedDataSet&, const DbValue& preco) {
        if (!m_mostrandoPrecoGravado)
            m_precoRecusado = !gravaPrecoCliente(preco);
    });
    cdsPesqProdCliente.setRule(QStringLiteral("PRECO_CLI"), [this](CachedDataSet&) {
        if (!m_precoRecusado)
            return;
        // Cleared before the price is put back, because that assignment can run this rule again
        // and would otherwise repeat the restore.
        m_precoRecusado = false;
        mostraPrecoGravado();
    });
}

void TdmPesquisa::cdsPesqCadProPC_CUSTOChange(CachedDataSet& Sender)
{
    CachedDataSet& produto = moduloCadastro().cdsProduto;
    TCadastro().pAbrirCadastro(produto, QStringLiteral("E"), Sender.text(QStringLiteral("ID")), QStringLiteral("I"));
    const DbValue custo = Sender.value(QStringLiteral("PC_CUSTO"));
    // The new cost is written both as current cost and as ULT_PCCUSTO, so the two agree after an
    // edit.
    produto.setValue(QStringLiteral("PC_CUSTO"), custo);
    produto.setValue(QStringLiteral("ULT_PCCUSTO"), custo);
    TCadastro().fGravaRegistrosAvisando(produto, QStringLiteral("o novo custo do produto"));
}
