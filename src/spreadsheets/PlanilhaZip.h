#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

struct zip;

// The parts of a .xlsx package, each read whole and at most once, never past
// limites_planilha::Bytes, and all of them together never past
// limites_planilha::Descompactacao times the file's size (or
// DescompactadoMinimo), whatever sizes the package declares.
class PacoteZip
{
public:
    // Throws PlanilhaError when caminho is not a readable zip package.
    explicit PacoteZip(const QString& caminho);
    ~PacoteZip();
    PacoteZip(const PacoteZip&) = delete;
    PacoteZip& operator=(const PacoteZip&) = delete;

    // Part names ignore case, as the package format wants.
    bool contem(const QString& parte) const;
    // Throws PlanilhaError when the part is missing, damaged, too big, was
    // read before, or would unpack the package past its share of the file.
    QByteArray ler(const QString& parte);

private:
    QString m_caminho;
    struct zip* m_zip = nullptr;
    qint64 m_restante = 0;  // uncompressed bytes the package may still yield
    QSet<qint64> m_lidas;   // by index, so spellings of one name count once
};
