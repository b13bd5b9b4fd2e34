#include "ui/widgets/KeyboardLink.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>

namespace ui {

namespace {

class LinkKeys : public QObject
{
public:
    explicit LinkKeys(QLabel* label) : QObject(label), m_label(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_label || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space))
            return false;
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        emit m_label->linkActivated(href.match(m_label->text()).captured(1));
        return true;
    }

private:
    QLabel* m_label;
};

} // namespace

void reachLinkByKeyboard(QLabel* label)
{
    // One stop for the whole label: with the links' own keyboard walk, Tab
    // would stop once on the label and once more on its link.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->installEventFilter(new LinkKeys(label));
}

} // namespace ui
