// The rules that turn typed text into what a search compares or names: the
// CPF, CNPJ and telephone forms, the mask stripping and identifier quoting.
// Each form has its shape, reads back as itself, and an identifier quoted by
// either engine's dialect unquotes to the name it came from.
#include "FuzzCheck.h"

#include "business/TextUtils.h"
#include "data/DbConnection.h"
#include "data/DriverSessions.h"
#include "data/SqlDialect.h"
#include "registry/DocumentoPesquisa.h"

#include <QRegularExpression>

namespace {

bool shaped(const QString& text, const QRegularExpression& form)
{
    return form.match(text).hasMatch();
}

// The name inside `open` and `close`, the closing character doubled inside.
QString unquoted(const QString& quoted, QChar open, QChar close)
{
    fuzzCheck(quoted.size() >= 2 && quoted.front() == open && quoted.back() == close, "entre delimitadores", quoted);
    QString name;
    const QString inner = quoted.mid(1, quoted.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        name += inner[i];
        if (inner[i] == close) {
            fuzzCheck(i + 1 < inner.size() && inner[i + 1] == close, "delimitador interno dobrado", quoted);
            ++i;
        }
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QRegularExpression cpf(QStringLiteral("^[0-9]{3}\\.[0-9]{3}\\.[0-9]{3}-[0-9]{2}$"));
    static const QRegularExpression cnpj(QStringLiteral("^[0-9A-Z]{2}\\.[0-9A-Z]{3}\\.[0-9A-Z]{3}/[0-9A-Z]{4}-[0-9]{2}$"));
    static const QRegularExpression telefone(QStringLiteral("^\\([0-9]{2}\\)[0-9]{4}-[0-9]{4}$"));

    const QString typed = QString::fromUtf8(fuzzBytes(data, size));

    const QString stripped = fTiraMascara(typed);
    fuzzCheck(fTiraMascara(stripped) == stripped, "tirar a máscara duas vezes não muda nada", typed);

    if (const std::optional<QString> documento = cnpjCpfPesquisa(typed)) {
        fuzzCheck(shaped(*documento, cpf) || shaped(*documento, cnpj), "forma de CPF ou CNPJ", *documento);
        fuzzCheck(cnpjCpfPesquisa(*documento) == documento, "a forma gravada se lê como ela mesma", *documento);
    }
    if (const std::optional<QString> numero = telefonePesquisa(typed)) {
        fuzzCheck(shaped(*numero, telefone), "forma de telefone", *numero);
        fuzzCheck(telefonePesquisa(*numero) == numero, "o telefone gravado se lê como ele mesmo", *numero);
    }

    const SqlDialect& firebird = *driver_sessions::dialect(DbConnection::Firebird);
    const SqlDialect& tsql = *driver_sessions::dialect(DbConnection::SqlServer);
    fuzzCheck(unquoted(firebird.quoted(typed), u'"', u'"') == typed, "o identificador entre aspas volta ao nome", typed);
    fuzzCheck(unquoted(tsql.quoted(typed), u'[', u']') == typed, "o identificador entre colchetes volta ao nome", typed);
    return 0;
}
