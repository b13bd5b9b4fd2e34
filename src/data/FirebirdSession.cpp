#include "data/FirebirdSession.h"

#include "data/DbError.h"
#include "data/FirebirdClient.h"
#include "data/Win1252.h"

#include <QFile>

#include <firebird/Interface.h>

#include <cstring>

using namespace Firebird;

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kCharsetWin1252 = 53;
constexpr unsigned kBlobSubTypeText = 1;
// Firebird counts days from 17 Nov 1858 (modified Julian day zero).
constexpr qint64 kJulianDayOfFirebirdEpoch = 2400001;
constexpr unsigned kBlobSegment = 32 * 1024;

// Owns one reference of an object interface.
template <typename T>
class Ref
{
public:
    explicit Ref(T* p = nullptr) : m_p(p) {}
    ~Ref()
    {
        if (m_p)
            m_p->release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    void reset(T* p)
    {
        if (m_p)
            m_p->release();
        m_p = p;
    }

private:
    T* m_p;
};

// Owns a status object; the wrapper throws FbException on any error.
class Status
{
public:
    explicit Status(IMaster* master) : m_raw(master->getStatus()), wrapper(m_raw) {}
    ~Status() { m_raw->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    ThrowStatusWrapper* operator&() { return &wrapper; }

private:
    IStatus* m_raw;

public:
    ThrowStatusWrapper wrapper;
};

// The one place where Firebird's exceptions become ours.
template <typename F>
auto translated(IMaster* master, F&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const FbException& e) {
        char text[2048];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        const intptr_t* errors = e.getStatus()->getErrors();
        const long code = (errors && errors[0] == isc_arg_gds) ? long(errors[1]) : 0;
        throw DbError(win1252::decode(QByteArray(text)).trimmed(), code);
    }
}

QString decodeText(const char* data, qsizetype size, unsigned charset)
{
    switch (charset & 0xFF) {
    case kCharsetUtf8:
    case kCharsetUnicodeFss:
        return QString::fromUtf8(data, size);
    default:
        return win1252::decode(data, size);
    }
}

int bytesPerChar(unsigned charset)
{
    switch (charset & 0xFF) {
    case kCharsetUtf8: return 4;
    case kCharsetUnicodeFss: return 3;
    default: return 1;
    }
}

ISC_DATE toIscDate(QDate date)
{
    return ISC_DATE(date.toJulianDay() - kJulianDayOfFirebirdEpoch);
}

ISC_TIME toIscTime(QTime time)
{
    return ISC_TIME(time.msecsSinceStartOfDay()) * 10;
}

QDate fromIscDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + kJulianDayOfFirebirdEpoch);
}

QTime fromIscTime(ISC_TIME time)
{
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}

