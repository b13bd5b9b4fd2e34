#include "connection/IniFile.h"

#include "data/Win1252.h"
#include "ui/FileFailureText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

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

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A file's lines, and how their bytes map to text. The UTF-8 mark is kept
// apart so that the first line, usually a section header, parses as one.
struct Document
{
    QByteArray mark;
    Encoding encoding = Encoding::Windows1252;
    std::vector<Line> lines;

    QString decode(const QByteArray& bytes) const
    {
        return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : win1252::decode(bytes);
    }
    QByteArray encode(const QString& text) const
    {
        return encoding == Encoding::Utf8 ? text.toUtf8() : win1252::encode(text);
    }
};

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

Document parse(const QByteArray& contents, Encoding unmarked)
{
    Document document;
    if (contents.startsWith(kUtf8Mark)) {
        document.mark = kUtf8Mark;
        document.encoding = Encoding::Utf8;
    } else if (unmarked == Encoding::Utf8WhenValid) {
        document.encoding = isValidUtf8(contents) ? Encoding::Utf8 : Encoding::Windows1252;
    } else {
        document.encoding = unmarked;
    }
    document.lines = splitLines(contents.mid(document.mark.size()));
    return document;
}

QByteArray join(const Document& document)
{
    QByteArray out = document.mark;
    for (const Line& line : document.lines)
        out += line.text + line.ending;
    return out;
}

// The section named by a header line, or a null text for any other line.
QString sectionOf(const Document& document, const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return {};
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return {};
    return document.decode(trimmed.mid(1, close - 1)).trimmed();
}

