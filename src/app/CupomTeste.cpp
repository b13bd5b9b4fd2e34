/*
 * Builds the test sale as an XML document in memory. xml opens and closes the outer elements, item
 * writes the single product with its taxes, and grupo writes each element that holds only text
 * fields. They share one stream writer, so the order of the calls is the order of the elements in
 * the document, and the writer escapes the values.
 */
#include "app/CupomTeste.h"

#include <QXmlStreamWriter>

#include <utility>
#include <vector>

namespace cupom_teste {
namespace {

using Campos = std::vector<std::pair<const char*, QString>>;

// Campos is a list of pairs rather than a map so that the fields come out in the order given. An
// empty value still produces its element.
void grupo(QXmlStreamWriter& w, const char* nome, const Campos& campos)
{
    w.writeStartElement(QString::fromLatin1(nome));
    for (const auto& [campo, valor] : campos)
        w.writeTextElement(QString::fromLatin1(campo), valor);
    w.writeEndElement();
}

// Each writeEndElement closes the innermost open element, so starts and ends must stay paired. One
// unit at 1.00 has to agree with the payment of 1.00 written by xml.
void item(QXmlStreamWriter& w)
{
    w.writeStartElement(QStringLiteral("det"));
    w.writeAttribute(QStringLiteral("nItem"), QStringLiteral("1"));
    grupo(w, "prod",
          {{"cProd", QStringLiteral("TESTE")},
           {"xProd", QStringLiteral("TESTE FIM A FIM")},
           {"CFOP", QStringLiteral("5102")},
           {"uCom", QStringLiteral("UN")},
           {"qCom", QStringLiteral("1.0000")},
           {"vUnCom", QStringLiteral("1.00")},
           {"indRegra", QStringLiteral("A")}});
    w.writeStartElement(QStringLiteral("imposto"));
    w.writeStartElement(QStringLiteral("ICMS"));
    grupo(w, "ICMSSN102", {{"Orig", QStringLiteral("0")}, {"CSOSN", QStringLiteral("102")}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("PIS"));
    grupo(w, "PISSN", {{"CST", QStringLiteral("49")}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("COFINS"));
    grupo(w, "COFINSSN", {{"CST", QStringLiteral("49")}});
    w.writeEndElement();
    w.writeEndElement();  // imposto
    w.writeEndElement();  // det
}

} // namespace

QByteArray xml(const Dados& dados)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("CFe"));
    w.writeStartElement(QStringLiteral("infCFe"));
    w.writeAttribute(QStringLiteral("versaoDadosEnt"), QStringLiteral("0.08"));
    // The cash register number is padded with zeros to three digits: 7 becomes "007". A longer
    // number is not cut.
    grupo(w, "ide",
          {{"CNPJ", dados.cnpjSoftwareHouse},
           {"signAC", dados.assinatura},
           {"numeroCaixa", QStringLiteral("%1").arg(dados.numeroCaixa, 3, 10, QLatin1Char('0'))}});
    grupo(w, "emit", {{"CNPJ", dados.cnpjEmissor}, {"IE", dados.ieEmissor}, {"indRatISSQN", QStringLiteral("N")}});
    w.writeEmptyElement(QStringLiteral("dest"));
    item(w);
    w.writeEmptyElement(QStringLiteral("total"));
    w.writeStartElement(QStringLiteral("pgto"));
    grupo(w, "MP", {{"cMP", QStringLiteral("01")}, {"vMP", QStringLiteral("1.00")}});
    w.writeEndElement();  // pgto
    w.writeEndElement();  // infCFe
    w.writeEndElement();  // CFe
    w.writeEndDocument();
    return bytes;
}

} // namespace cupom_teste
