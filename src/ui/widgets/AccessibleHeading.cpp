#include "ui/widgets/AccessibleHeading.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace ui {

namespace {

class HeadingLabel : public QAccessibleWidget
{
public:
    explicit HeadingLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* headingFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->property("role").toString() == QLatin1String("heading"))
        return new HeadingLabel(label);
    return nullptr;
}

} // namespace

void exposeHeadingLabels()
{
    static const bool installed = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    (void)installed;
}

} // namespace ui
