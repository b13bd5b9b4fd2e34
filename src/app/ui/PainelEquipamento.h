#pragma once

#include "app/EquipamentoSat.h"

#include <QObject>

#include <optional>

class QThread;
namespace ui {
class AccessibleDescription;
}
class TInstalacao;
struct PrincipalPages;

// The device's commands on the library's page. The checks run in a thread of
// their own, the helper program in its own process below it: a device that
// takes its time, hangs or crashes its library never holds up the window.
// Their lines show under the commands, and the verdict is kept in the
// installation for the last page's list.
class PainelEquipamento : public QObject
{
    Q_OBJECT
public:
    PainelEquipamento(PrincipalPages& pages, TInstalacao& instalacao, QObject* parent = nullptr);
    // Waits for checks under way: they end within their time limit.
    ~PainelEquipamento() override;

    // Starts `acao` on the installed library; nothing while checks run.
    void executa(equipamento_sat::Acao acao);
    bool ocupado() const { return m_conversa != nullptr; }

signals:
    // The checks ended and their lines are shown.
    void concluido();

private:
    void mostra(const verificacao_equipamento::Resultado& resultado, const equipamento_sat::Pedido& pedido);
    void habilita(bool habilitado);
    // Shows `texto` under the commands, tells it to screen readers with the
    // command and announces it: green when it passed, red when it failed, in
    // the panel's own colour while there is no verdict yet.
    void escreve(const QString& texto, std::optional<bool> passou);

    PrincipalPages& m_pages;
    TInstalacao& m_instalacao;
    QThread* m_conversa = nullptr;
    ui::AccessibleDescription* m_descricao = nullptr;
};
