#pragma once

#include <QModelIndex>
#include <QObject>
#include <QString>

class QAbstractItemModel;
class QAction;
class QKeyEvent;
class QLineEdit;
class QListView;

// An editable text field with a list below it, hidden at start: a click in
// the field shows or hides the list, the pointer highlights the row under it,
// a click on a row copies its text into the field and hides the list. The
// user may also type into the field directly. An arrow at the field's end
// shows that it opens, and opens or closes it as well. While the list is
// open, Escape closes it and Enter goes to it, never to the window.
//
// The keyboard does all of it too: Alt+Down, F4 or Down open the list (Space
// as well while the field is empty or wholly selected, as after Tab), arrows
// and Page Up/Down move in it, typing highlights the first row that starts
// with the field's text, Enter or Tab choose the highlighted row, Escape,
// Alt+Up or F4 close it. The focus stays in the field throughout.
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
    void open();
    bool handleKey(const QKeyEvent& key);
    void moveHighlight(int rows);
    void highlightByName(const QString& text);
    void clearHighlight();
    // The first row whose text matches `text` as `how` asks; invalid for none
    // or for an empty text.
    QModelIndex firstRow(const QString& text, Qt::MatchFlags how) const;

    QLineEdit* m_edit;
    QListView* m_list;
    bool m_enterHidesList;
    QAction* m_arrow;
};
