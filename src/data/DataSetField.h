#pragma once

#include "data/DbValue.h"

#include <QString>

// A column of a cached dataset, built from the result's metadata.
struct DataSetField
{
    QString name;      // the column's label in the statement, as the database gives it
    QString origin;    // the table column it reads
    QString relation;  // the table it reads, empty for an expression
    DbType type = DbType::Null;
    int width = 0;     // characters of a text column; longer texts are refused when assigned
    int scale = 0;     // decimals of an exact number
    bool textBlob = false;
    bool fixedLength = false;  // padded with blanks by the database
    bool required = false;     // NOT NULL in its table: a row cannot be posted without it
    bool readOnly = false;     // cannot be assigned (expressions, or marked so)
    bool displayOnly = false;  // shown but never written (a joined table's column)
    QString displayFormat;     // how a grid shows a number (see NumberFormat.h); empty for plain
};

// The value as a field of this type stores it: numbers converted exactly
// (decimals rounded half away from zero to the field's scale), blanks past a
// text's width dropped. Throws DbError when the value cannot be converted or
// a text is wider than the field, naming the field, the length and the width.
DbValue coerceToField(const DataSetField& field, const DbValue& value);

// Whether two values of a field are the same, as the database would compare them.
bool sameFieldValue(const DataSetField& field, const DbValue& a, const DbValue& b);
