/*
 * Turns a cell's number into the text its format code shows, with month and day names in
 * Portuguese. textoExibido splits the code into sections, picks one by the value's sign, has it
 * cut into pieces and hands them to the date, General or number path. The number path finds where
 * the digits belong, then rounds, then fills one output text per piece, so a piece must keep its
 * index throughout. formatoEmbutido supplies codes known by a number, and serialDaData goes the
 * other way, from a date to its serial number.
 */
#include "spreadsheets/PlanilhaFormato.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <cmath>
#include <vector>

namespace {

const QString General = QStringLiteral("General");

// The decimal digits of an absolute value to 15 significant digits (all a
// double holds), rounded half away from zero at `decimals` places: the
// integer digits without leading zeros and exactly `decimals` fraction digits.
struct Digitos
{
    QString inteiro;
    QString fracao;
};

// Rounds the printed digits rather than the binary value, so 2.675, which a double stores slightly
// lower, still gives 2.68 at two places. Zero, and a value whose rounded integer part is zero,
// comes back with an empty inteiro; whoever shows it puts the 0 back where one is wanted.
// `decimals` must not be negative.
Digitos arredondar(double valor, int decimals)
{
    const QString e = QString::number(std::fabs(valor), 'e', 14);  // d.dddddddddddddde±XX
    QString mantissa = e.left(1) + e.mid(2, 14);
    const int exponent = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    // All digits as integer digits and fraction digits, the point after
    // exponent + 1 of them.
    const int pointAt = exponent + 1;
    QString inteiro;
    QString fracao;
    // The exponent places the point among the 15 digits. 0.05 has exponent -2, so pointAt is -1
    // and one zero goes in front of the digits, giving a fraction of 0500 and so on; 1234.5 has
    // pointAt 4 and splits after 1234. A longer integer is filled up with zeros.
    if (pointAt <= 0) {
        fracao = QString(-pointAt, QLatin1Char('0')) + mantissa;
    } else if (pointAt >= mantissa.size()) {
        inteiro = mantissa + QString(pointAt - mantissa.size(), QLatin1Char('0'));
    } else {
        inteiro = mantissa.left(pointAt);
        fracao = mantissa.mid(pointAt);
    }
    // Decided before the fraction is cut, because the first dropped digit is gone afterwards.
    const bool roundUp = fracao.size() > decimals && fracao.at(decimals) >= QLatin1Char('5');
    fracao = fracao.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString all = inteiro + fracao;
    if (roundUp) {
        // The carry runs left through the nines and across the point: 9.99 at one place leaves the
        // digits 99, which become 00 and then 100, read back as 10 and 0. For 0.5 at no places
        // there are no digits left, the loop does not run, and the prepended 1 is the whole
        // result.
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all.at(i) == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
            } else {
                all[i] = QChar(all.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
    }
    Digitos result;
    result.inteiro = all.left(all.size() - decimals);
    result.fracao = all.right(decimals);
    while (result.inteiro.startsWith(QLatin1Char('0')))
        result.inteiro.remove(0, 1);
    return result;
}

QString semZerosFinais(QString fracao)
{
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    return fracao;
}

// General: up to ten or eleven characters, scientific for the very large and
// the very small, as a cell of standard width shows it.
QString textoGeral(double valor, const QLocale& local)
{
    const QString sinal = valor < 0 ? QStringLiteral("-") : QString();
    const double abs = std::fabs(valor);
    if (abs == 0)
        return QStringLiteral("0");
    if (abs >= 1e11 || abs < 1e-9) {
        // Scaled to one integer digit, then rounded to five places: 123456789012 becomes 1.23457
        // with exponent 11. The exponent is written with at least two digits.
        int exponent = int(std::floor(std::log10(abs)));
        Digitos d = arredondar(abs / std::pow(10.0, exponent), 5);
        if (d.inteiro.size() > 1) {  // 9.999995 rounded up to 10
            ++exponent;
            d = arredondar(abs / std::pow(10.0, exponent), 5);
        }
        const QString fracao = semZerosFinais(d.fracao);
        return sinal + d.inteiro + (fracao.isEmpty() ? QString() : local.decimalPoint() + fracao) + QLatin1Char('E')
               + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               + QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    // Both parts share ten digits: 1234.5678 has four integer digits, which leaves six places.
    // Eleven integer digits would leave -1, which max raises to 0. Below 1 the single 0 counts as
    // a digit, so nine places remain.
    const int integerDigits = abs >= 1 ? int(std::floor(std::log10(abs))) + 1 : 1;
    const Digitos d = arredondar(abs, std::max(0, 10 - integerDigits));
    const QString fracao = semZerosFinais(d.fracao);
    const QString inteiro = d.inteiro.isEmpty() ? QStringLiteral("0") : d.inteiro;
    return sinal + inteiro + (fracao.isEmpty() ? QString() : local.decimalPoint() + fracao);
}

// The sections of a format code, split at the semicolons outside quotes and
// brackets.
QStringList secoes(const QString& formato)
{
    // Quotes, brackets and backslashes stay in the sections, because pecasLidas reads them again.
    // An empty code still gives one empty section, so the first can be taken without asking.
    QStringList result;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        // An escaped character is copied along with its backslash and skips the tests below, so an
        // escaped semicolon does not split and an escaped quote does not open a quoted text.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < formato.size()) {
            current += c;
            current += formato.at(++i);
            continue;
        }
        if (c == QLatin1Char('"') && !bracket)
            quoted = !quoted;
        else if (c == QLatin1Char('[') && !quoted)
            bracket = true;
        else if (c == QLatin1Char(']') && !quoted)
            bracket = false;
        if (c == QLatin1Char(';') && !quoted && !bracket) {
            result << current;
            current.clear();
            continue;
        }
        current += c;
    }
    result << current;
    return result;
}

// One piece of a format section.
struct Peca
{
    enum Tipo {
        Literal,
        Digito,     // 0 # ?
        Ponto,
        Milhar,     // a comma
        Expoente,   // E+ or E-
        Geral,
        Ano, Mes, Dia, Hora, Minuto, Segundo, Fracao, AmPm, Decorrido,
    };
    Tipo tipo;
    QString texto;   // literal text; the placeholder; the sign of E; the letters of a date part
};

bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == QLatin1Char('y') || l == QLatin1Char('m') || l == QLatin1Char('d') || l == QLatin1Char('h')
           || l == QLatin1Char('s');
}

