#pragma once

#include <QValidator>

namespace ui {

// Turns letters to upper case as they are typed into a line edit. Each
// character keeps its place, so a length limit still counts what was typed.
class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace ui
