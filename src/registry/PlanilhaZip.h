#pragma once

#include <QByteArray>
#include <QString>

struct zip;

// The parts of a .xlsx package, each read whole but never past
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
    // Throws PlanilhaError when the part is missing, damaged or too big.
    QByteArray ler(const QString& parte) const;

private:
    QString m_caminho;
    struct zip* m_zip = nullptr;
};