template <typename T>
T readAt(const unsigned char* buffer, unsigned offset)
{
    T value;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

template <typename T>
void writeAt(unsigned char* buffer, unsigned offset, T value)
{
    std::memcpy(buffer + offset, &value, sizeof value);
}

DbValue exactNumber(std::int64_t raw, int scale)
{
    if (scale < 0)
        return Decimal{raw, -scale};
    return raw;
}

class StatementRunner
{
public:
    StatementRunner(IMaster* master, IAttachment* attachment, ITransaction* transaction)
        : m_attachment(attachment), m_transaction(transaction), m_status(master)
    {
    }

    DbResult run(IStatement* statement, const std::vector<DbValue>& params)
    {
        Ref<IMessageMetadata> declaredInput(statement->getInputMetadata(&m_status));
        const unsigned inputCount = declaredInput->getCount(&m_status);
        if (inputCount != params.size()) {
            throw DbError(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2")
                              .arg(inputCount)
                              .arg(params.size()));
        }
        Ref<IMessageMetadata> input(describeInput(declaredInput.get(), params));
        std::vector<unsigned char> inputBuffer(input->getMessageLength(&m_status));
        fillInput(input.get(), params, inputBuffer.data());

        Ref<IMessageMetadata> output(statement->getOutputMetadata(&m_status));
        DbResult result;
        result.columns = describeOutput(output.get());
        std::vector<unsigned char> outputBuffer(output->getMessageLength(&m_status));

        if (statement->getFlags(&m_status) & IStatement::FLAG_HAS_CURSOR) {
            Ref<IResultSet> cursor(statement->openCursor(&m_status, m_transaction, input.get(), inputBuffer.data(),
                                                         output.get(), 0));
            while (cursor->fetchNext(&m_status, outputBuffer.data()) == IStatus::RESULT_OK)
                result.rows.push_back(readRow(output.get(), result.columns, outputBuffer.data()));
            cursor->close(&m_status);
            cursor.reset(nullptr);
        } else {
            const bool hasOutput = !result.columns.empty();
            statement->execute(&m_status, m_transaction, input.get(), inputBuffer.data(),
                               hasOutput ? output.get() : nullptr, hasOutput ? outputBuffer.data() : nullptr);
            if (hasOutput)
                result.rows.push_back(readRow(output.get(), result.columns, outputBuffer.data()));
        }
        result.rowsAffected = std::int64_t(statement->getAffectedRecords(&m_status));
        return result;
    }

private:
    // The engine converts from the types we describe to the declared ones, so
    // each value travels in its own exact type (a decimal as a scaled integer).
    IMessageMetadata* describeInput(IMessageMetadata* declared, const std::vector<DbValue>& params)
    {
        Ref<IMetadataBuilder> builder(declared->getBuilder(&m_status));
        for (unsigned i = 0; i < params.size(); ++i) {
            const DbValue& value = params[i];
            const unsigned declaredType = declared->getType(&m_status, i) & ~1u;
            switch (value.type()) {
            case DbType::Null:
                if (declaredType == SQL_NULL) {
                    builder->setType(&m_status, i, SQL_VARYING);
                    builder->setLength(&m_status, i, 1);
                }
                break;
            case DbType::Integer:
                builder->setType(&m_status, i, SQL_INT64);
                builder->setLength(&m_status, i, sizeof(ISC_INT64));
                builder->setScale(&m_status, i, 0);
                break;
            case DbType::Decimal:
                builder->setType(&m_status, i, SQL_INT64);
                builder->setLength(&m_status, i, sizeof(ISC_INT64));
                builder->setScale(&m_status, i, -value.toDecimal().scale);
                break;
            case DbType::Double:
                builder->setType(&m_status, i, SQL_DOUBLE);
                builder->setLength(&m_status, i, sizeof(double));
                builder->setScale(&m_status, i, 0);
                break;
            case DbType::Text:
                if (declaredType == SQL_BLOB) {
                    builder->setType(&m_status, i, SQL_BLOB);
                    builder->setLength(&m_status, i, sizeof(ISC_QUAD));
                } else {
                    builder->setType(&m_status, i, SQL_VARYING);
                    builder->setLength(&m_status, i, unsigned(std::max<qsizetype>(1, win1252::encode(value.toText()).size())));
                    builder->setCharSet(&m_status, i, kCharsetWin1252);
                    builder->setScale(&m_status, i, 0);
                }
                break;
            case DbType::Date:
                builder->setType(&m_status, i, SQL_TYPE_DATE);
                builder->setLength(&m_status, i, sizeof(ISC_DATE));
                break;
            case DbType::Time:
                builder->setType(&m_status, i, SQL_TYPE_TIME);
                builder->setLength(&m_status, i, sizeof(ISC_TIME));
                break;
            case DbType::Timestamp:
                builder->setType(&m_status, i, SQL_TIMESTAMP);
                builder->setLength(&m_status, i, sizeof(ISC_TIMESTAMP));
                break;
            case DbType::Blob:
                builder->setType(&m_status, i, SQL_BLOB);
                builder->setLength(&m_status, i, sizeof(ISC_QUAD));
                builder->setSubType(&m_status, i, 0);
                break;
            }
        }
        return builder->getMetadata(&m_status);
    }

    void fillInput(IMessageMetadata* meta, const std::vector<DbValue>& params, unsigned char* buffer)
    {
        for (unsigned i = 0; i < params.size(); ++i) {
            const DbValue& value = params[i];
            const unsigned offset = meta->getOffset(&m_status, i);
            writeAt<short>(buffer, meta->getNullOffset(&m_status, i), value.isNull() ? -1 : 0);
            switch (value.type()) {
            case DbType::Null:
                break;
            case DbType::Integer:
                writeAt<ISC_INT64>(buffer, offset, value.toInt());
                break;
            case DbType::Decimal:
                writeAt<ISC_INT64>(buffer, offset, value.toDecimal().units);
                break;
            case DbType::Double:
                writeAt<double>(buffer, offset, value.toDouble());
                break;
            case DbType::Text:
                if ((meta->getType(&m_status, i) & ~1u) == SQL_BLOB) {
                    writeAt<ISC_QUAD>(buffer, offset, createBlob(win1252::encode(value.toText())));
                } else {
                    const QByteArray bytes = win1252::encode(value.toText());
                    writeAt<ISC_USHORT>(buffer, offset, ISC_USHORT(bytes.size()));
                    std::memcpy(buffer + offset + sizeof(ISC_USHORT), bytes.constData(), size_t(bytes.size()));
                }
                break;
            case DbType::Date:
                writeAt<ISC_DATE>(buffer, offset, toIscDate(value.toDate()));
                break;
            case DbType::Time:
                writeAt<ISC_TIME>(buffer, offset, toIscTime(value.toTime()));
                break;
            case DbType::Timestamp: {
                const QDateTime when = value.toDateTime();
                writeAt<ISC_TIMESTAMP>(buffer, offset, ISC_TIMESTAMP{toIscDate(when.date()), toIscTime(when.time())});
                break;
            }
            case DbType::Blob:
                writeAt<ISC_QUAD>(buffer, offset, createBlob(value.toBytes()));
                break;
            }
        }
    }

    ISC_QUAD createBlob(const QByteArray& bytes)
    {
        ISC_QUAD id{};
        Ref<IBlob> blob(m_attachment->createBlob(&m_status, m_transaction, &id, 0, nullptr));
        for (qsizetype at = 0; at < bytes.size(); at += kBlobSegment) {
            const auto length = unsigned(std::min<qsizetype>(kBlobSegment, bytes.size() - at));
            blob->putSegment(&m_status, length, bytes.constData() + at);
        }
        blob->close(&m_status);
        blob.reset(nullptr);
        return id;
    }

    QByteArray readBlob(ISC_QUAD id)
    {
        QByteArray bytes;
        Ref<IBlob> blob(m_attachment->openBlob(&m_status, m_transaction, &id, 0, nullptr));
        char chunk[kBlobSegment];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&m_status, sizeof chunk, chunk, &got);
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                bytes.append(chunk, got);
            else
                break;
        }
        blob->close(&m_status);
        blob.reset(nullptr);
        return bytes;
    }

    std::vector<ColumnInfo> describeOutput(IMessageMetadata* meta)
    {
        std::vector<ColumnInfo> columns;
        const unsigned count = meta->getCount(&m_status);
        columns.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            ColumnInfo column;
            column.field = win1252::decode(QByteArray(meta->getField(&m_status, i)));
            column.name = win1252::decode(QByteArray(meta->getAlias(&m_status, i)));
            if (column.name.isEmpty())
                column.name = column.field;
            column.relation = win1252::decode(QByteArray(meta->getRelation(&m_status, i)));
            column.nullable = meta->isNullable(&m_status, i);
            const unsigned type = meta->getType(&m_status, i) & ~1u;
            const int scale = meta->getScale(&m_status, i);
            switch (type) {
            case SQL_TEXT:
            case SQL_VARYING: {
                const unsigned charset = meta->getCharSet(&m_status, i);
                column.type = (charset & 0xFF) == kCharsetOctets ? DbType::Blob : DbType::Text;
                column.fixedLength = type == SQL_TEXT;
                column.width = int(meta->getLength(&m_status, i)) / bytesPerChar(charset);
                break;
            }
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                column.type = scale < 0 ? DbType::Decimal : DbType::Integer;
                column.scale = -scale;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                column.type = DbType::Double;
                break;
            case SQL_TYPE_DATE: column.type = DbType::Date; break;
            case SQL_TYPE_TIME: column.type = DbType::Time; break;
            case SQL_TIMESTAMP: column.type = DbType::Timestamp; break;
            case SQL_BLOB:
                column.textBlob = meta->getSubType(&m_status, i) == int(kBlobSubTypeText);
                column.type = column.textBlob ? DbType::Text : DbType::Blob;
                break;
            case SQL_BOOLEAN: column.type = DbType::Integer; break;
            default: column.type = DbType::Null; break;
            }
            columns.push_back(column);
        }
        return columns;
    }

    DbRow readRow(IMessageMetadata* meta, const std::vector<ColumnInfo>& columns, const unsigned char* buffer)
    {
        DbRow row;
        row.reserve(columns.size());
        for (unsigned i = 0; i < columns.size(); ++i) {
            if (readAt<short>(buffer, meta->getNullOffset(&m_status, i)) != 0) {
                row.emplace_back();
                continue;
            }
            const unsigned offset = meta->getOffset(&m_status, i);
            const unsigned type = meta->getType(&m_status, i) & ~1u;
            const unsigned charset = meta->getCharSet(&m_status, i);
            const int scale = meta->getScale(&m_status, i);
            const auto* data = reinterpret_cast<const char*>(buffer + offset);
            switch (type) {
            case SQL_TEXT: {
                const unsigned length = meta->getLength(&m_status, i);
                if ((charset & 0xFF) == kCharsetOctets)
                    row.emplace_back(QByteArray(data, length));
                else
                    row.emplace_back(decodeText(data, length, charset));
                break;
            }
            case SQL_VARYING: {
                const auto length = readAt<ISC_USHORT>(buffer, offset);
                if ((charset & 0xFF) == kCharsetOctets)
                    row.emplace_back(QByteArray(data + sizeof(ISC_USHORT), length));
                else
                    row.emplace_back(decodeText(data + sizeof(ISC_USHORT), length, charset));
                break;
            }
            case SQL_SHORT: row.push_back(exactNumber(readAt<ISC_SHORT>(buffer, offset), scale)); break;
            case SQL_LONG: row.push_back(exactNumber(readAt<ISC_LONG>(buffer, offset), scale)); break;
            case SQL_INT64: row.push_back(exactNumber(readAt<ISC_INT64>(buffer, offset), scale)); break;
            case SQL_FLOAT: row.emplace_back(double(readAt<float>(buffer, offset))); break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT: row.emplace_back(readAt<double>(buffer, offset)); break;
            case SQL_TYPE_DATE: row.emplace_back(fromIscDate(readAt<ISC_DATE>(buffer, offset))); break;
            case SQL_TYPE_TIME: row.emplace_back(fromIscTime(readAt<ISC_TIME>(buffer, offset))); break;
            case SQL_TIMESTAMP: {
                const auto stamp = readAt<ISC_TIMESTAMP>(buffer, offset);
                row.emplace_back(QDateTime(fromIscDate(stamp.timestamp_date), fromIscTime(stamp.timestamp_time)));
                break;
            }
            case SQL_BLOB: {
                const QByteArray bytes = readBlob(readAt<ISC_QUAD>(buffer, offset));
                if (columns[i].textBlob)
                    row.emplace_back(decodeText(bytes.constData(), bytes.size(), charset));
                else
                    row.emplace_back(bytes);
                break;
            }
            case SQL_BOOLEAN: row.emplace_back(int(readAt<FB_BOOLEAN>(buffer, offset) ? 1 : 0)); break;
            default: row.emplace_back(); break;
            }
        }
        return row;
    }

    IAttachment* m_attachment;
    ITransaction* m_transaction;
    Status m_status;
};

