#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace ui {

// A change the database refused while a list was being stored: the list, the
// row's values as the user left them and the database's own words.
struct RefusedChange
{
    QString list;
    std::vector<std::pair<QString, QString>> values;  // field name, value as text
    QString error;
};

// What the user wants done with a refused change.
enum class ReconcileChoice {
    Keep,     // keep the changes pending, to be corrected and stored again
    Discard,  // drop every pending change of the list
};

// Shows the refused change and asks what to do with it: the program binds it
// to a modal dialog, tests to a script. Unbound, the changes are kept.
using ReconcileErrorOpener = std::function<ReconcileChoice(const RefusedChange&)>;
void setReconcileErrorOpener(ReconcileErrorOpener opener);
ReconcileChoice askReconcileError(const RefusedChange& change);

} // namespace ui
