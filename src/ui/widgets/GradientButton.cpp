#include "ui/widgets/GradientButton.h"

#include "ui/widgets/FocusMark.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace ui {

GradientButton::GradientButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QFont GradientButton::captionFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QSize GradientButton::sizeHint() const
{
    const QFontMetrics metrics(captionFont());
    return {std::max(110, metrics.horizontalAdvance(text()) + 2 * kCaptionPadding), std::max(34, metrics.height() + 12)};
}

QSize GradientButton::minimumSizeHint() const
{
    return sizeHint();
}

void GradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    // Lighter under the pointer, darker while pressed. The green end is kept
    // dark enough that the white caption reads at 4.5:1 or more in every state.
    const int lift = isDown() ? -16 : (m_hover ? 8 : 0);
    gradient.setColorAt(0, QColor(0, 92 + lift / 2, 160 + lift));
    gradient.setColorAt(1, QColor(0, 122 + lift, 112 + lift));
    painter.setBrush(isEnabled() ? QBrush(gradient) : QBrush(QColor(90, 95, 120)));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    if (hasFocus()) {
        // Inside the button's own edge, so the mark shows on any background.
        const qreal half = kFocusMarkWidth / 2.0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(focusMarkColour(), kFocusMarkWidth));
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 3, 3);
    }
    painter.setPen(Qt::white);
    painter.setFont(captionFont());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void GradientButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus, as it does a dialog's buttons.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GradientButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GradientButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace ui