// The pieces of one section as its characters spell them, and whether it is
// a date or time format.
std::vector<Peca> pecasLidas(const QString& secao, bool& data)
{
    // The order of the tests matters: quoted, escaped and bracketed text comes first, so its
    // letters are not taken for date parts, and AM/PM is matched whole before its M could pass for
    // a month. Each branch leaves i on the last character it used, since the loop steps past it.
    // An unclosed quote or bracket runs to the end of the section.
    std::vector<Peca> result;
    data = false;
    auto literal = [&](const QString& text) {
        if (!result.empty() && result.back().tipo == Peca::Literal)
            result.back().texto += text;
        else
            result.push_back({Peca::Literal, text});
    };
    bool afterPoint = false;
    for (qsizetype i = 0; i < secao.size(); ++i) {
        const QChar c = secao.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = secao.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? secao.size() : end;
            literal(secao.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('\\') && i + 1 < secao.size()) {
            literal(secao.at(++i));
        } else if (c == QLatin1Char('_') && i + 1 < secao.size()) {
            // The underscore asks for a gap as wide as the next character; one blank stands for
            // it, and that character is not shown.
            ++i;
            literal(QStringLiteral(" "));
        } else if (c == QLatin1Char('*') && i + 1 < secao.size()) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = secao.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype stop = end < 0 ? secao.size() : end;
            const QString inside = secao.mid(i + 1, stop - i - 1);
            i = stop;
            // A run of one letter, as in [h] or [mm], is elapsed time, and [$R$-416] leaves the
            // literal R$. Other brackets, such as [Red], add no piece.
            const QString l = inside.toLower();
            if (!l.isEmpty() && (l.count(l.at(0)) == l.size())
                && (l.at(0) == QLatin1Char('h') || l.at(0) == QLatin1Char('m') || l.at(0) == QLatin1Char('s'))) {
                result.push_back({Peca::Decorrido, l});
                data = true;
            } else if (inside.startsWith(QLatin1Char('$'))) {
                literal(inside.mid(1).section(QLatin1Char('-'), 0, 0));  // currency symbol, locale dropped
            }
        } else if (secao.mid(i, 7).compare(General, Qt::CaseInsensitive) == 0) {
            result.push_back({Peca::Geral, {}});
            i += 6;
        } else if (secao.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            result.push_back({Peca::AmPm, QStringLiteral("AM/PM")});
            data = true;
            i += 4;
        } else if (secao.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            result.push_back({Peca::AmPm, QStringLiteral("A/P")});
            data = true;
            i += 2;
        } else if (isDateLetter(c)) {
            qsizetype end = i;
            while (end < secao.size() && secao.at(end).toLower() == lower)
                ++end;
            const QString run = secao.mid(i, end - i).toLower();
            i = end - 1;
            // An m is a month for now; pecasDeData can tell minutes apart only once the pieces on
            // both sides are known.
            const Peca::Tipo tipo = lower == QLatin1Char('y')   ? Peca::Ano
                                    : lower == QLatin1Char('m') ? Peca::Mes
                                    : lower == QLatin1Char('d') ? Peca::Dia
                                    : lower == QLatin1Char('h') ? Peca::Hora
                                                                : Peca::Segundo;
            result.push_back({tipo, run});
            data = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            result.push_back({Peca::Digito, c});
        } else if (c == QLatin1Char('.') && !afterPoint) {
            // A second point in the same section falls through to the last branch and becomes a
            // literal.
            afterPoint = true;
            result.push_back({Peca::Ponto, {}});
        } else if (c == QLatin1Char(',')) {
            result.push_back({Peca::Milhar, {}});
        } else if (lower == QLatin1Char('e') && i + 1 < secao.size()
                   && (secao.at(i + 1) == QLatin1Char('+') || secao.at(i + 1) == QLatin1Char('-'))) {
            result.push_back({Peca::Expoente, secao.at(++i)});
        } else {
            literal(c);
        }
    }
    return result;
}

