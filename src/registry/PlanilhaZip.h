#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

struct zip;

// The parts of a .xlsx package, each read whole and at most once, never past
// limites_planilha::Bytes, whatever size the package declares for it.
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
    // Throws PlanilhaError when the part is missing, damaged, too big or was
    // read before.
    QByteArray ler(const QString& parte);

private:
    QString m_caminho;
    struct zip* m_zip = nullptr;
    QSet<qint64> m_lidas;  // by index, so spellings of one name count once
};
