/*
 * Runs the SQL held by a module's datasets and flattens results into strings that tests can
 * compare. openEveryList sorts datasets by outcome, while columnsOf and rowsOf turn fields and
 * rows into text.
 */
#include "registry/ListStatements.h"

#include "data/CachedDataSet.h"
#include "data/DbConnection.h"
#include "ui/ErrorHandler.h"

EveryListOpened openEveryList(DataModule& module)
{
    EveryListOpened result;
    for (DataSetBase* owned : module.dataSets()) {
        auto* list = dynamic_cast<CachedDataSet*>(owned);
        if (!list)
            continue;
        if (list->commandText().trimmed().isEmpty()) {
            result.withoutStatement << list->name();
            continue;
        }
        try {
            for (const QString& param : list->paramNames())
                list->setParam(param, DbValue());
            list->open();
            list->close();
            // Reached only after both open and close succeed, so a list is never in opened and
            // failures at once.
            result.opened << list->name();
        } catch (const std::exception& error) {
            // Caught inside the loop, so one broken statement does not hide those after it.
            result.failures << list->name() + QStringLiteral(": ") + ui::errorMessage(error);
        }
    }
    return result;
}

QString columnsOf(const CachedDataSet& list)
{
    QStringList names;
    for (const DataSetField& field : list.fields())
        names << field.name;
    return names.join(QStringLiteral(", "));
}

QStringList rowsOf(DbConnection& connection, const QString& sql, const std::vector<DbValue>& params)
{
    QStringList out;
    for (const auto& row : connection.execute(sql, params).rows) {
        QStringList values;
        // NULL is tested first to keep it apart from empty text: "a ", NULL and "" give a|<null>|.
        for (const DbValue& v : row)
            values << (v.isNull() ? QStringLiteral("<null>") : v.toText().trimmed());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}
