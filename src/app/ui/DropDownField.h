#pragma once

#include <QObject>
#include <QString>

class QAbstractItemModel;
class QAction;
class QLineEdit;
class QListView;

// An editable text field with a list below it, hidden at start: a click in
// the field shows or hides the list, the pointer highlights the row under it,
// a click on a row copies its text into the field and hides the list. The
// user may also type into the field directly. An arrow at the field's end
// shows that it opens, and opens or closes it as well. While the list is
// open, Escape closes it and Enter goes to it, never to the window.
class DropDownField : public QObject
{
    Q_OBJECT

public:
    DropDownField(QLineEdit* edit, QListView* list, bool enterHidesList);

    QLineEdit* edit() const { return m_edit; }
    QListView* list() const { return m_list; }
    void setModel(QAbstractItemModel* model);
    // 21 pixels a row, at most `maxHeight`, plus the list's 1-pixel border.
    void fitHeight(int maxHeight);
    static constexpr int kRowHeight = 21;
    QAction* arrow() const { return m_arrow; }

signals:
    void rowChosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);
    void toggle();

    QLineEdit* m_edit;
    QListView* m_list;
    bool m_enterHidesList;
    QAction* m_arrow;
};
