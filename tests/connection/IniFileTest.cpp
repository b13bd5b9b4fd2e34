/*
 * Pins down, byte for byte, how ini_file reads and rewrites settings files: what a write may
 * change, which encoding and line ending it uses, and what happens when the system refuses it. The
 * table tests run withValue on bytes in memory, while the others create a file in their own
 * TempAppFolder, call read or write on its path and compare the raw bytes or the value read back.
 * No test relies on a file left by another. The last one replays random writes against a map to
 * catch interactions the fixed cases miss.
 */
#include "connection/IniFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <random>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Opened without QIODevice::Text, so CRLF, lone LF and lone CR reach the disk exactly as the
    // test spells them.
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test goes on and then fails on
    // its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One write into the bytes of a small file, and the bytes it must leave.
struct WriteCase
{
    // The before and after fields are raw file bytes, compared without decoding. They end at the
    // first NUL, so a case can't contain one.
    const char* before;
    const char* section;
    const char* key;
    const char* value; // Latin-1, so "\xC3" is "Ã" whatever the file's encoding
    const char* after;
};

// Goes through the in-memory withValue, so a failure here concerns the text edit and not the disk.
// EXPECT lets the remaining cases run after one fails.
void expectWrites(std::initializer_list<WriteCase> cases)
{
    for (const WriteCase& c : cases) {
        const QByteArray out = ini_file::withValue(QByteArray(c.before), QString::fromLatin1(c.section),
                                                   QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        EXPECT_EQ(out, QByteArray(c.after)) << "before: " << c.before << " value: " << c.value;
    }
}

TEST(IniFile, AWriteChangesOnlyThatKeysValue)
{
    // An empty file gets CRLF endings. A new key goes after the section's last filled line, so z=3
    // lands before the blank line that precedes [B]. Blanks before the equals sign survive, while
    // those after it belong to the value and are replaced. With a repeated section the first match
    // changes, and a commented key is no match. A file with no final line break stays without one.
    // After a last line x=1 plus CR, a bare LF would turn that CR into part of the line ending, so
    // CR LF is added even in an LF file.
    expectWrites({
        {"", "CONEXAO", "TIPO", "LOCAL", "[CONEXAO]\r\nTIPO=LOCAL\r\n"},
        {"; gerado pelo caixa\r\n[CONEXAO]\r\nTIPO=WEB\r\nCAMINHO=x\r\n\r\n[SAT]\r\nA=1\r\n", "conexao", "tipo", "LOCAL",
         "; gerado pelo caixa\r\n[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=x\r\n\r\n[SAT]\r\nA=1\r\n"},
        {"[conexao]\r\n tipo = WEB\r\n", "CONEXAO", "TIPO", "LOCAL", "[conexao]\r\n tipo =LOCAL\r\n"},
        {"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"[A]\r\nx=1", "A", "x", "2", "[A]\r\nx=2"},
        {"[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2"},
        {"[A]\r\n\r\n[B]\r\n", "A", "k", "", "[A]\r\nk=\r\n\r\n[B]\r\n"},
        {"[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "K", "9", "[A]\r\nk=9\r\n[A]\r\nk=2\r\n"},
        {"[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "3", "[A]\r\n;k=1\r\nk=3\r\n"},
        // A last line ending in a CR without LF keeps the CR in its value.
        {"[A]\nx=1\r", "B", "k", "v", "[A]\nx=1\r\r\n[B]\nk=v"},
        {"[A]\nx=1\r", "A", "k", "v", "[A]\nx=1\r\r\nk=v"},
        {"[A]\r\nx=1\r", "A", "k", "v", "[A]\r\nx=1\r\r\nk=v"},
    });
}

// Files saved by a text editor: a UTF-8 mark keeps the file UTF-8, and any
// CRLF line makes it a CRLF file even when a hand-added line ends in LF.
TEST(IniFile, AFileEditedByHandKeepsItsMarkEncodingAndLineEndings)
{
    // The mark decides how the same value is stored: S\xC3O is SÃO, written as C3 83 for its
    // middle letter in a marked file and as the single byte C3 in an unmarked one. New section and
    // key names are encoded the same way. A file holding just the mark is treated like an empty
    // one and gets CRLF, and a marked file with LF lines alone stays LF.
    expectWrites({
        {"\xEF\xBB\xBF[CONEXAO]\r\nTIPO=WEB\r\n", "CONEXAO", "TIPO", "LOCAL", "\xEF\xBB\xBF[CONEXAO]\r\nTIPO=LOCAL\r\n"},
        {"\xEF\xBB\xBF[EMPRESA]\r\nNOME=Jo\xC3\xA3o\r\n\r\n[SAT]\r\nA=\xC3\x83\r\n", "empresa", "NOME", "S\xC3O",
         "\xEF\xBB\xBF[EMPRESA]\r\nNOME=S\xC3\x83O\r\n\r\n[SAT]\r\nA=\xC3\x83\r\n"},
        {"\xEF\xBB\xBF[A]\r\nx=1\r\n", "A\xC7\xC3O", "k", "\xC3", "\xEF\xBB\xBF[A]\r\nx=1\r\n[A\xC3\x87\xC3\x83O]\r\nk=\xC3\x83\r\n"},
        {"\xEF\xBB\xBF", "A", "k", "v", "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
        // Without the mark the same bytes are Windows-1252 text.
        {"[EMPRESA]\r\nNOME=Jo\xC3\xA3o\r\n", "EMPRESA", "NOME", "S\xC3O", "[EMPRESA]\r\nNOME=S\xC3O\r\n"},
        {"; nota\n[A]\r\nx=1\r\n", "B", "k", "v", "; nota\n[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"; nota\n[A]\r\nx=1", "A", "k", "v", "; nota\n[A]\r\nx=1\r\nk=v"},
        {"\xEF\xBB\xBF[A]\nx=1\n", "B", "k", "v", "\xEF\xBB\xBF[A]\nx=1\n[B]\nk=v\n"},
    });
}

// A line break inside a value would start a new line, and possibly a new
// section, in the file: each break is stored as one blank.
TEST(IniFile, ALineBreakInAValueIsStoredAsABlank)
{
    // CR LF counts as one break, so a, LF, b, CR LF, c, CR, d becomes "a b c d", while two LFs in
    // a row leave two blanks.
    expectWrites({
        {"[A]\r\nx=1\r\n", "A", "x", "a\nb\r\nc\rd", "[A]\r\nx=a b c d\r\n"},
        {"[A]\r\nx=1\r\n", "A", "x", "\r\n[B]\r\ny=2\n", "[A]\r\nx= [B] y=2 \r\n"},
        {"[A]\nx=1\n", "C", "k", "\n\n", "[A]\nx=1\n[C]\nk=  \n"},
    });

    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("config.ini"));
    writeBytes(path, "[CONEXAO]\r\nTIPO=LOCAL\r\n");
    // The same rule through the disk: the value carries a whole section header and key, which must
    // end up as plain text within CAMINHO.
    ini_file::write(path, QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO"), QStringLiteral("C:\\A\r\n[SAT]\nIMPRESSORA=X"));
    EXPECT_EQ(fileBytes(path), QByteArray("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=C:\\A [SAT] IMPRESSORA=X\r\n"));
    EXPECT_EQ(ini_file::read(path, QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO")),
              QStringLiteral("C:\\A [SAT] IMPRESSORA=X"));
    // [SAT] now stands in the middle of a line, so it opens no section and the key isn't found.
    EXPECT_EQ(ini_file::read(path, QStringLiteral("SAT"), QStringLiteral("IMPRESSORA")), QString());
}

TEST(IniFile, ReadsValuesExactlyAsStoredIgnoringNameCase)
{
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("config.ini"));
    // The URL line ends in a lone LF among CRLF lines, so both endings must be stripped in one
    // file. Its value also holds an equals sign: the split is at the first one.
    writeBytes(path, "[CONEXAO]\r\nCAMINHO= C:\\DADOS\\BASE.FDB \r\nSENHA=\"a;b\"\r\nURL=a=b\nVAZIO=\r\n[Outra]\r\nX=1\r\n");
    struct Case
    {
        const char* section;
        const char* key;
        QString value;
    };
    // Outer blanks, quotes and the semicolon are part of the value. An empty value, an absent key
    // and an absent section all compare equal to QString(), so these checks don't tell them apart.
    const Case cases[] = {
        {"conexao", "caminho", QStringLiteral(" C:\\DADOS\\BASE.FDB ")},
        {"CONEXAO", "SENHA", QStringLiteral("\"a;b\"")},
        {"CONEXAO", "URL", QStringLiteral("a=b")},
        {"CONEXAO", "VAZIO", QString()},
        {"CONEXAO", "X", QString()},
        {"NADA", "X", QString()},
        {"OUTRA", "x", QStringLiteral("1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini_file::read(path, QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.value) << c.key;
    // A file that doesn't exist reads as empty; an exception here would fail the test.
    EXPECT_EQ(ini_file::read(folder.file(QStringLiteral("nao-existe.ini")), QStringLiteral("A"), QStringLiteral("B")),
              QString());
}

TEST(IniFile, AFileWithTheUtf8MarkIsReadAsUtf8FromItsFirstSection)
{
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("config.ini"));
    writeBytes(path, "\xEF\xBB\xBF[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO= C:\\Dados\\S\xC3\xA3o.fdb \r\n[EMPRESA]\r\nNOME=\xC3\x83\r\n");
    // The first section sits directly behind the mark, so it is found only if the mark is skipped
    // before the header is matched.
    EXPECT_EQ(ini_file::read(path, QStringLiteral("conexao"), QStringLiteral("tipo")), QStringLiteral("LOCAL"));
    EXPECT_EQ(ini_file::read(path, QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO")),
              QStringLiteral(" C:\\Dados\\São.fdb "));
    EXPECT_EQ(ini_file::read(path, QStringLiteral("EMPRESA"), QStringLiteral("NOME")), QStringLiteral("Ã"));

    ini_file::write(path, QStringLiteral("CONEXAO"), QStringLiteral("TIPO"), QStringLiteral("WEB"));
    ini_file::write(path, QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("NÃO"));
    EXPECT_EQ(fileBytes(path),
              QByteArray("\xEF\xBB\xBF[CONEXAO]\r\nTIPO=WEB\r\nCAMINHO= C:\\Dados\\S\xC3\xA3o.fdb \r\n[EMPRESA]\r\nNOME=N\xC3\x83O\r\n"));
    EXPECT_EQ(ini_file::read(path, QStringLiteral("EMPRESA"), QStringLiteral("NOME")), QStringLiteral("NÃO"));

    // The same bytes without the mark are Windows-1252.
    writeBytes(path, "[EMPRESA]\r\nNOME=\xC3\x83\r\n");
    // In Windows-1252 the byte 83 is ƒ, where Latin-1 has a control character, so this also tells
    // those two encodings apart.
    EXPECT_EQ(ini_file::read(path, QStringLiteral("EMPRESA"), QStringLiteral("NOME")), QStringLiteral("Ãƒ"));
    // The encoding argument overrides the default for a file without the mark.
    EXPECT_EQ(ini_file::read(path, QStringLiteral("EMPRESA"), QStringLiteral("NOME"), ini_file::Encoding::Utf8),
              QStringLiteral("Ã"));
    // A file written by hand: its bytes say which.
    EXPECT_EQ(ini_file::read(path, QStringLiteral("EMPRESA"), QStringLiteral("NOME"), ini_file::Encoding::Utf8WhenValid),
              QStringLiteral("Ã"));
    // E3 followed by the letter o is not valid UTF-8. One such line makes the whole file
    // Windows-1252, so NOME changes its reading although its own bytes are still valid UTF-8.
    writeBytes(path, "[EMPRESA]\r\nNOME=\xC3\x83\r\nCIDADE=S\xE3o Jo\xE3o\r\n");
    EXPECT_EQ(ini_file::read(path, QStringLiteral("EMPRESA"), QStringLiteral("NOME"), ini_file::Encoding::Utf8WhenValid),
              QStringLiteral("Ãƒ"));
}

TEST(IniFile, StoresWindows1252OnDisk)
{
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("ConfigCAIXA.ini"));
    // The file doesn't exist yet: write creates it, without a mark and with CRLF endings.
    ini_file::write(path, QStringLiteral("NFC"), QStringLiteral("SAT"), QStringLiteral("NÃO"));
    EXPECT_EQ(fileBytes(path), QByteArray("[NFC]\r\nSAT=N\xC3O\r\n"));
    EXPECT_EQ(ini_file::read(path, QStringLiteral("NFC"), QStringLiteral("SAT")), QStringLiteral("NÃO"));
}

TEST(IniFile, AWriteTheSystemRefusesNamesTheFileAndLeavesItIntact)
{
    TempAppFolder folder;
    // The parent folder is absent as well, and write must report that instead of creating it.
    const QString missing = folder.file(QStringLiteral("nao-existe/config.ini"));
    try {
        ini_file::write(missing, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
        // FAIL returns from the test, so the read-only case below runs only if the first write
        // threw.
        FAIL() << "no error";
    } catch (const IniFileError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing)) << e.what();
    }

    const QString readOnly = folder.file(QStringLiteral("config.ini"));
    writeBytes(readOnly, "[A]\r\nB=1\r\n");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    try {
        ini_file::write(readOnly, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("2"));
        FAIL() << "no error";
    } catch (const IniFileError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(readOnly)) << e.what();
    }
    EXPECT_EQ(fileBytes(readOnly), QByteArray("[A]\r\nB=1\r\n"));
}

// A common installation leaves the program's folder closed to new files
// while its settings file stays writable: the file is rewritten in place.
TEST(IniFile, AFolderThatRefusesNewFilesStillHasItsFileWrittenButNoNewOne)
{
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("config.ini"));
    writeBytes(path, "[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=C:\\DADOS\\BASE.FDB\r\n");
    const QString fresh = folder.file(QStringLiteral("ConfigCAIXA.ini"));
    // Must come after writeBytes, which needs to create config.ini. Being declared after folder,
    // it is also destroyed before it.
    ReadOnlyFolder readOnly(folder.path());
    // Without a refusal really in force the checks below would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(readOnly.effective());

    // Longer, then shorter than what the file held: nothing of the old text
    // may be left over at the end.
    ini_file::write(path, QStringLiteral("SAT"), QStringLiteral("IMPRESSORA"), QStringLiteral("EPSON"));
    EXPECT_EQ(fileBytes(path),
              QByteArray("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=C:\\DADOS\\BASE.FDB\r\n[SAT]\r\nIMPRESSORA=EPSON\r\n"));
    // An empty value keeps the key. The file shrinks from 75 bytes to 58, so a rewrite that didn't
    // cut the file would leave 17 old bytes behind.
    ini_file::write(path, QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO"), QString());
    EXPECT_EQ(fileBytes(path), QByteArray("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=\r\n[SAT]\r\nIMPRESSORA=EPSON\r\n"));

    // The whole message is compared, so the check depends on the system's wording: "Operation not
    // permitted" is the text for EPERM, not the "Permission denied" of EACCES.
    try {
        ini_file::write(fresh, QStringLiteral("CAIXA"), QStringLiteral("NUMERO"), QStringLiteral("3"));
        FAIL() << "no error";
    } catch (const IniFileError& e) {
        // The folder's refusal comes in Portuguese, the system's words after it.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Não foi possível gravar o arquivo %1: sem permissão de acesso\n"
                                 "Detalhe técnico: Operation not permitted")
                      .arg(fresh));
    }
    // The refused write must not leave an empty or partial file.
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST(IniFile, FindsTheFileWhateverTheCaseOfItsName)
{
    TempAppFolder folder;
    // With no match on disk the requested spelling comes back, giving a usable path for a new
    // file.
    EXPECT_EQ(ini_file::resolveCaseInsensitive(folder.path(), QStringLiteral("config.ini")),
              folder.file(QStringLiteral("config.ini")));
    writeBytes(folder.file(QStringLiteral("Config.INI")), "");
    // Once a match exists, the result carries the name as spelled on disk.
    EXPECT_EQ(ini_file::resolveCaseInsensitive(folder.path(), QStringLiteral("config.ini")),
              folder.file(QStringLiteral("Config.INI")));
}

// Random writes against a simple model: every key reads back what was last
// written to it, whatever the case used, and the file keeps one line per key.
TEST(IniFile, RandomWriteSequencesAgreeWithAModel)
{
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("config.ini"));
    // The literal is split because a is a hex digit and would otherwise be taken into the \xE7
    // escape. With no mark, the file is Windows-1252.
    writeBytes(path, "; cabe\xE7" "alho\r\n");
    // A fixed seed makes a failing step repeatable.
    std::mt19937 random(20261215);
    const QStringList sections{QStringLiteral("CONEXAO"), QStringLiteral("Sat"), QStringLiteral("empresa")};
    const QStringList keys{QStringLiteral("TIPO"), QStringLiteral("caminho"), QStringLiteral("Nome")};
    // Chosen to upset a parser: outer blanks, an equals sign, text shaped like a section header.
    // Each fits Windows-1252 and none has a line break, since either would read back changed and
    // disagree with the model.
    const QStringList values{QStringLiteral(""), QStringLiteral(" com espaço "), QStringLiteral("São João"),
                             QStringLiteral("a=b"), QStringLiteral("[x]"), QStringLiteral("C:\\DADOS\\BASE.FDB")};
    std::map<std::pair<QString, QString>, QString> model;
    auto pick = [&random](const QStringList& list) { return list[int(random() % unsigned(list.size()))]; };
    auto randomCase = [&random](QString text) { return random() % 2 ? text.toUpper() : text.toLower(); };

    for (int step = 0; step < 300; ++step) {
        const QString section = pick(sections);
        const QString key = pick(keys);
        const QString value = pick(values);
        ini_file::write(path, randomCase(section), randomCase(key), value);
        // Upper-cased names make every spelling of a key share one entry, as in the file.
        model[{section.toUpper(), key.toUpper()}] = value;
        // Rereads each key written so far after every write, so damage to a neighbouring key shows
        // at the step that caused it.
        for (const auto& [where, expected] : model) {
            ASSERT_EQ(ini_file::read(path, randomCase(where.first), randomCase(where.second)), expected)
                << "step " << step;
        }
    }
    const QByteArray text = fileBytes(path);
    EXPECT_TRUE(text.startsWith("; cabe\xE7" "alho\r\n"));
    // One comment line, one header per section and one line per key: 1 + 3 + 9 = 13 once all nine
    // pairs have been written. A duplicated key or section raises the count. It assumes that the
    // 300 steps reached every section.
    EXPECT_EQ(text.count('\n'), 1 + qsizetype(sections.size()) + qsizetype(model.size()));
}

} // namespace
