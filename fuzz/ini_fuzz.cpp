// The INI reader and writer on any file: one key is written, it reads back
// as written, and no byte outside that key's value (or the lines added for
// it) changes, so every other key keeps its value.
#include "FuzzCheck.h"
#include "FuzzFile.h"

#include "connection/IniFile.h"

#include <QList>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Names the write may pick; seeds hold them in several letter cases.
const std::pair<QString, QString> Names[] = {
    {QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO")},
    {QStringLiteral("Rede"), QStringLiteral("TimeoutSeconds")},
    {QStringLiteral("Cep"), QStringLiteral("Url")},
    {QStringLiteral("Seção"), QStringLiteral("Opção")},
};

// Every (section, key) named by the file's lines, as a person reading it
// would list them; the reader decides which of them count.
QList<std::pair<QString, QString>> entries(const QByteArray& contents)
{
    QList<std::pair<QString, QString>> found;
    QString section;
    for (const QByteArray& raw : contents.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.contains(']')) {
            section = QString::fromLatin1(line.mid(1, line.indexOf(']') - 1)).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            found.append({section, QString::fromLatin1(line.left(equals)).trimmed()});
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& [section, key] = Names[data[0] % std::size(Names)];
    const QByteArray before = fuzzBytes(data + 1, size - 1);
    const QString value = QStringLiteral("C:\\Dados\\Ação=1;#[x]");

    const QByteArray after = ini_file::withValue(before, section, key, value);
    const QString beforePath = fuzzFile(QStringLiteral("antes.ini"), before);
    const QString afterPath = fuzzFile(QStringLiteral("depois.ini"), after);

    fuzzCheck(ini_file::read(afterPath, section, key) == value, "a chave gravada é lida de volta",
              ini_file::read(afterPath, section, key));

    // One stretch changed, inside a line: the value replaced, or new lines
    // inserted; nothing before or after it moved.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QByteArray removed = before.mid(prefix, before.size() - prefix - suffix);
    fuzzCheck(!removed.contains('\n'), "nenhuma quebra de linha do arquivo foi removida",
              QString::fromLatin1(removed.toHex()));

    // The listing of every line agrees with the lookup of one key: what read()
    // finds is an entry of that section with that value.
    const std::vector<ini_file::ParsedLine> lines = ini_file::parseLines(before, ini_file::Encoding::Windows1252);
    for (const auto& [listedSection, listedKey] : entries(before)) {
        // A blank name is no key a caller asks for; the listing takes it for no entry.
        if (listedKey.isEmpty())
            continue;
        const QString found = ini_file::read(beforePath, listedSection, listedKey);
        if (found.isEmpty())
            continue;
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const ini_file::ParsedLine& line) {
            return line.kind == ini_file::ParsedLine::Kind::Entry &&
                   line.section.compare(listedSection, Qt::CaseInsensitive) == 0 &&
                   line.key.compare(listedKey, Qt::CaseInsensitive) == 0 && line.value == found;
        });
        fuzzCheck(listed, "a chave lida está na lista de linhas", listedSection + QLatin1Char('/') + listedKey);
    }

    for (const auto& [otherSection, otherKey] : entries(before)) {
        if (otherSection.compare(section, Qt::CaseInsensitive) == 0 && otherKey.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        fuzzCheck(ini_file::read(beforePath, otherSection, otherKey) == ini_file::read(afterPath, otherSection, otherKey),
                  "as outras chaves mantêm o valor", otherSection + QLatin1Char('/') + otherKey);
    }
    return 0;
}
