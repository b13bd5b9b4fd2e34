#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <variant>
#include <vector>

// Calls the SAT maker's library through the helper program chamador-sat, one
// call at a time, each with a time limit. A call past its limit ends the
// helper; a crash inside the library ends only the helper too. Either is a
// Portuguese sentence naming the function, and the next call starts the
// helper again.
class ChamadorSat
{
public:
    // An argument after the session number: a number, or a text sent as UTF-8.
    using Argumento = std::variant<int, QString>;

    struct Resultado
    {
        // The library returned from the call; its reply may still be empty,
        // which is how a device that did not answer in time replies.
        bool retornou = false;
        QByteArray resposta;
        // Why the call gave no reply, in Portuguese; empty when it returned.
        QString problema;
    };

    // `convencao` is "cdecl" or "stdcall" for a 32-bit Windows library, empty
    // elsewhere.
    ChamadorSat(QString programa, QString biblioteca, std::chrono::milliseconds limite, QString convencao = {});
    ~ChamadorSat();
    ChamadorSat(const ChamadorSat&) = delete;
    ChamadorSat& operator=(const ChamadorSat&) = delete;

    // Starts the helper, which loads the library: empty when it loaded,
    // otherwise why not. Done by the first call when not asked before.
    QString abre();
    const QString& biblioteca() const { return m_biblioteca; }
    // The interface's functions the loaded library lacks, by name.
    const QStringList& ausentes() const { return m_ausentes; }

    Resultado chama(const QString& funcao, int sessao, const std::vector<Argumento>& argumentos = {});

private:
    // The helper's next line within the deadline; false when none came.
    bool linha(const QDeadlineTimer& prazo, QByteArray& lida);
    Resultado semResposta(const QString& funcao, const QDeadlineTimer& prazo);
    void encerra();

    QString m_programa;
    QString m_biblioteca;
    std::chrono::milliseconds m_limite;
    QString m_convencao;
    std::unique_ptr<QProcess> m_processo;
    QStringList m_ausentes;
};
