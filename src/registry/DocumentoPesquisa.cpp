/*
 * Strips the mask from typed text, checks length and characters, then puts the stored punctuation
 * back or returns nothing.
 */
#include "registry/DocumentoPesquisa.h"

#include "business/AsciiCase.h"
#include "business/TextUtils.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isCapital(QChar c) { return c >= u'A' && c <= u'Z'; }

} // namespace

std::optional<QString> cnpjCpfPesquisa(const QString& vConteudo)
{
    // Raised before the checks, because isCapital accepts only A to Z.
    const QString typed = asciiUpper(fTiraMascara(vConteudo));
    if (typed.size() == 11 && fNumerico(typed))
        return typed.mid(0, 3) + u'.' + typed.mid(3, 3) + u'.' + typed.mid(6, 3) + u'-' + typed.mid(9, 2);
    // Eleven characters that include a letter also end here.
    if (typed.size() != 14 || !fNumerico(typed.right(2)))
        return std::nullopt;
    for (QChar c : typed.left(12))
        if (!isDigit(c) && !isCapital(c))
            return std::nullopt;
    // For example, 12ABC34501DE35 becomes 12.ABC.345/01DE-35.
    return typed.mid(0, 2) + u'.' + typed.mid(2, 3) + u'.' + typed.mid(5, 3) + u'/' + typed.mid(8, 4) + u'-' +
           typed.mid(12, 2);
}

std::optional<QString> telefonePesquisa(const QString& vConteudo)
{
    const QString typed = fTiraMascara(vConteudo);
    if (typed.size() != 10 || !fNumerico(typed))
        return std::nullopt;
    // 1234567890 becomes (12)3456-7890; eleven digits were already refused.
    return u'(' + typed.mid(0, 2) + u')' + typed.mid(2, 4) + u'-' + typed.mid(6, 4);
}
