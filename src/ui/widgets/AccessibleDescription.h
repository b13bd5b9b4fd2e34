#pragma once

#include <QList>
#include <QObject>

class QLabel;
class QWidget;

namespace ui {

// Keeps a control's accessible description equal to the texts of the labels
// that speak of it (its "(Campo Obrigatório)" alert, a verdict line), those
// shown, one per line, so that a screen reader tells them with the control.
// A label that appears is announced. Lives as long as the control.
class AccessibleDescription : public QObject
{
public:
    AccessibleDescription(QWidget* control, QList<QLabel*> labels);

    // To be called after a label's text changed while it stayed shown.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_control;
    QList<QLabel*> m_labels;
};

// Asks a screen reader to read `widget` now (a verdict that just appeared).
void announce(QWidget* widget);

} // namespace ui
