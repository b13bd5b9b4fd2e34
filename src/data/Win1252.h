#pragma once

#include <QByteArray>
#include <QString>

// The database connection, the INI files and exported text files all speak
// Windows-1252; every conversion goes through this one table.
namespace win1252 {

QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);
// Characters outside the code page become '?', as Windows does.
QByteArray encode(const QString& text);
bool canEncode(const QString& text);

} // namespace win1252