// The pieces of a date or time section: "m" right after hours or right before
// seconds is minutes; "0" after the seconds' point counts their fraction; what
// only numbers use is shown as it is written.
std::vector<Peca> pecasDeData(const std::vector<Peca>& result)
{
    // Two passes: the first rewrites the pieces that belong to numbers, the second tells months
    // from minutes. The second needs the first to be complete, since it looks both ways and passes
    // over literals.
    std::vector<Peca> dated;
    for (std::size_t i = 0; i < result.size(); ++i) {
        Peca peca = result[i];
        if (peca.tipo == Peca::Ponto && !dated.empty() && dated.back().tipo == Peca::Segundo) {
            // In ss.00 the point and its zeros become one Fracao of two zeros. Their count sets
            // the precision textoData rounds to, and the point is consumed here because textoData
            // writes the locale's own.
            QString zeros;
            while (i + 1 < result.size() && result[i + 1].tipo == Peca::Digito && result[i + 1].texto == u"0") {
                zeros += QLatin1Char('0');
                ++i;
            }
            dated.push_back(zeros.isEmpty() ? Peca{Peca::Literal, QStringLiteral(".")} : Peca{Peca::Fracao, zeros});
            continue;
        }
        if (peca.tipo == Peca::Ponto)
            peca = {Peca::Literal, QStringLiteral(".")};
        else if (peca.tipo == Peca::Milhar)
            peca = {Peca::Literal, QStringLiteral(",")};
        else if (peca.tipo == Peca::Digito || peca.tipo == Peca::Expoente || peca.tipo == Peca::Geral)
            peca = {Peca::Literal, peca.texto};
        dated.push_back(peca);
    }
    auto neighbour = [&](std::size_t from, int step) -> const Peca* {
        for (auto i = std::ptrdiff_t(from) + step; i >= 0 && i < std::ptrdiff_t(dated.size()); i += step)
            if (dated[std::size_t(i)].tipo != Peca::Literal)
                return &dated[std::size_t(i)];
        return nullptr;
    };
    for (std::size_t i = 0; i < dated.size(); ++i) {
        // In dd/mm/yyyy hh:mm the first mm stands between day and year and stays a month, while
        // the second follows the hours and becomes minutes. In mm:ss the seconds after it decide.
        // Three letters or more are a month name, whatever stands beside them.
        if (dated[i].tipo != Peca::Mes || dated[i].texto.size() > 2)
            continue;
        const Peca* before = neighbour(i, -1);
        const Peca* after = neighbour(i, 1);
        if ((before && (before->tipo == Peca::Hora || (before->tipo == Peca::Decorrido && before->texto.startsWith(u'h'))))
            || (after && (after->tipo == Peca::Segundo || (after->tipo == Peca::Decorrido && after->texto.startsWith(u's')))))
            dated[i].tipo = Peca::Minuto;
    }
    return dated;
}

