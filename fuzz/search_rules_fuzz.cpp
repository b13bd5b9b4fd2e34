// The rules that turn typed text into what a search compares or names: the
// CPF, CNPJ and telephone forms, the mask stripping and identifier quoting.
// Each form has its shape, reads back as itself, and a quoted identifier
// unquotes to the name it came from.
#include "FuzzCheck.h"

#include "business/TextUtils.h"
#include "data/TableColumns.h"
#include "registry/DocumentoPesquisa.h"

#include <QRegularExpression>

namespace {

bool shaped(const QString& text, const QRegularExpression& form)
{
    return form.match(text).hasMatch();
}

QString unquoted(const QString& quoted)
{
    fuzzCheck(quoted.size() >= 2 && quoted.front() == u'"' && quoted.back() == u'"', "entre aspas duplas", quoted);
    QString name;
    const QString inner = quoted.mid(1, quoted.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        name += inner[i];
        if (inner[i] == u'"') {
            fuzzCheck(i + 1 < inner.size() && inner[i + 1] == u'"', "aspas internas dobradas", quoted);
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

    fuzzCheck(unquoted(quotedIdentifier(typed)) == typed, "o identificador entre aspas volta ao nome", typed);
    return 0;
}