// Prepared statements are kept per attachment so that a statement repeated in
// one transaction (the rows of an apply) is parsed once.
constexpr int kPreparedCacheSize = 64;

} // namespace

FirebirdSession::~FirebirdSession()
{
    detach();
}

void FirebirdSession::attach(const ConnectionParams& params)
{
    if (m_attachment)
        return;
    IMaster* master = firebird_client::master(params.value(param::VendorLib));
    translated(master, [&] {
        Status status(master);
        Ref<IProvider> provider(master->getDispatcher());
        IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        struct Disposer {
            IXpbBuilder* b;
            ~Disposer() { b->dispose(); }
        } disposeDpb{dpb};

        const QString user = params.value(param::UserName);
        if (!user.isEmpty())
            dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
        const QString password = params.value(param::Password);
        if (!password.isEmpty())
            dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
        const QString charset = params.value(param::ServerCharSet).trimmed();
        if (!charset.isEmpty())
            dpb->insertString(&status, isc_dpb_lc_ctype, charset.toLatin1().constData());
        bool dialectOk = false;
        const unsigned dialect = params.value(param::SqlDialect).toUInt(&dialectOk);
        m_dialect = dialectOk && dialect > 0 ? dialect : 3;
        dpb->insertInt(&status, isc_dpb_sql_dialect, int(m_dialect));

        const QByteArray database = QFile::encodeName(params.value(param::Database));
        m_attachment = provider->attachDatabase(&status, database.constData(), dpb->getBufferLength(&status),
                                                dpb->getBuffer(&status));
    });
    m_master = master;
}

