#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

// What a screen reader and a keyboard user get from a window, read through
// Qt's own accessibility interface and its pixels.
namespace accessibility {

// WCAG's contrast ratio between two colours (1 to 21).
inline double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The controls a user acts on: what is typed into, pressed, chosen from, and
// labels holding a link that the keyboard reaches.
inline bool interactive(const QWidget* w)
{
    // A table's header is read as part of its table.
    if (qobject_cast<const QHeaderView*>(w))
        return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w))
        return true;
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->text().contains(QLatin1String("<a ")) && (label->focusPolicy() & Qt::TabFocus);
}

// Every shown interactive control under `root` (itself included) that has no
// accessible name, as "objectName (class)".
inline QStringList unnamedControls(QWidget* root)
{
    QStringList unnamed;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || !interactive(w))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    }
    return unnamed;
}

inline void collectHeadings(QAccessibleInterface* node, QStringList& found, int depth = 0)
{
    if (!node || depth > 12 || node->state().invisible)
        return;
    if (node->role() == QAccessible::Heading && !node->text(QAccessible::Name).isEmpty())
        found << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        collectHeadings(node->child(i), found, depth + 1);
}

// The names of the headings shown under `root`, in reading order.
inline QStringList headings(QWidget* root)
{
    QStringList found;
    collectHeadings(QAccessible::queryAccessibleInterface(root), found);
    return found;
}

// The focus mark's failures on `control`, taken from `window` so that what
// lies under it shows: along the middle of each edge, the two outer pixel
// rows must differ from the same pixels without the focus by 3:1 or more.
// `elsewhere` takes the focus away first.
inline QStringList focusMarkFaults(QWidget* window, QWidget* control, QWidget* elsewhere)
{
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    elsewhere->setFocus();
    const QImage without = window->grab(area).toImage();
    control->setFocus();
    if (!control->hasFocus())
        return {QStringLiteral("does not take the focus")};
    const QImage with = window->grab(area).toImage();
    QStringList faults;
    const int x = control->width() / 2;
    for (const int y : {0, 1, control->height() - 2, control->height() - 1}) {
        const double ratio = contrast(with.pixelColor(x, y), without.pixelColor(x, y));
        if (ratio < 3.0) {
            faults << QStringLiteral("row %1: %2 over %3 (%4:1)")
                          .arg(y)
                          .arg(with.pixelColor(x, y).name(), without.pixelColor(x, y).name())
                          .arg(ratio, 0, 'f', 2);
        }
    }
    return faults;
}

} // namespace accessibility