// The pieces of one section, and whether it is a date or time format.
std::vector<Peca> pecas(const QString& secao, bool& data)
{
    std::vector<Peca> lidas = pecasLidas(secao, data);
    return data ? pecasDeData(lidas) : lidas;
}

const std::array<const char16_t*, 12> kMeses = {u"janeiro", u"fevereiro", u"março",    u"abril",
                                                u"maio",    u"junho",     u"julho",    u"agosto",
                                                u"setembro", u"outubro",  u"novembro", u"dezembro"};
// In the order of QDate::dayOfWeek, which gives 1 for Monday, so weekday - 1 is the index. A
// three-letter day takes the first three letters, as in seg.
const std::array<const char16_t*, 7> kDias = {u"segunda-feira", u"terça-feira", u"quarta-feira", u"quinta-feira",
                                              u"sexta-feira",   u"sábado",      u"domingo"};

QString doisDigitos(qint64 value, bool pad)
{
    return pad ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

QString textoData(double valor, const std::vector<Peca>& secao, bool data1904, const QLocale& local)
{
    if (valor < 0 || valor >= 2958466)  // before the epoch or after 9999
        return QStringLiteral("########");
    // Both facts are needed before the first piece is written: the fraction's digits set the
    // rounding, and AM/PM usually stands after the hour it changes.
    int fractionDigits = 0;
    bool twelveHours = false;
    for (const Peca& peca : secao) {
        if (peca.tipo == Peca::Fracao)
            fractionDigits = int(peca.texto.size());
        twelveHours = twelveHours || peca.tipo == Peca::AmPm;
    }
    // The value is counted in the smallest unit shown and rounded once, so a carry reaches the
    // larger parts: 0.999999999 in hh:mm:ss gives 86400 seconds, which is day 1 at 00:00:00. Parts
    // the format leaves out are cut, not rounded: 12:00:59 in hh:mm shows 12:00.
    const qint64 perSecond = qint64(std::pow(10, fractionDigits));
    const qint64 total = std::llround(valor * 86400.0 * double(perSecond));
    const qint64 days = total / (86400 * perSecond);
    const qint64 withinDay = total % (86400 * perSecond);
    const qint64 seconds = withinDay / perSecond;
    const qint64 fraction = withinDay % perSecond;
    const qint64 hour = seconds / 3600;
    const qint64 minute = seconds / 60 % 60;
    const qint64 second = seconds % 60;

    // Day 0 shows as 0 January 1900 and day 60 as 29 February 1900.
    int year = 1900, month = 1, day = 0, weekday = 6;
    if (data1904) {
        const QDate date = QDate(1904, 1, 1).addDays(days);
        year = date.year(), month = date.month(), day = date.day(), weekday = date.dayOfWeek();
    } else if (days == 60) {
        year = 1900, month = 2, day = 29, weekday = 3;
    } else if (days > 0) {
        // Up to day 59 the count starts at 31 December 1899, so 1 is 1 January 1900 and 59 is 28
        // February. From 61 on it starts a day earlier, to make up for the 29 February 1900 that
        // QDate does not have, so 61 is 1 March.
        const QDate date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
        year = date.year(), month = date.month(), day = date.day(), weekday = date.dayOfWeek();
    }

    QString out;
    for (const Peca& peca : secao) {
        const qsizetype n = peca.texto.size();
        switch (peca.tipo) {
        case Peca::Ano:
            out += n <= 2 ? doisDigitos(year % 100, true) : QString::number(year);
            break;
        case Peca::Mes:
            if (n <= 2)
                out += doisDigitos(month, n == 2);
            else if (n == 3)
                out += QString::fromUtf16(kMeses[std::size_t(month - 1)]).left(3);
            else if (n == 4)
                out += QString::fromUtf16(kMeses[std::size_t(month - 1)]);
            else
                out += QString::fromUtf16(kMeses[std::size_t(month - 1)]).left(1);
            break;
        case Peca::Dia:
            if (n <= 2)
                out += doisDigitos(day, n == 2);
            else if (n == 3)
                out += QString::fromUtf16(kDias[std::size_t(weekday - 1)]).left(3);
            else
                out += QString::fromUtf16(kDias[std::size_t(weekday - 1)]);
            break;
        case Peca::Hora:
            // On the twelve-hour clock 0 and 12 both show as 12, and 13 as 1. The AmPm case tests
            // the full hour, so it still tells midnight from noon.
            out += doisDigitos(twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour, n >= 2);
            break;
        case Peca::Minuto:
            out += doisDigitos(minute, n >= 2);
            break;
        case Peca::Segundo:
            out += doisDigitos(second, n >= 2);
            break;
        case Peca::Fracao:
            out += local.decimalPoint() + QStringLiteral("%1").arg(fraction, int(n), 10, QLatin1Char('0'));
            break;
        case Peca::AmPm:
            if (peca.texto == u"A/P")
                out += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
            else
                out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case Peca::Decorrido: {
            // Whole days count too: 1.5 in [h]:mm:ss shows 36:00:00, where a plain h would show
            // 12.
            const qint64 totalSeconds = days * 86400 + seconds;
            const qint64 value = peca.texto.startsWith(u'h')   ? totalSeconds / 3600
                                 : peca.texto.startsWith(u'm') ? totalSeconds / 60
                                                               : totalSeconds;
            out += QStringLiteral("%1").arg(value, int(n), 10, QLatin1Char('0'));
            break;
        }
        default:
            out += peca.texto;
        }
    }
    return out;
}

// Where a number section puts its parts: the exponent, the end of the integer
// part, the digit placeholders of each part, whether thousands are grouped,
// and the scaling its commas (a thousand each) and percent signs ask for. Its
// commas are turned into empty literals.
struct Disposicao
{
    std::size_t exponent = 0;  // secao.size() when none
    std::size_t integerEnd = 0;
    bool grouping = false;
    int divisoesPorMil = 0;
    int percents = 0;
    std::vector<std::size_t> integerSlots, fractionSlots, exponentSlots;
};

Disposicao disposicao(std::vector<Peca>& secao)
{
    Disposicao d;
    // The place of the point and of the exponent, if any.
    std::size_t point = secao.size();
    // A missing point or exponent takes the index past the end, so the comparisons with it need no
    // special case. The first of each is the one that counts.
    d.exponent = secao.size();
    for (std::size_t i = 0; i < secao.size(); ++i) {
        if (secao[i].tipo == Peca::Ponto && point == secao.size())
            point = i;
        if (secao[i].tipo == Peca::Expoente && d.exponent == secao.size())
            d.exponent = i;
        if (secao[i].tipo == Peca::Geral)
            break;
    }
    // The exponent can end the integer part as well: 0E+0 has no point.
    d.integerEnd = std::min(point, d.exponent);

    // A comma between digit placeholders groups thousands; commas right after
    // the last integer placeholder divide by a thousand each.
    for (std::size_t i = 0; i < secao.size(); ++i) {
        if (secao[i].tipo == Peca::Literal && secao[i].texto.contains(QLatin1Char('%')))
            d.percents += int(secao[i].texto.count(QLatin1Char('%')));
        if (secao[i].tipo != Peca::Milhar)
            continue;
        // In #,##0 the comma has placeholders on both sides within the integer part and asks for
        // grouping. In 0.0,, the two commas each divide by a thousand, so 1234567 becomes 1.234567
        // and is rounded to 1.2. A comma before the first placeholder does neither.
        bool digitBefore = false, digitAfter = false;
        for (std::size_t j = 0; j < i; ++j)
            digitBefore = digitBefore || secao[j].tipo == Peca::Digito;
        for (std::size_t j = i + 1; j < d.integerEnd; ++j)
            digitAfter = digitAfter || secao[j].tipo == Peca::Digito;
        if (digitBefore && digitAfter && i < d.integerEnd)
            d.grouping = true;
        else if (digitBefore)
            ++d.divisoesPorMil;
        // Emptied rather than removed, because the slots gathered below and the output texts in
        // textoNumero are indexes into this vector.
        secao[i].tipo = Peca::Literal;
        secao[i].texto.clear();
    }

    for (std::size_t i = 0; i < secao.size(); ++i) {
        if (secao[i].tipo != Peca::Digito)
            continue;
        if (i < d.integerEnd)
            d.integerSlots.push_back(i);
        else if (i < d.exponent)
            d.fractionSlots.push_back(i);
        else
            d.exponentSlots.push_back(i);
    }
    return d;
}

// The digits to show, rounded to the section's decimals, and the power of
// ten of a scientific format.
struct Numero
{
    Digitos digits;
    int exp10 = 0;
};

Numero digitosDe(double scaled, const std::vector<Peca>& secao, const Disposicao& d)
{
    const int decimals = int(d.fractionSlots.size());
    Numero n;
    if (d.exponent >= secao.size()) {
        n.digits = arredondar(scaled, decimals);
        return n;
    }
    // With 0 placeholders alone the mantissa gets k integer digits: 12345 in 00.0E+00 has exponent
    // 4 - 1 = 3 and shows 12.3. Otherwise the exponent is a multiple of k: in ##0.0E+0, 0.00012
    // gives floor(-4 / 3) * 3 = -6 and a mantissa of 120.0. Zero has no logarithm, so its exponent
    // starts from 0.
    const int k = std::max<int>(1, int(d.integerSlots.size()));
    const bool allZero = std::all_of(d.integerSlots.begin(), d.integerSlots.end(),
                                     [&](std::size_t i) { return secao[i].texto == u"0"; });
    auto exponentOf = [&](double value) {
        const int e = value == 0 ? 0 : int(std::floor(std::log10(value)));
        return allZero ? e - (k - 1) : int(std::floor(double(e) / k)) * k;
    };
    n.exp10 = exponentOf(scaled);
    n.digits = arredondar(scaled / std::pow(10.0, n.exp10), decimals);
    if (n.digits.inteiro.size() > qsizetype(k)) {  // rounding carried into another digit
        // 9.999 in 0.00E+00 rounds to 10.00, one digit too many. The exponent is then taken from
        // ten times the value, which gives 1, and the mantissa becomes 1.00.
        n.exp10 = exponentOf(scaled * 10);
        n.digits = arredondar(scaled / std::pow(10.0, n.exp10), decimals);
    }
    return n;
}

// Integer digits fill the placeholders from the right; the leftmost takes
// whatever is left.
void poeInteiro(std::vector<QString>& out, const std::vector<Peca>& secao, const Disposicao& d, const QString& inteiro,
                const QLocale& local)
{
    const QString group = local.groupSeparator();
    int emitted = 0;
    // Slots are built from right to left, so the separator goes in before the digit that follows a
    // full group of three. Padding zeros pass through here as well, and so 5 in 0,000 is grouped
    // like a four-digit number.
    auto put = [&](QString& slot, QChar digit) {
        if (d.grouping && emitted > 0 && emitted % 3 == 0)
            slot.prepend(group);
        slot.prepend(digit);
        ++emitted;
    };
    qsizetype next = inteiro.size() - 1;
    // With 1234567 in #,##0 the last three placeholders take 7, 6 and 5, and the leftmost takes 4,
    // 3, 2 and 1 with two separators. Literals between placeholders keep their place: 1234 in
    // 00-00 shows 12-34.
    for (auto it = d.integerSlots.rbegin(); it != d.integerSlots.rend(); ++it) {
        QString& slot = out[*it];
        const bool leftmost = std::next(it) == d.integerSlots.rend();
        if (next >= 0) {
            put(slot, inteiro.at(next--));
            while (leftmost && next >= 0)
                put(slot, inteiro.at(next--));
        } else if (secao[*it].texto == u"0") {
            put(slot, QLatin1Char('0'));
        } else if (secao[*it].texto == u"?") {
            slot.prepend(QLatin1Char(' '));
        }
    }
    if (d.integerSlots.empty() && !inteiro.isEmpty()) {
        // A code such as .00 has no integer placeholder, so the 12 of 12.5 goes in front of the
        // point's own text.
        const std::size_t at = d.integerEnd < secao.size() ? d.integerEnd : 0;
        out[at].prepend(inteiro);
    }
}

// Fraction digits from the left; trailing zeros of '#' go, of '?' blank.
void poeFracao(std::vector<QString>& out, const std::vector<Peca>& secao, const Disposicao& d, const QString& fracao)
{
    // Read from the right, the first digit other than 0, or the first 0 placeholder, fixes all
    // that stands left of it: in 0.## the value 1.05 keeps both places and 1.5 just one. There
    // must be one digit per slot, which arredondar ensures.
    bool keep = false;
    for (std::size_t n = d.fractionSlots.size(); n-- > 0;) {
        const QChar digit = fracao.at(qsizetype(n));
        const QString& placeholder = secao[d.fractionSlots[n]].texto;
        keep = keep || digit != QLatin1Char('0') || placeholder == u"0";
        out[d.fractionSlots[n]] = keep ? QString(digit) : placeholder == u"?" ? QStringLiteral(" ") : QString();
    }
}

QString textoNumero(double valor, std::vector<Peca> secao, const QLocale& local)
{
    const double abs = std::fabs(valor);
    // Comes first because it blanks the commas, in this function's own copy of the section, before
    // their texts are copied to the output.
    const Disposicao d = disposicao(secao);
    // The sign is left to textoExibido. Scaling precedes rounding, so the places count for the
    // number shown: 0.12345 in 0.00% becomes 12.345 and shows 12.35.
    double scaled = abs;
    for (int i = 0; i < d.divisoesPorMil; ++i)
        scaled /= 1000;
    scaled *= std::pow(100.0, d.percents);
    const Numero numero = digitosDe(scaled, secao, d);

    std::vector<QString> out(secao.size());
    for (std::size_t i = 0; i < secao.size(); ++i) {
        if (secao[i].tipo == Peca::Literal)
            out[i] = secao[i].texto;
        else if (secao[i].tipo == Peca::Ponto)
            out[i] = local.decimalPoint();
        else if (secao[i].tipo == Peca::Geral)
            out[i] = textoGeral(abs, local);
        else if (secao[i].tipo == Peca::Expoente)
            out[i] = QLatin1Char('E') + (numero.exp10 < 0 ? QStringLiteral("-") : secao[i].texto == u"+" ? QStringLiteral("+") : QString());
    }
    poeInteiro(out, secao, d, numero.digits.inteiro, local);
    poeFracao(out, secao, d, numero.digits.fracao);
    // The first exponent slot takes the whole exponent, padded to the number of slots: 5 in E+00
    // gives 05, while 123 is shown in full. Its minus is already in the text of the E.
    if (!d.exponentSlots.empty()) {
        QString e = QString::number(std::abs(numero.exp10));
        qsizetype minimum = qsizetype(d.exponentSlots.size());
        e = e.rightJustified(minimum, QLatin1Char('0'));
        out[d.exponentSlots.front()] = e;
        for (std::size_t n = 1; n < d.exponentSlots.size(); ++n)
            out[d.exponentSlots[n]].clear();
    }
    QString text;
    for (const QString& piece : out)
        text += piece;
    return text;
}

} // namespace

