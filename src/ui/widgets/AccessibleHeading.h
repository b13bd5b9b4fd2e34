#pragma once

#include <QLabel>

namespace ui {

// A page's or window's title, told to screen readers as a heading so that a
// reader can jump between them and announces where a page starts. Its "role"
// property is "heading", for the style sheets.
class HeadingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HeadingLabel(const QString& text = {}, QWidget* parent = nullptr);
};

} // namespace ui
