#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QListView;
class QStackedWidget;
class QWidget;

// What the assistant's data pages are made of, shared by each page's builder.
namespace page_parts {

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A value's "(Campo Obrigatório)" beside it, hidden until a page check shows it.
QLabel* alert(QWidget* parent, const char* name);

// A field's caption, which is also the name a screen reader gives the field.
QLabel* caption(const QString& text, QWidget* parent, QWidget* field = nullptr);

// Screen readers read a panel's children in the order of creation, and fields
// were made before their captions: put them in the order they are seen, row by
// row, left to right, with Tab following the same order; the drop-down lists
// stay on top of all.
void orderForReading(QGridLayout* grid);

// A data page: its heading above a framed panel holding a grid of rows, added
// to the stack. The grid's parent is the panel.
QGridLayout* dataPage(QStackedWidget* stack, const QString& heading, const char* name, QLabel** headingLabel = nullptr);

// The drop-down list floats over the panel below its field.
QListView* floatingList(QWidget* panel, const char* name);

// A check's verdict lines: green when it passed, red otherwise, in colours
// light enough to read on the navy panel (contrast above 4.5:1).
void paintVerdict(QLabel* label, const QString& text, bool passed);

} // namespace page_parts