QString formatoEmbutido(int numero)
{
    // Sections for negatives bring their own minus or parentheses, because textoExibido adds no
    // sign once such a section is picked. Numbers not listed, 0 among them, give General.
    switch (numero) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("\"R$ \"#,##0;\\-\"R$ \"#,##0");
    case 6: return QStringLiteral("\"R$ \"#,##0;[Red]\\-\"R$ \"#,##0");
    case 7: return QStringLiteral("\"R$ \"#,##0.00;\\-\"R$ \"#,##0.00");
    case 8: return QStringLiteral("\"R$ \"#,##0.00;[Red]\\-\"R$ \"#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/?\?");
    case 14: return QStringLiteral("dd/mm/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("hh:mm");
    case 21: return QStringLiteral("hh:mm:ss");
    case 22: return QStringLiteral("dd/mm/yyyy hh:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return General;
    }
}

QString textoExibido(double valor, const QString& formato, bool data1904, const QLocale& local)
{
    // Infinity and NaN have no decimal digits for arredondar to take apart.
    if (!std::isfinite(valor))
        return QStringLiteral("#NUM!");
    const QStringList all = secoes(formato);
    // Positive; negative (shown without its minus); zero; text.
    qsizetype which = 0;
    // A negative needs two sections to have its own, a zero three; otherwise the first serves. So
    // -5 in 0;(0) shows (5), while in 0 alone it gets its minus at the end. A fourth section is
    // not picked for a number.
    if (valor < 0 && all.size() >= 2)
        which = 1;
    else if (valor == 0 && all.size() >= 3)
        which = 2;
    const QString secao = all.at(which);
    const bool ownSign = which != 0;

    bool data = false;
    const std::vector<Peca> parts = pecas(secao, data);
    // A lone @ is a text format and shows the number as General does. So does a number section
    // with a slash: 0.5 in # ?/? shows as a decimal, not as a fraction. Dates contain slashes too,
    // hence the test of `data`.
    const bool geral = parts.empty()
                       || std::all_of(parts.begin(), parts.end(), [](const Peca& p) {
                              return p.tipo == Peca::Literal && p.texto.trimmed() == u"@";
                          })
                       || (secao.contains(QLatin1Char('/')) && !data);
    if (data)
        return textoData(valor, parts, data1904, local);
    if (geral || (parts.size() == 1 && parts.front().tipo == Peca::Geral))
        return ownSign ? textoGeral(std::fabs(valor), local) : textoGeral(valor, local);
    const QString text = textoNumero(valor, parts, local);
    // A minus only when the format has no section of its own for negatives
    // and the rounded value is not zero.
    const bool showsDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); });
    // -0.004 in 0.00 rounds to zero and gets no minus; -0.006 shows a 1 and does.
    return valor < 0 && !ownSign && showsDigit ? QLatin1Char('-') + text : text;
}

double serialDaData(const QDateTime& momento, bool data1904)
{
    const QDate epoch = data1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // From this epoch 28 February 1900 is 60 days away and 1 March is 61. Taking one off below 61
    // gives 59 for 28 February, in step with the two bases in textoData, and leaves day 60 to no
    // real date. The time is added as a fraction of the day, 0.75 for 18:00.
    double days = double(epoch.daysTo(momento.date()));
    if (!data1904 && days < 61)
        days -= 1;  // before the fictitious 29 February 1900
    return days + momento.time().msecsSinceStartOfDay() / 86400000.0;
}
