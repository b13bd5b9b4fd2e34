#include "ui/FileFailureText.h"

#include "ui/TechnicalDetail.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ui {
namespace {

enum class Cause { Other, NoPermission, ReadOnly, DiskFull, NotFound, InUse };

struct CauseCodes
{
    Cause cause;
    std::initializer_list<int> codes;
};

// Qt keeps only the system's text of a failure, not its code: the cause is
// the code whose text it is. Windows speaks in its own error codes.
#ifdef Q_OS_WIN
const CauseCodes kCauses[] = {
    {Cause::NoPermission, {ERROR_ACCESS_DENIED}},
    {Cause::ReadOnly, {ERROR_WRITE_PROTECT}},
    {Cause::DiskFull, {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL}},
    {Cause::NotFound, {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_DRIVE}},
    {Cause::InUse, {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION}},
};
#else
const CauseCodes kCauses[] = {
    {Cause::NoPermission, {EACCES, EPERM}},
    {Cause::ReadOnly, {EROFS}},
    {Cause::DiskFull, {ENOSPC, EDQUOT}},
    {Cause::NotFound, {ENOENT, ENOTDIR}},
    {Cause::InUse, {EBUSY, ETXTBSY}},
};
#endif

bool isTextOf(const QString& text, int code)
{
    if (text == qt_error_string(code))
        return true;
#ifndef Q_OS_WIN
    return text == QString::fromLocal8Bit(std::strerror(code)).trimmed();
#else
    return false;
#endif
}

Cause causeOf(const QFileDevice& file)
{
    const QString text = file.errorString().trimmed();
    for (const CauseCodes& entry : kCauses) {
        for (const int code : entry.codes) {
            if (isTextOf(text, code))
                return entry.cause;
        }
    }
    // Qt words a few refusals itself (an existing file it may not write) and
    // loses the cause of a short write: the file and its disk tell.
    const QFileInfo info(file.fileName());
    if (info.isFile() && !info.isWritable())
        return Cause::ReadOnly;
    const QStorageInfo disk(info.absolutePath());
    if (disk.isValid() && disk.isReady()) {
        if (disk.isReadOnly())
            return Cause::ReadOnly;
        if (disk.bytesAvailable() == 0)
            return Cause::DiskFull;
    }
    return Cause::Other;
}

// Qt words a few failures itself (a missing file, no permission, a full
// disk) and leaves them untranslated; its catalogue, when loaded, has them.
QString systemWords(const QFileDevice& file)
{
    return QCoreApplication::translate("QIODevice", file.errorString().toUtf8().constData());
}

} // namespace

QString fileFailureReason(const QFileDevice& file)
{
    switch (causeOf(file)) {
    case Cause::NoPermission: return QStringLiteral("sem permissão de acesso");
    case Cause::ReadOnly: return QStringLiteral("o arquivo ou o disco é somente leitura");
    case Cause::DiskFull: return QStringLiteral("o disco está cheio");
    case Cause::NotFound: return QStringLiteral("o arquivo ou a pasta não foi encontrado");
    case Cause::InUse: return QStringLiteral("o arquivo está em uso por outro programa");
    case Cause::Other: break;
    }
    switch (file.error()) {
    case QFileDevice::ReadError: return QStringLiteral("falha ao ler os dados");
    case QFileDevice::OpenError: return QStringLiteral("o arquivo não pôde ser aberto");
    case QFileDevice::ResizeError: return QStringLiteral("o tamanho do arquivo não pôde ser ajustado");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError: return QStringLiteral("o arquivo não pôde ser substituído");
    default: return QStringLiteral("falha ao gravar os dados");
    }
}

QString fileFailureText(const QString& action, const QString& path, const QFileDevice& file)
{
    return withTechnicalDetail(
        QStringLiteral("Não foi possível %1 o arquivo %2: %3").arg(action, path, fileFailureReason(file)),
        systemWords(file));
}

} // namespace ui
