#include "app/ChamadorSat.h"

#include "app/MotivoCarregamento.h"
#include "data/ChildProcessStart.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>


#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Runs in the helper between fork and exec, and closes every descriptor but
// the standard three at once. The database engine holds an exclusive lock
// that belongs to its open database file, which the helper shares once
// forked, close-on-exec or not: had the engine reopened the database before
// the helper's exec, it would find the file locked by an "incompatible
// instance". Qt's pipe that reports a failed exec goes too, so the program is
// checked before it is started. Only system calls and next to no stack here:
// Qt starts the child sharing the parent's memory, as vfork does.
void fechaDescritoresHerdados()
{
    if (::close_range(3, ~0U, 0) == 0)
        return;
    // Kernels before 5.9: one by one, up to the process's limit.
    rlimit limite{};
    const rlim_t ate = ::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY
                           ? limite.rlim_cur
                           : 65536;
    for (rlim_t fd = 3; fd < ate; ++fd)
        ::close(int(fd));
}
#endif

QByteArray campo(const ChamadorSat::Argumento& argumento)
{
    if (const int* numero = std::get_if<int>(&argumento))
        return QByteArray::number(*numero);
    return std::get<QString>(argumento).toUtf8().toHex();
}

QString segundos(std::chrono::milliseconds limite)
{
    const double s = double(limite.count()) / 1000;
    return s == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(s));
}

} // namespace

ChamadorSat::ChamadorSat(QString programa, QString biblioteca, std::chrono::milliseconds limite, QString convencao)
    : m_programa(std::move(programa)),
      m_biblioteca(std::move(biblioteca)),
      m_limite(limite),
      m_convencao(std::move(convencao))
{
}

ChamadorSat::~ChamadorSat()
{
    encerra();
}

void ChamadorSat::encerra()
{
    if (!m_processo)
        return;
    m_processo->closeWriteChannel();
    if (!m_processo->waitForFinished(1000)) {
        m_processo->kill();
        m_processo->waitForFinished(-1);
    }
    m_processo.reset();
}

bool ChamadorSat::linha(const QDeadlineTimer& prazo, QByteArray& lida)
{
    while (!m_processo->canReadLine()) {
        if (m_processo->state() == QProcess::NotRunning || prazo.hasExpired())
            return false;
        m_processo->waitForReadyRead(int(std::max<qint64>(prazo.remainingTime(), 1)));
    }
    lida = m_processo->readLine();
    lida.chop(1);
    return true;
}

QString ChamadorSat::abre()
{
    if (m_processo)
        return {};
    // A failed exec can no longer be reported by the child (see above).
    if (const QFileInfo programa(m_programa); !programa.isFile() || !programa.isExecutable())
        return QStringLiteral("O programa auxiliar %1, que conversa com o equipamento, não pôde ser iniciado: %2")
            .arg(QDir::toNativeSeparators(m_programa),
                 programa.exists() ? QStringLiteral("o arquivo não é um programa executável")
                                   : QStringLiteral("o arquivo não existe"));
    m_processo = std::make_unique<QProcess>();
    m_processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_UNIX
    m_processo->setChildProcessModifier(fechaDescritoresHerdados);
#endif
    QStringList argumentos{m_biblioteca};
    if (!m_convencao.isEmpty())
        argumentos << m_convencao;
    {
        // Forked and running its program before any database is opened again.
        const auto iniciando = child_process_start::startingChild();
        m_processo->start(m_programa, argumentos);
    }
    const QDeadlineTimer prazo(m_limite);
    if (!m_processo->waitForStarted(int(m_limite.count()))) {
        const QString erro = m_processo->errorString();
        m_processo.reset();
        return QStringLiteral("O programa auxiliar %1, que conversa com o equipamento, não pôde ser iniciado: %2")
            .arg(QDir::toNativeSeparators(m_programa), erro);
    }
    QByteArray inicio;
    if (!linha(prazo, inicio)) {
        encerra();
        return QStringLiteral("A biblioteca %1 não terminou de carregar em %2.")
            .arg(QDir::toNativeSeparators(m_biblioteca), segundos(m_limite));
    }
    const QList<QByteArray> partes = inicio.split('\t');
    if (partes.value(0) != "PRONTO") {
        encerra();
        return motivo_carregamento::explica(m_biblioteca, QString::fromLocal8Bit(inicio.mid(5)));
    }
    m_ausentes.clear();
    for (qsizetype i = 1; i < partes.size(); ++i)
        m_ausentes << QString::fromLatin1(partes[i]);
    return {};
}

ChamadorSat::Resultado ChamadorSat::chama(const QString& funcao, int sessao, const std::vector<Argumento>& argumentos)
{
    if (const QString problema = abre(); !problema.isEmpty())
        return {false, {}, problema};
    QByteArray pedido = funcao.toLatin1() + '\t' + QByteArray::number(sessao);
    for (const Argumento& argumento : argumentos)
        pedido += '\t' + campo(argumento);
    m_processo->write(pedido + '\n');
    const QDeadlineTimer prazo(m_limite);
    QByteArray lida;
    if (!linha(prazo, lida))
        return semResposta(funcao, prazo);
    if (lida.startsWith("RECUSADO\t"))
        return {false, {}, QStringLiteral("A chamada de %1 foi recusada: %2").arg(funcao, QString::fromUtf8(lida.mid(9)))};
    // The call has begun: what follows is the library's reply or nothing.
    if (!linha(prazo, lida))
        return semResposta(funcao, prazo);
    return {true, QByteArray::fromHex(lida.mid(9)), {}};
}

// Past the limit the helper is ended: a call cannot be taken back, and a
// library that does not return is of no use to the next one.
ChamadorSat::Resultado ChamadorSat::semResposta(const QString& funcao, const QDeadlineTimer& prazo)
{
    const bool esgotou = prazo.hasExpired() && m_processo->state() != QProcess::NotRunning;
    if (esgotou)
        m_processo->kill();
    m_processo->waitForFinished(-1);
    const bool falhou = m_processo->exitStatus() == QProcess::CrashExit;
    const int codigo = m_processo->exitCode();
    m_processo.reset();
    if (esgotou)
        return {false, {},
                QStringLiteral("A biblioteca do equipamento não respondeu a %1 em %2; o programa auxiliar que a "
                               "chamava foi encerrado.")
                    .arg(funcao, segundos(m_limite))};
    return {false, {},
            QStringLiteral("A biblioteca do equipamento falhou durante %1 e encerrou o programa auxiliar que a "
                           "chamava (%2). O assistente continua funcionando; confira a versão da biblioteca com o "
                           "fabricante.")
                .arg(funcao, falhou ? QStringLiteral("falha grave") : QStringLiteral("código de saída %1").arg(codigo))};
}
