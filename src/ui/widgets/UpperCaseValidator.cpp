#include "ui/widgets/UpperCaseValidator.h"

namespace ui {

QValidator::State UpperCaseValidator::validate(QString& input, int&) const
{
    // Character by character: QString::toUpper would turn "ß" into "SS" and
    // push the text past the box's limit.
    for (QChar& c : input)
        c = c.toUpper();
    return Acceptable;
}

} // namespace ui
