#pragma once

#include <QString>
#include <QStringList>

// A statement written with named parameters (":codempresa") turned into the
// positional form the servers take. Names are matched ignoring case; a name
// used twice is bound twice. Text inside quotes and comments is left alone.
struct ParsedStatement
{
    QString positionalSql;
    // One entry per '?', in order; upper case.
    QStringList occurrences;
    // Each distinct name once, in order of first use; upper case.
    QStringList names;
};

ParsedStatement parseNamedParameters(const QString& sql);
