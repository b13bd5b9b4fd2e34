#pragma once

#include <QString>
#include <QStringList>

#include "data/DbValue.h"

#include <vector>

class DataModule;
class DbConnection;

// What opening every list of a data module found.
struct EveryListOpened
{
    QStringList opened;            // lists with a statement that ran
    QStringList withoutStatement;  // lists the callers give a statement
    QStringList failures;          // "list: error" for each statement that did not run
};

// Opens every cached dataset the module owns that has a statement, each
// parameter bound to null, and closes it again: a misspelt table or column of
// any list shows up among the failures.
EveryListOpened openEveryList(DataModule& module);

// The field names of an open list, in order, joined by ", ".
QString columnsOf(const class CachedDataSet& list);

// The rows of a statement, each row's values as trimmed texts ("<null>" for
// NULL) joined by '|'.
QStringList rowsOf(DbConnection& connection, const QString& sql, const std::vector<DbValue>& params = {});
