#pragma once

#include <QAbstractButton>

namespace ui {

// A button drawn as a flat panel with a left-to-right blue-green gradient and
// its caption centred: the suite's look for the assistant's buttons.
class GradientButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit GradientButton(const QString& caption, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hover = false;
};

} // namespace ui
