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
// The first character of the text the code page lacks (a surrogate pair
// whole), empty when there is none.
QString firstUnencodable(const QString& text);
// Why a text cannot be stored: "<subject> contém o caractere ..." in the
// user's words, naming the character and its code point.
QString unencodableMessage(const QString& subject, const QString& character);

} // namespace win1252
