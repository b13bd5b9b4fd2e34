#include "data/OdbcSession.h"

#include "data/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUuid>

namespace {

QString braced(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

[[noreturn]] void fail(const QSqlError& error)
{
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Falha na conexão com o SQL Server");
    throw DbError(text);
}

QVariant toVariant(const DbValue& value)
{
    switch (value.type()) {
    case DbType::Null: return {};
    case DbType::Integer: return QVariant::fromValue<qlonglong>(value.toInt());
    case DbType::Decimal: return value.toDecimal().toString();
    case DbType::Double: return value.toDouble();
    case DbType::Text: return value.toText();
    case DbType::Date: return value.toDate();
    case DbType::Time: return value.toTime();
    case DbType::Timestamp: return value.toDateTime();
    case DbType::Blob: return value.toBytes();
    }
    return {};
}

ColumnInfo describe(const QSqlField& field)
{
    ColumnInfo column;
    column.name = field.name();
    column.field = field.name();
    column.relation = field.tableName();
    column.nullable = field.requiredStatus() != QSqlField::Required;
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        column.type = DbType::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        column.type = field.precision() > 0 ? DbType::Decimal : DbType::Double;
        column.scale = std::max(0, field.precision());
        break;
    case QMetaType::QDate: column.type = DbType::Date; break;
    case QMetaType::QTime: column.type = DbType::Time; break;
    case QMetaType::QDateTime: column.type = DbType::Timestamp; break;
    case QMetaType::QByteArray: column.type = DbType::Blob; break;
    default:
        column.type = DbType::Text;
        column.width = std::max(0, field.length());
        break;
    }
    return column;
}

DbValue fromVariant(const QVariant& value, const ColumnInfo& column)
{
    if (value.isNull())
        return {};
    switch (column.type) {
    case DbType::Integer: return value.toLongLong();
    case DbType::Decimal: {
        // High precision mode hands numbers over as text: parsed exactly.
        if (auto d = Decimal::parse(value.toString()))
            return *d;
        return value.toDouble();
    }
    case DbType::Double: return value.toDouble();
    case DbType::Date: return value.toDate();
    case DbType::Time: return value.toTime();
    case DbType::Timestamp: return value.toDateTime();
    case DbType::Blob: return value.toByteArray();
    default: return value.toString();
    }
}

} // namespace

OdbcSession::OdbcSession() : m_connectionName(QStringLiteral("odbc-") + QUuid::createUuid().toString()) {}

OdbcSession::~OdbcSession()
{
    detach();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString OdbcSession::connectionString(const ConnectionParams& params)
{
    QString host = params.value(param::HostName).trimmed();
    QString port;
    const qsizetype separator = host.lastIndexOf(QRegularExpression(QStringLiteral("[,:]")));
    if (separator > 0) {
        port = host.mid(separator + 1);
        host = host.left(separator);
    }
    QString driver = params.value(QStringLiteral("OdbcDriver"));
    if (driver.isEmpty())
        driver = QStringLiteral("FreeTDS");
    QStringList parts{
        QStringLiteral("DRIVER=") + braced(driver),
        QStringLiteral("SERVER=") + braced(host),
        QStringLiteral("UID=") + braced(params.value(param::UserName)),
        QStringLiteral("PWD=") + braced(params.value(param::Password)),
        QStringLiteral("ClientCharset={UTF-8}"),
    };
    if (!port.isEmpty())
        parts << QStringLiteral("PORT=") + braced(port);
    const QString database = params.value(param::Database);
    if (!database.isEmpty())
        parts << QStringLiteral("DATABASE=") + braced(database);
    return parts.join(QLatin1Char(';'));
}

void OdbcSession::attach(const ConnectionParams& params)
{
    if (m_attached)
        return;
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    if (!db.isValid())
        throw DbError(QStringLiteral("O driver ODBC do Qt não está instalado"));
    db.setDatabaseName(connectionString(params));
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15;SQL_ATTR_CONNECTION_TIMEOUT=15"));
    if (!db.open())
        fail(db.lastError());
    m_attached = true;
}

void OdbcSession::detach() noexcept
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (m_inTransaction)
        db.rollback();
    db.close();
    m_inTransaction = false;
    m_attached = false;
}

void OdbcSession::startTransaction()
{
    if (!m_attached)
        throw DbError(QStringLiteral("Conexão com o banco de dados fechada"));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        fail(db.lastError());
    m_inTransaction = true;
}

void OdbcSession::commit()
{
    if (!m_inTransaction)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.commit())
        fail(db.lastError());
    m_inTransaction = false;
}

void OdbcSession::rollback()
{
    if (!m_inTransaction)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_inTransaction = false;
    if (!db.rollback())
        fail(db.lastError());
}

DbResult OdbcSession::execute(const QString& sql, const std::vector<DbValue>& params)
{
    if (!m_attached)
        throw DbError(QStringLiteral("Conexão com o banco de dados fechada"));
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const DbValue& value : params)
        query.addBindValue(toVariant(value));
    if (!query.exec())
        fail(query.lastError());

    DbResult result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns.push_back(describe(record.field(i)));
    while (query.next()) {
        DbRow row;
        row.reserve(result.columns.size());
        for (int i = 0; i < record.count(); ++i)
            row.push_back(fromVariant(query.value(i), result.columns[size_t(i)]));
        result.rows.push_back(std::move(row));
    }
    result.rowsAffected = query.numRowsAffected();
    return result;
}

std::unique_ptr<DbSession> createOdbcSession()
{
    return std::make_unique<OdbcSession>();
}
