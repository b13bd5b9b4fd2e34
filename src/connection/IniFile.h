#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

// A settings file the system refused to read or write; the text names the file.
class IniFileError : public std::runtime_error
{
public:
    explicit IniFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// INI files as the suite's programs share them: Windows-1252 on disk (UTF-8
// when the file starts with the UTF-8 mark, as text editors save it), section
// and key names matched ignoring case, values exactly as stored. Writing one
// key changes only that key's value (or adds the key, and the section, when
// missing) and keeps every other byte, the mark included. The file is replaced
// atomically, or rewritten in place when its folder refuses new files.
namespace ini_file {

// How the bytes of a file without the UTF-8 mark are read. Utf8WhenValid is
// for files a person writes by hand, which editors save either way: bytes
// that are valid UTF-8 as UTF-8, any others as Windows-1252.
enum class Encoding { Windows1252, Utf8, Utf8WhenValid };

// The value, or the empty text when the file, section or key is missing.
QString read(const QString& path, const QString& section, const QString& key,
             Encoding unmarked = Encoding::Windows1252);
// One line of a file as `read` takes it, numbered from 1.
struct ParsedLine
{
    // Other: none of the rest, such as a line with no '=' or no key before it.
    enum class Kind { Blank, Comment, Section, Entry, Other };
    Kind kind = Kind::Other;
    int number = 0;
    // A header's section, or the one an entry belongs to (null before any header).
    QString section;
    QString key;    // trimmed
    QString value;  // exactly as stored
    QString text;   // the whole line
};
// Every line of a file's contents, for readers that check what a file holds
// rather than look up one key.
std::vector<ParsedLine> parseLines(const QByteArray& contents, Encoding unmarked);

// A line break in `value` is stored as a blank: a value is one line.
void write(const QString& path, const QString& section, const QString& key, const QString& value);

// The file's text changed by one write (exposed for tests and for reuse).
QByteArray withValue(const QByteArray& contents, const QString& section, const QString& key, const QString& value);

// A file of the folder named `name` ignoring letter case: the existing one
// whatever its case, else `name` as given.
QString resolveCaseInsensitive(const QString& folder, const QString& name);

} // namespace ini_file