void FirebirdSession::releasePrepared() noexcept
{
    for (IStatement* statement : std::as_const(m_prepared))
        statement->release();
    m_prepared.clear();
}

void FirebirdSession::detach() noexcept
{
    if (!m_attachment)
        return;
    releasePrepared();
    Status status(m_master);
    try {
        if (m_transaction)
            m_transaction->rollback(&status);
    } catch (const FbException&) {
        // A broken link: the server rolls the work back for us.
    }
    if (m_transaction) {
        m_transaction->release();
        m_transaction = nullptr;
    }
    try {
        m_attachment->detach(&status);
        m_attachment = nullptr;
    } catch (const FbException&) {
        m_attachment->release();
        m_attachment = nullptr;
    }
}

void FirebirdSession::startTransaction()
{
    if (!m_attachment)
        throw DbError(QStringLiteral("Conexão com o banco de dados fechada"));
    if (m_transaction)
        throw DbError(QStringLiteral("Já existe uma transação em andamento"));
    translated(m_master, [&] {
        Status status(m_master);
        IXpbBuilder* tpb = m_master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
        struct Disposer {
            IXpbBuilder* b;
            ~Disposer() { b->dispose(); }
        } disposeTpb{tpb};
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        tpb->insertTag(&status, isc_tpb_wait);
        tpb->insertTag(&status, isc_tpb_write);
        m_transaction = m_attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
    });
}

