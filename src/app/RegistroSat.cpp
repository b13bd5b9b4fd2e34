/*
 * Appends one text line per device call to the log file, opening and closing the file each time so
 * no handle is kept between calls. Arguments, reply and problem text are escaped on the way;
 * hiding a secret is up to the caller, who passes it through secreto before filling Chamada.
 */
#include "app/RegistroSat.h"

#include <QFile>

namespace {

// One line per call: line breaks and other control bytes of a reply are
// written as escapes, every other byte as received.
QByteArray semQuebras(const QByteArray& bytes)
{
    QByteArray texto;
    texto.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, accented bytes are negative and would pass the test for control
        // bytes below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            texto += "\\n";
        else if (c == '\r')
            texto += "\\r";
        else if (c == '\\')
            texto += "\\\\";
        else if (byte < 0x20 || byte == 0x7F)
            texto += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            texto += c;
    }
    return texto;
}

} // namespace

QString RegistroSat::secreto(const QString& valor)
{
    return QStringLiteral("(oculto, %1 caracteres)").arg(valor.size());
}

bool RegistroSat::anota(const Chamada& chamada) const
{
    QFile file(m_arquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray linha = chamada.quando.toString(Qt::ISODateWithMs).toUtf8() + " sessão " +
                       QByteArray::number(chamada.sessao) + ' ' + chamada.funcao.toUtf8() + '(' +
                       semQuebras(chamada.argumentos.join(QStringLiteral(", ")).toUtf8()) + ") " +
                       QByteArray::number(qint64(chamada.duracao.count())) + " ms: ";
    linha += chamada.retornou ? "resposta \"" + semQuebras(chamada.resposta) + '"'
                              : "sem resposta: " + semQuebras(chamada.problema.toUtf8());
    // A short write counts as failure, and flushing brings out errors that buffering would hide.
    return file.write(linha + '\n') == linha.size() + 1 && file.flush();
}
