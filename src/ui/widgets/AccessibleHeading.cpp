#include "ui/widgets/AccessibleHeading.h"

#include <QAccessibleWidget>

namespace ui {

namespace {

class AccessibleHeading : public QAccessibleWidget
{
public:
    explicit AccessibleHeading(HeadingLabel* label) : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// Asked before Qt's own factory, which would make a plain text of it: the
// class's own name comes first in the lookup.
QAccessibleInterface* headingFactory(const QString&, QObject* object)
{
    if (auto* label = qobject_cast<HeadingLabel*>(object))
        return new AccessibleHeading(label);
    return nullptr;
}

} // namespace

HeadingLabel::HeadingLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    (void)installed;
    setProperty("role", QStringLiteral("heading"));
}

} // namespace ui
