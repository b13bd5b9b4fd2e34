#include "connection/IniFile.h"

#include "data/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ini_file {
namespace {

// One physical line: its text without the line ending, and the ending itself
// ("\r\n", "\n" or nothing on the last line), so a write keeps every byte.
struct Line
{
    QByteArray text;
    QByteArray ending;
};

std::vector<Line> splitLines(const QByteArray& contents)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < contents.size()) {
        qsizetype end = contents.indexOf('\n', start);
        if (end < 0) {
            lines.push_back({contents.mid(start), {}});
            break;
        }
        qsizetype textEnd = end;
        if (textEnd > start && contents.at(textEnd - 1) == '\r')
            --textEnd;
        lines.push_back({contents.mid(start, textEnd - start), contents.mid(textEnd, end + 1 - textEnd)});
        start = end + 1;
    }
    return lines;
}

// The section named by a header line, or a null text for any other line.
QString sectionOf(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return {};
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return {};
    return win1252::decode(trimmed.mid(1, close - 1)).trimmed();
}

bool isComment(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// The key of an entry line (trimmed), or a null text.
QString keyOf(const QByteArray& line)
{
    if (isComment(line))
        return {};
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {};
    return win1252::decode(line.left(equals)).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return !a.isNull() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first header of `section`, or -1.
qsizetype findSection(const std::vector<Line>& lines, const QString& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (sameName(sectionOf(lines[i].text), section))
            return qsizetype(i);
    }
    return -1;
}

// Index one past the last line of the section that starts at `header`.
size_t sectionEnd(const std::vector<Line>& lines, size_t header)
{
    size_t i = header + 1;
    while (i < lines.size() && sectionOf(lines[i].text).isNull())
        ++i;
    return i;
}

QByteArray join(const std::vector<Line>& lines)
{
    QByteArray out;
    for (const Line& line : lines)
        out += line.text + line.ending;
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw IniFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

} // namespace

QString read(const QString& path, const QString& section, const QString& key)
{
    const std::vector<Line> lines = splitLines(readAll(path));
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return {};
    const size_t end = sectionEnd(lines, size_t(header));
    for (size_t i = size_t(header) + 1; i < end; ++i) {
        if (sameName(keyOf(lines[i].text), key))
            return win1252::decode(lines[i].text.mid(lines[i].text.indexOf('=') + 1));
    }
    return {};
}

QByteArray withValue(const QByteArray& contents, const QString& section, const QString& key, const QString& value)
{
    std::vector<Line> lines = splitLines(contents);
    const QByteArray encodedValue = win1252::encode(value);
    // New lines follow the file's own line endings; a new file gets CRLF.
    QByteArray eol = "\r\n";
    for (const Line& line : lines) {
        if (!line.ending.isEmpty()) {
            eol = line.ending;
            break;
        }
    }
    Line entry{win1252::encode(key) + '=' + encodedValue, eol};

    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        // A file that ended without a line break still does.
        const bool openEnded = !lines.empty() && lines.back().ending.isEmpty();
        if (openEnded)
            lines.back().ending = eol;
        lines.push_back({'[' + win1252::encode(section) + ']', eol});
        if (openEnded)
            entry.ending.clear();
        lines.push_back(entry);
        return join(lines);
    }
    const size_t end = sectionEnd(lines, size_t(header));
    for (size_t i = size_t(header) + 1; i < end; ++i) {
        if (sameName(keyOf(lines[i].text), key)) {
            lines[i].text = lines[i].text.left(lines[i].text.indexOf('=') + 1) + encodedValue;
            return join(lines);
        }
    }
    // After the section's last entry, before any blank lines that separate it
    // from the next section.
    size_t at = end;
    while (at > size_t(header) + 1 && lines[at - 1].text.trimmed().isEmpty())
        --at;
    if (lines[at - 1].ending.isEmpty()) {
        lines[at - 1].ending = eol;
        entry.ending.clear();
    }
    lines.insert(lines.begin() + qsizetype(at), entry);
    return join(lines);
}

void write(const QString& path, const QString& section, const QString& key, const QString& value)
{
    const QByteArray contents = readAll(path);
    const QFileInfo info(path);
    // A read-only settings file stays untouched, whoever runs the program.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        throw IniFileError(QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo é somente leitura").arg(path));

    // Written beside the file and renamed over it, so a failure never leaves
    // a truncated settings file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IniFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
    file.write(withValue(contents, section, key, value));
    if (!file.commit())
        throw IniFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

QString resolveCaseInsensitive(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

} // namespace ini_file