void FirebirdSession::commit()
{
    if (!m_transaction)
        return;
    translated(m_master, [&] {
        Status status(m_master);
        m_transaction->commit(&status);
        m_transaction = nullptr;
    });
}

void FirebirdSession::rollback()
{
    if (!m_transaction)
        return;
    translated(m_master, [&] {
        Status status(m_master);
        m_transaction->rollback(&status);
        m_transaction = nullptr;
    });
}

DbResult FirebirdSession::execute(const QString& sql, const std::vector<DbValue>& params)
{
    if (!m_transaction)
        throw DbError(QStringLiteral("Comando executado fora de uma transação"));
    return translated(m_master, [&] {
        IStatement* statement = m_prepared.value(sql);
        if (!statement) {
            Status status(m_master);
            const QByteArray text = win1252::encode(sql);
            statement = m_attachment->prepare(&status, m_transaction, text.size(), text.constData(), m_dialect,
                                              IStatement::PREPARE_PREFETCH_METADATA);
            if (m_prepared.size() >= kPreparedCacheSize)
                releasePrepared();
            m_prepared.insert(sql, statement);
        }
        StatementRunner runner(m_master, m_attachment, m_transaction);
        return runner.run(statement, params);
    });
}

std::unique_ptr<DbSession> createFirebirdSession()
{
    return std::make_unique<FirebirdSession>();
}
