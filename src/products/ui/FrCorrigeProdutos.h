#pragma once

#include "products/ui/FrCorrigeProdutosLayout.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GradeProdutos;
class TCorrigeProdutos;
class TdmCorrigeProdutos;

// The step-by-step assistant that fills or converts the incomplete fiscal data
// of every product at once: unit, NCM, CFOP, CFOP-SAT, ICMS and ICMS-SAT, in
// that order, skipping the steps with nothing to correct. Created once and
// shown modally; every show starts again at the first page with the lists
// freshly loaded. It closes only through "Concluir" on the final page.
class TfrCorrigeProdutos : public QDialog
{
    Q_OBJECT

public:
    // On the process-wide dmCorrigeProdutos; throws when it does not exist.
    explicit TfrCorrigeProdutos(QWidget* parent = nullptr);
    explicit TfrCorrigeProdutos(TdmCorrigeProdutos& modulo, QWidget* parent = nullptr);
    ~TfrCorrigeProdutos() override;

    TEtapas etapa() const { return vEtapa; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void IrParaEtapa(TEtapas vetp);
    void Avanca();
    void Aplicar(TEtapas vetp);
    void Converter(TEtapas vetp);
    // Reloads the step's list, says how many products changed (nothing when
    // the statement failed) and advances when the list is empty.
    void concluiCorrecao(TEtapas vetp, std::optional<std::int64_t> alterados);
    bool temProdutos(TEtapas vetp) const;
    bool recarrega(TEtapas vetp);

    TdmCorrigeProdutos& m_modulo;
    std::unique_ptr<TCorrigeProdutos> vCorrigeProdutos;
    CorrigeProdutosLayout m_ui;
    std::vector<std::unique_ptr<GradeProdutos>> m_grades;  // by step, from etpUnidade
    TEtapas vEtapa = etpInicio;
};
