#include "app/ui/DropDownField.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace {

// Rows exactly as tall as the list's height is reckoned, so no blank band is
// left below the last one.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), DropDownField::kRowHeight};
    }
};

QIcon arrowIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 70, 110), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(8, 10.5), QPointF(12, 6)}));
    return QIcon(pixmap);
}

} // namespace

DropDownField::DropDownField(QLineEdit* edit, QListView* list, bool enterHidesList)
    : QObject(edit), m_edit(edit), m_list(list), m_enterHidesList(enterHidesList),
      m_arrow(edit->addAction(arrowIcon(), QLineEdit::TrailingPosition))
{
    connect(m_arrow, &QAction::triggered, this, &DropDownField::toggle);
    m_list->setItemDelegate(new FixedRowDelegate(m_list));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Typing stays in the field; a list with the focus would pass it on to
    // whatever comes next when it hides.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The arrow's button, which Qt makes for the action, is named for screen
    // readers; a tip, not a caption, so the arrow stays an arrow.
    const QString nome = QStringLiteral("Abrir ou fechar a lista");
    m_arrow->setToolTip(nome);
    for (QToolButton* button : m_edit->findChildren<QToolButton*>())
        button->setAccessibleName(nome);
    m_edit->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListView::entered, this, [this](const QModelIndex& index) { m_list->setCurrentIndex(index); });
    connect(m_edit, &QLineEdit::textEdited, this, &DropDownField::highlightByName);
}

void DropDownField::setModel(QAbstractItemModel* model)
{
    m_list->setModel(model);
}

void DropDownField::fitHeight(int maxHeight)
{
    const int rows = m_list->model() ? m_list->model()->rowCount() : 0;
    m_list->setFixedHeight(std::min(rows * kRowHeight, maxHeight) + (rows > 0 ? 2 : 0));
}

void DropDownField::toggle()
{
    if (m_list->isVisible())
        m_list->hide();
    else
        open();
}

void DropDownField::open()
{
    // The row the field already names, if any, is where the arrows start.
    const QModelIndex same = firstRow(m_edit->text(), Qt::MatchFixedString);
    if (same.isValid())
        m_list->setCurrentIndex(same);
    else
        clearHighlight();
    // Below the field, as wide as it, over whatever lies there.
    const QRect field = m_edit->geometry();
    m_list->move(field.left(), field.bottom() + 1);
    m_list->setFixedWidth(field.width());
    m_list->show();
    m_list->raise();
}

void DropDownField::moveHighlight(int rows)
{
    const int count = m_list->model() ? m_list->model()->rowCount() : 0;
    if (count == 0)
        return;
    const QModelIndex current = m_list->currentIndex();
    const int row = current.isValid() ? std::clamp(current.row() + rows, 0, count - 1) : (rows < 0 ? count - 1 : 0);
    const QModelIndex index = m_list->model()->index(row, 0);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

QModelIndex DropDownField::firstRow(const QString& text, Qt::MatchFlags how) const
{
    if (text.isEmpty() || !m_list->model())
        return {};
    const QModelIndexList found = m_list->model()->match(m_list->model()->index(0, 0), Qt::DisplayRole, text, 1, how);
    return found.isEmpty() ? QModelIndex() : found.constFirst();
}

void DropDownField::clearHighlight()
{
    m_list->setCurrentIndex({});
    m_list->clearSelection();
}

void DropDownField::highlightByName(const QString& text)
{
    const QModelIndex found = firstRow(text, Qt::MatchStartsWith);
    if (!found.isValid()) {
        clearHighlight();
        return;
    }
    if (!m_list->isVisible())
        open();
    m_list->setCurrentIndex(found);
    m_list->scrollTo(found);
}

bool DropDownField::handleKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool alt = modifiers == Qt::AltModifier;
    const int k = key.key();
    if (!m_list->isVisible()) {
        // Space types a blank into a name already begun.
        const bool spaceOpens = k == Qt::Key_Space && plain &&
                                (m_edit->text().isEmpty() || m_edit->selectedText() == m_edit->text());
        if ((k == Qt::Key_Down && (plain || alt)) || (k == Qt::Key_F4 && plain) || spaceOpens) {
            open();
            return true;
        }
        return false;
    }
    const QModelIndex current = m_list->currentIndex();
    switch (k) {
    case Qt::Key_Escape:
    case Qt::Key_F4:
        m_list->hide();
        return true;
    case Qt::Key_Up:
        if (alt)
            m_list->hide();
        else
            moveHighlight(-1);
        return true;
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int page = std::max(1, m_list->viewport()->height() / kRowHeight - 1);
        moveHighlight(k == Qt::Key_PageUp ? -page : page);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Never to the window (its main button) while the list is open.
        if (current.isValid())
            choose(current.row());
        else if (m_enterHidesList)
            m_list->hide();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Chosen, and the focus moves on as Tab asks, unless choosing already
        // took it on (to the window's next step).
        if (current.isValid())
            choose(current.row());
        else
            m_list->hide();
        return !m_edit->hasFocus();
    default:
        return false;
    }
}

void DropDownField::choose(int row)
{
    m_edit->setText(m_list->model()->index(row, 0).data().toString());
    m_list->hide();
    emit rowChosen(row);
}

bool DropDownField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::MouseButtonPress)
            toggle();
        else if (event->type() == QEvent::KeyPress)
            return handleKey(*static_cast<QKeyEvent*>(event));
        return false;
    }
    switch (event->type()) {
    case QEvent::Leave:
        // No row under the pointer: no highlight.
        clearHighlight();
        break;
    case QEvent::MouseButtonRelease: {
        const QModelIndex index = m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            choose(index.row());
        return true;
    }
    case QEvent::MouseMove: {
        const QModelIndex index = m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            m_list->setCurrentIndex(index);
        else
            clearHighlight();
        break;
    }
    default:
        break;
    }
    return false;
}
