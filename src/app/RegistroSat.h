#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>

// What was said to the device and what it answered, appended call by call to
// a text file beside the workstation's settings, so that support can read it:
// the time, the session, the function and its arguments, how long it took
// and the reply as received. Secrets (the activation code, the AC signature)
// are never written: only their length.
class RegistroSat
{
public:
    explicit RegistroSat(QString arquivo) : m_arquivo(std::move(arquivo)) {}

    const QString& arquivo() const { return m_arquivo; }

    // An argument as the file shows it.
    static QString secreto(const QString& valor);

    struct Chamada
    {
        QDateTime quando;
        int sessao = 0;
        QString funcao;
        QStringList argumentos;  // already as the file shows them
        std::chrono::milliseconds duracao{0};
        bool retornou = false;
        QByteArray resposta;
        QString problema;  // why nothing was returned
    };
    // False when the file could not be written; the call itself stands.
    bool anota(const Chamada& chamada) const;

private:
    QString m_arquivo;
};
