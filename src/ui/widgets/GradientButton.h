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
    // Room left on each side of the caption.
    static constexpr int kCaptionPadding = 14;

    QSize sizeHint() const override;
    // Never narrower than the caption: a squeezed button would clip it.
    QSize minimumSizeHint() const override;
    // The caption is drawn bold.
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hover = false;
};

} // namespace ui
