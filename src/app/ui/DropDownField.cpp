#include "app/ui/DropDownField.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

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
    m_edit->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListView::entered, this, [this](const QModelIndex& index) { m_list->setCurrentIndex(index); });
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
    if (m_list->isVisible()) {
        m_list->hide();
        return;
    }
    // Below the field, as wide as it, over whatever lies there.
    const QRect field = m_edit->geometry();
    m_list->move(field.left(), field.bottom() + 1);
    m_list->setFixedWidth(field.width());
    m_list->show();
    m_list->raise();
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
        if (event->type() == QEvent::MouseButtonPress) {
            toggle();
        } else if (event->type() == QEvent::KeyPress && m_list->isVisible()) {
            // An open list takes Enter and Escape, which would otherwise reach
            // the window (its main button, leaving it).
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterHidesList)) {
                m_list->hide();
                return true;
            }
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Leave:
        // No row under the pointer: no highlight.
        m_list->setCurrentIndex({});
        m_list->clearSelection();
        break;
    case QEvent::MouseButtonRelease: {
        const QModelIndex index = m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            choose(index.row());
        return true;
    }
    case QEvent::MouseMove: {
        const QModelIndex index = m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        m_list->setCurrentIndex(index);
        if (!index.isValid())
            m_list->clearSelection();
        break;
    }
    default:
        break;
    }
    return false;
}