bool isComment(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// The key of an entry line (trimmed), or a null text.
QString keyOf(const Document& document, const QByteArray& line)
{
    if (isComment(line))
        return {};
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {};
    return document.decode(line.left(equals)).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return !a.isNull() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first header of `section`, or -1.
qsizetype findSection(const Document& document, const QString& section)
{
    for (size_t i = 0; i < document.lines.size(); ++i) {
        if (sameName(sectionOf(document, document.lines[i].text), section))
            return qsizetype(i);
    }
    return -1;
}

// Index one past the last line of the section that starts at `header`.
size_t sectionEnd(const Document& document, size_t header)
{
    size_t i = header + 1;
    while (i < document.lines.size() && sectionOf(document, document.lines[i].text).isNull())
        ++i;
    return i;
}

// The ending for new lines. Windows writes CRLF, so one CRLF line makes a
// CRLF file even when a line added by hand ends in a bare LF; a file with no
// line break at all gets CRLF too.
QByteArray lineEnding(const std::vector<Line>& lines)
{
    bool bareLf = false;
    for (const Line& line : lines) {
        if (line.ending == "\r\n")
            return line.ending;
        bareLf = bareLf || !line.ending.isEmpty();
    }
    return bareLf ? QByteArray("\n") : QByteArray("\r\n");
}

// Ends the file's last line, which had no line break, before a line added
// after it. A CR it ends with is its text and stays so: followed by a bare LF
// it would be read as part of the break, changing that line's value.
void closeLastLine(Line& line, const QByteArray& eol)
{
    line.ending = line.text.endsWith('\r') ? QByteArray("\r\n") : eol;
}

// Stored as is, a break would end the entry and could open a section.
QString withoutLineBreaks(QString value)
{
    return value.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString writeFailure(const QString& path, const QFileDevice& file)
{
    return ui::fileFailureText(QStringLiteral("gravar"), path, file);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw IniFileError(ui::fileFailureText(QStringLiteral("ler"), path, file));
    return file.readAll();
}

bool syncToDisk(const QFile& file)
{
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Without a temporary file there is no atomic replace: the new text goes over
// the old in one write and the file is shortened afterwards, so it is never
// empty and, the new text starting like the old one, a write cut short mostly
// leaves the old bytes. On failure the old text is put back when possible.
void writeInPlace(const QString& path, const QByteArray& before, const QByteArray& after)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw IniFileError(writeFailure(path, file));
    if (file.write(after) == after.size() && file.resize(after.size()) && syncToDisk(file))
        return;
    const QString failure = writeFailure(path, file);
    if (file.seek(0) && file.write(before) == before.size())
        file.resize(before.size());
    throw IniFileError(failure);
}

} // namespace

QString read(const QString& path, const QString& section, const QString& key, Encoding unmarked)
{
    const Document document = parse(readAll(path), unmarked);
    const qsizetype header = findSection(document, section);
    if (header < 0)
        return {};
    const size_t end = sectionEnd(document, size_t(header));
    for (size_t i = size_t(header) + 1; i < end; ++i) {
        const QByteArray& text = document.lines[i].text;
        if (sameName(keyOf(document, text), key))
            return document.decode(text.mid(text.indexOf('=') + 1));
    }
    return {};
}

std::vector<ParsedLine> parseLines(const QByteArray& contents, Encoding unmarked)
{
    const Document document = parse(contents, unmarked);
    std::vector<ParsedLine> parsed;
    parsed.reserve(document.lines.size());
    QString section;
    for (const Line& line : document.lines) {
        ParsedLine p;
        p.number = int(parsed.size()) + 1;
        p.text = document.decode(line.text);
        const QString header = sectionOf(document, line.text);
        const QString key = keyOf(document, line.text);
        if (line.text.trimmed().isEmpty()) {
            p.kind = ParsedLine::Kind::Blank;
        } else if (isComment(line.text)) {
            p.kind = ParsedLine::Kind::Comment;
        } else if (!header.isNull()) {
            p.kind = ParsedLine::Kind::Section;
            section = header;
        } else if (!key.isEmpty()) {
            p.kind = ParsedLine::Kind::Entry;
            p.key = key;
            p.value = document.decode(line.text.mid(line.text.indexOf('=') + 1));
        }
        p.section = section;
        parsed.push_back(p);
    }
    return parsed;
}

QByteArray withValue(const QByteArray& contents, const QString& section, const QString& key, const QString& value)
{
    Document document = parse(contents, Encoding::Windows1252);
    std::vector<Line>& lines = document.lines;
    const QByteArray encodedValue = document.encode(withoutLineBreaks(value));
    const QByteArray eol = lineEnding(lines);
    Line entry{document.encode(key) + '=' + encodedValue, eol};

    const qsizetype header = findSection(document, section);
    if (header < 0) {
        // A file that ended without a line break still does.
        const bool openEnded = !lines.empty() && lines.back().ending.isEmpty();
        if (openEnded)
            closeLastLine(lines.back(), eol);
        lines.push_back({'[' + document.encode(section) + ']', eol});
        if (openEnded)
            entry.ending.clear();
        lines.push_back(entry);
        return join(document);
    }
    const size_t end = sectionEnd(document, size_t(header));
    for (size_t i = size_t(header) + 1; i < end; ++i) {
        if (sameName(keyOf(document, lines[i].text), key)) {
            lines[i].text = lines[i].text.left(lines[i].text.indexOf('=') + 1) + encodedValue;
            return join(document);
        }
    }
    // After the section's last entry, before any blank lines that separate it
    // from the next section.
    size_t at = end;
    while (at > size_t(header) + 1 && lines[at - 1].text.trimmed().isEmpty())
        --at;
    if (lines[at - 1].ending.isEmpty()) {
        closeLastLine(lines[at - 1], eol);
        entry.ending.clear();
    }
    lines.insert(lines.begin() + qsizetype(at), entry);
    return join(document);
}

void write(const QString& path, const QString& section, const QString& key, const QString& value)
{
    const QByteArray contents = readAll(path);
    const QFileInfo info(path);
    // A read-only settings file stays untouched, whoever runs the program.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        throw IniFileError(QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo é somente leitura").arg(path));
    const QByteArray updated = withValue(contents, section, key, value);

    // Written beside the file and renamed over it, so a failure never leaves
    // a truncated settings file.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(updated);
        if (!file.commit())
            throw IniFileError(writeFailure(path, file));
        return;
    }
    // Installations often close the program's folder to new files and leave
    // the settings file itself writable; a new file there stays refused.
    if (!info.isFile())
        throw IniFileError(writeFailure(path, file));
    writeInPlace(path, contents, updated);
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
