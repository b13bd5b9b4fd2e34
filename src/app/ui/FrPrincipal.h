#pragma once

#include "app/BibliotecaSat.h"
#include "app/ListaImpressao.h"
#include "app/ui/PrincipalPages.h"

#include <QWidget>

#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QStringListModel;
namespace ui {
class AccessibleDescription;
}
class PainelEquipamento;
class TInstalacao;
class TfrPrincipal;
extern TfrPrincipal* frPrincipal;

// The assistant's main window: ten pages, one at a time, moved through with
// "Voltar" and "Avançar". The first show connects to the database; leaving
// the product page saves everything. Borderless, it is dragged by its
// background and minimised from its top band; Enter presses "Avançar", and
// Escape or the window manager's close ask first while nothing is saved.
class TfrPrincipal : public QWidget
{
    Q_OBJECT

public:
    // The printers come from the system unless a source is given (tests).
    explicit TfrPrincipal(std::unique_ptr<PrinterSource> printers = nullptr, QWidget* parent = nullptr);
    ~TfrPrincipal() override;

    int vPagina = 0;
    const int vLim = pgConcluido;
    // The automatic signature request was made for the chosen issuer.
    bool vChaveGerada = false;
    std::unique_ptr<TInstalacao> oInstalacao;
    std::unique_ptr<TListaImpressao> oImpressoras;

    void Avancar();
    void Retornar();
    void LimpaEdits();
    void AjustaTelaCorrecaoProduto();
    bool SetMensagemCorrecao(int vCount, QLabel* vLbl, const QString& vNome);
    void GeraACSign();
    void SalvaAcSignTxt();
    void acCopiaACSignOld();
    // The installed SAT library's check beside its button: one line per
    // problem in red, or the passing line in green.
    void MostraVerificacaoDll(const biblioteca_sat::Verificacao& verificacao);

    const PrincipalPages& pages() const { return m_pages; }
    PainelEquipamento& equipamento() { return *m_equipamento; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Presses no control took: the background, where the window is dragged from.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void iniciaAposExibir();
    void primeiraExibicao();
    void listaImpressoras();
    void escolheEmissor(int row);
    // The texts that name the device follow the issuer's state: SAT or MF-e.
    void nomeiaDispositivo();
    // The check of the step on the page being left, its alerts shown; true
    // when it passed.
    bool verificaPasso(const PassoInstalacao& passo);
    ValoresInstalacao valoresDaTela() const;
    bool arriveAt(int page);
    void mostraPagina();
    void abreCorrecaoProdutos();
    // Page 9's list of what is still missing, recounted on arrival.
    void mostraPendencias();
    void localizaPasta();
    void adicionaDll();
    void escondeAlertasPreenchidos();
    // Each control's alerts and verdict lines become its accessible description.
    void descreveControles();
    // Removes control characters (a pasted tab) from the signature, saying so.
    void limpaAssinatura();

    PrincipalPages m_pages;
    std::unique_ptr<PrinterSource> m_printerSource;
    QStringListModel* m_empresas;
    QStringListModel* m_modelos;
    QStringListModel* m_caminhos;
    // The product correction window, created on first use and shown modally.
    std::unique_ptr<QDialog> m_correcao;
    bool m_shown = false;
    bool m_iniciado = false;
    // The last save succeeded and the user has not gone back since.
    bool m_salvo = false;
    // Where the pointer holds the window while it is dragged without the
    // window manager's help.
    std::optional<QPoint> m_arrasto;
    static constexpr int kSemPinturaMs = 1000;
    // The issuer whose SAT data the signature page holds.
    std::optional<int> m_emissor;
    // The text of the last failed signature request, never accepted as a signature.
    QString m_lastSignatureFailure;
    ui::AccessibleDescription* m_descricaoEmissor = nullptr;
    // Last, so that it ends, waiting for checks under way, before the
    // installation it reports to.
    std::unique_ptr<PainelEquipamento> m_equipamento;
};
