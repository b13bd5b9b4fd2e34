/*
 * Runs one prepared Firebird statement by copying values into and out of raw message buffers whose
 * layout the engine describes. The constructor reads the declared parameters and the output layout
 * once; run() then encodes the texts, describes the input message if its types changed, fills it,
 * and opens a cursor or executes, decoding rows for the receiver. describeInput() has to come
 * before fillInput(), which writes through the slots and the buffer the former sets up. run()
 * keeps the attachment and transaction in members because createBlob() and readBlob() need them in
 * the middle of a row.
 */
#include "data/FirebirdStatement.h"

#include "data/DbSession.h"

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
// A blob segment's length must fit 16 bits, so longer contents are written and read in pieces of
// this size.
constexpr unsigned kBlobSegment = 32 * 1024;
// The longest VARCHAR a message can carry.
constexpr unsigned kMaxVaryingBytes = 32765;

// Character sets other than the two Unicode ones, including columns declared with none, are read
// as Windows-1252.
QString decodeText(const char* data, qsizetype size, unsigned charset)
{
    // The low byte is the character set and the bits above it the collation, so a column with its
    // own collation still matches.
    switch (charset & 0xFF) {
    case kCharsetUtf8:
    case kCharsetUnicodeFss:
        return QString::fromUtf8(data, size);
    default:
        return win1252::decode(data, size);
    }
}

// The most bytes one character can take, used to turn a column's byte length into a width in
// characters.
int bytesPerChar(unsigned charset)
{
    switch (charset & 0xFF) {
    case kCharsetUtf8: return 4;
    case kCharsetUnicodeFss: return 3;
    default: return 1;
    }
}

// Both calendars count whole days, so only the origin moves: 1 Jan 2000 is Julian day 2451545 and
// becomes 51544. Dates before the epoch come out negative.
ISC_DATE toIscDate(QDate date)
{
    return ISC_DATE(date.toJulianDay() - kJulianDayOfFirebirdEpoch);
}

QDate fromIscDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + kJulianDayOfFirebirdEpoch);
}

// Goes through memcpy because the buffer is plain bytes: a cast pointer would break the aliasing
// rules and could be misaligned for T.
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

// Firebird gives the power of ten as a negative scale, while Decimal counts decimal places: raw
// 12345 with scale -2 becomes Decimal{12345, 2}, that is 123.45. No floating point is involved, so
// nothing is lost.
DbValue exactNumber(std::int64_t raw, int scale)
{
    if (scale < 0)
        return Decimal{raw, -scale};
    return raw;
}

} // namespace

FirebirdStatement::FirebirdStatement(IMaster* master, IStatement* statement)
    : m_master(master), m_status(master), m_statement(statement)
{
    // A constructor that throws never reaches its destructor, so the metadata already fetched has
    // to be released here.
    try {
        m_hasCursor = m_statement->getFlags(&m_status) & IStatement::FLAG_HAS_CURSOR;
        m_declaredInput = m_statement->getInputMetadata(&m_status);
        const unsigned count = m_declaredInput->getCount(&m_status);
        for (unsigned i = 0; i < count; ++i) {
            // The lowest bit of a type code only says that the value may be null; it is cleared so
            // that the code compares equal to the SQL_ constants.
            m_declaredTypes.push_back(m_declaredInput->getType(&m_status, i) & ~1u);
            m_declaredLengths.push_back(m_declaredInput->getLength(&m_status, i));
        }
        describeOutput();
    } catch (...) {
        releaseMetadata();
        throw;  // the caller still owns the statement
    }
}

// Nulls each pointer after releasing it, so that a second call finds nothing to release.
void FirebirdStatement::releaseMetadata() noexcept
{
    for (IMessageMetadata** meta : {&m_input, &m_output, &m_declaredInput}) {
        if (*meta)
            (*meta)->release();
        *meta = nullptr;
    }
}

FirebirdStatement::~FirebirdStatement()
{
    releaseMetadata();
    m_statement->release();
}

std::int64_t FirebirdStatement::run(IAttachment* attachment, ITransaction* transaction,
                                    const std::vector<DbValue>& params, RowReceiver& receiver, Count count)
{
    m_attachment = attachment;
    m_transaction = transaction;
    // Checked before anything else because the loops below index the declared types and lengths by
    // parameter position.
    if (m_declaredTypes.size() != params.size()) {
        throw DbError(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2")
                          .arg(m_declaredTypes.size())
                          .arg(params.size()));
    }
    // Parallel to params, with an empty entry for each value that is not text. Each text is
    // encoded once here; describeInput() needs the byte sizes and fillInput() the bytes.
    std::vector<QByteArray> texts(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].type() != DbType::Text)
            continue;
        // A character the code page lacks would be stored as '?': a changed
        // value, and one that could match another ("AB?D"). Only a text whose
        // bytes hold a '?' is looked at again.
        const QString text = params[i].toText();
        texts[i] = win1252::encode(text);
        if (texts[i].contains('?')) {
            // A text that really contains a question mark gets here too, and passes because no
            // character is lacking.
            const QString lacking = win1252::firstUnencodable(text);
            if (!lacking.isEmpty())
                throw DbError(win1252::unencodableMessage(QStringLiteral("O %1º valor do comando").arg(i + 1), lacking));
        }
    }
    describeInput(params, texts);
    fillInput(params, texts);

    // Announced before the first fetch, so the receiver learns the columns even when no row
    // follows.
    receiver.columns(m_columns);
    // One row object and one output buffer serve the whole result; each fetch overwrites the
    // previous values.
    DbRow row(m_columns.size());
    if (m_hasCursor) {
        // The Ref owns the cursor while fetching, reading a blob or the receiver may throw; after
        // close() the ownership is given up by take(), or the cursor would be released twice.
        fb::Ref<IResultSet> cursor(m_statement->openCursor(&m_status, m_transaction, m_input, m_inputBuffer.data(),
                                                           m_output, 0));
        while (cursor->fetchNext(&m_status, m_outputBuffer.data()) == IStatus::RESULT_OK) {
            readRow(row);
            receiver.row(row);
        }
        cursor->close(&m_status);
        cursor.take();  // close() released it
        // A query changes no row; asking the engine would cost a round trip
        // to a server for the 0 it answers.
        return 0;
    } else {
        // A statement without a cursor can still return a single row, as EXECUTE PROCEDURE does.
        // With no output columns the engine is given neither metadata nor buffer.
        const bool hasOutput = !m_columns.empty();
        m_statement->execute(&m_status, m_transaction, m_input, m_inputBuffer.data(), hasOutput ? m_output : nullptr,
                             hasOutput ? m_outputBuffer.data() : nullptr);
        if (hasOutput) {
            readRow(row);
            receiver.row(row);
        }
    }
    return count == Count::Changes ? std::int64_t(m_statement->getAffectedRecords(&m_status)) : 0;
}

// The engine converts from the types we describe to the declared ones, so each
// value travels in its own exact type (a decimal as a scaled integer). The
// description is kept while the parameters' types stay the same.
void FirebirdStatement::describeInput(const std::vector<DbValue>& params, const std::vector<QByteArray>& texts)
{
    // One key per parameter: the type in the top byte, a decimal's scale in the next, a text's
    // length in the low 16 bits. Equal keys mean that the last description still fits.
    std::vector<std::uint32_t> signature(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const DbValue& value = params[i];
        // Null is a type of its own here, so a parameter that goes from a value to null, or back,
        // has the message described again.
        std::uint32_t key = std::uint32_t(value.type()) << 24;
        if (value.type() == DbType::Decimal)
            key |= std::uint32_t(value.toDecimal().scale) << 16;
        else if (value.type() == DbType::Text && m_declaredTypes[i] != SQL_BLOB)
            key |= std::max<std::uint32_t>(m_declaredLengths[i], std::uint32_t(texts[i].size())) & 0xFFFF;
        signature[i] = key;
    }
    // The test of m_input matters for a statement without parameters: its empty signature equals
    // the initial one before any description exists.
    if (m_input && signature == m_inputSignature)
        return;

    // The builder starts from the declared description, so whatever is not set below keeps its
    // declared value.
    fb::Ref<IMetadataBuilder> builder(m_declaredInput->getBuilder(&m_status));
    for (unsigned i = 0; i < params.size(); ++i) {
        const DbValue& value = params[i];
        const unsigned declaredType = m_declaredTypes[i];
        switch (value.type()) {
        case DbType::Null:
            // A parameter declared SQL_NULL, as in "? IS NULL", has no data type of its own, so it
            // gets the smallest VARCHAR; the null indicator carries the meaning. Other nulls keep
            // their declared type.
            if (declaredType == SQL_NULL) {
                builder->setType(&m_status, i, SQL_VARYING);
                builder->setLength(&m_status, i, 1);
            }
            break;
        case DbType::Integer:
            builder->setType(&m_status, i, SQL_INT64);
            builder->setLength(&m_status, i, sizeof(ISC_INT64));
            // The declared scale has to be cleared: against a NUMERIC(9,2) parameter, whose scale
            // is -2, the integer 5 would otherwise be taken as 0.05.
            builder->setScale(&m_status, i, 0);
            break;
        case DbType::Decimal:
            builder->setType(&m_status, i, SQL_INT64);
            builder->setLength(&m_status, i, sizeof(ISC_INT64));
            // The sign turns because Firebird's scale is an exponent: 123.45 travels as the
            // integer 12345 with scale -2.
            builder->setScale(&m_status, i, -value.toDecimal().scale);
            break;
        case DbType::Double:
            builder->setType(&m_status, i, SQL_DOUBLE);
            builder->setLength(&m_status, i, sizeof(double));
            builder->setScale(&m_status, i, 0);
            break;
        case DbType::Text:
            // The message carries only an 8-byte blob id; fillInput() creates the blob and stores
            // its id.
            if (declaredType == SQL_BLOB) {
                builder->setType(&m_status, i, SQL_BLOB);
                builder->setLength(&m_status, i, sizeof(ISC_QUAD));
            } else {
                builder->setType(&m_status, i, SQL_VARYING);
                builder->setLength(&m_status, i, std::clamp(signature[i] & 0xFFFF, 1u, kMaxVaryingBytes));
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
    // The members are untouched until the new metadata exists, so a failure while building leaves
    // the old description paired with its own signature.
    IMessageMetadata* input = builder->getMetadata(&m_status);
    if (m_input)
        m_input->release();
    m_input = input;
    m_inputSignature = std::move(signature);
    // Offsets depend on the types and lengths of the fields before them, so slots and buffer are
    // rebuilt with every new description.
    m_inputSlots.clear();
    for (unsigned i = 0; i < params.size(); ++i) {
        m_inputSlots.push_back({m_input->getOffset(&m_status, i), m_input->getNullOffset(&m_status, i),
                                m_input->getType(&m_status, i) & ~1u});
    }
    m_inputBuffer.assign(m_input->getMessageLength(&m_status), 0);
}

void FirebirdStatement::fillInput(const std::vector<DbValue>& params, const std::vector<QByteArray>& texts)
{
    unsigned char* buffer = m_inputBuffer.data();
    for (size_t i = 0; i < params.size(); ++i) {
        const DbValue& value = params[i];
        const InputSlot& slot = m_inputSlots[i];
        // The indicator is -1 for null and 0 for a value. The data bytes of a null are left as
        // they are, since the indicator alone decides.
        writeAt<short>(buffer, slot.nullOffset, value.isNull() ? -1 : 0);
        switch (value.type()) {
        case DbType::Null:
            break;
        case DbType::Integer:
            writeAt<ISC_INT64>(buffer, slot.offset, value.toInt());
            break;
        case DbType::Decimal:
            writeAt<ISC_INT64>(buffer, slot.offset, value.toDecimal().units);
            break;
        case DbType::Double:
            writeAt<double>(buffer, slot.offset, value.toDouble());
            break;
        case DbType::Text:
            if (slot.type == SQL_BLOB) {
                writeAt<ISC_QUAD>(buffer, slot.offset, createBlob(texts[i]));
            } else {
                const QByteArray& bytes = texts[i];
                writeAt<ISC_USHORT>(buffer, slot.offset, ISC_USHORT(bytes.size()));
                std::memcpy(buffer + slot.offset + sizeof(ISC_USHORT), bytes.constData(), size_t(bytes.size()));
            }
            break;
        case DbType::Date:
            writeAt<ISC_DATE>(buffer, slot.offset, toIscDate(value.toDate()));
            break;
        case DbType::Time:
            // Ticks are passed on unchanged in Firebird's unit of a ten-thousandth of a second:
            // noon is 432000000.
            writeAt<ISC_TIME>(buffer, slot.offset, ISC_TIME(value.toTimeOfDay().ticks));
            break;
        case DbType::Timestamp: {
            const Timestamp when = value.toTimestamp();
            writeAt<ISC_TIMESTAMP>(buffer, slot.offset, ISC_TIMESTAMP{toIscDate(when.date), ISC_TIME(when.time.ticks)});
            break;
        }
        case DbType::Blob:
            writeAt<ISC_QUAD>(buffer, slot.offset, createBlob(value.toBytes()));
            break;
        }
    }
}

// Writes the bytes as a new blob in the current transaction and returns the id that the engine
// stored in `id` on creation. 70000 bytes go as segments of 32768, 32768 and 4464; an empty array
// writes no segment and still yields a valid id.
ISC_QUAD FirebirdStatement::createBlob(const QByteArray& bytes)
{
    ISC_QUAD id{};
    fb::Ref<IBlob> blob(m_attachment->createBlob(&m_status, m_transaction, &id, 0, nullptr));
    for (qsizetype at = 0; at < bytes.size(); at += kBlobSegment) {
        const auto length = unsigned(std::min<qsizetype>(kBlobSegment, bytes.size() - at));
        blob->putSegment(&m_status, length, bytes.constData() + at);
    }
    blob->close(&m_status);
    blob.take();  // close() released it
    return id;
}

// Collects a whole blob in memory, one chunk at a time.
QByteArray FirebirdStatement::readBlob(ISC_QUAD id)
{
    QByteArray bytes;
    fb::Ref<IBlob> blob(m_attachment->openBlob(&m_status, m_transaction, &id, 0, nullptr));
    char chunk[kBlobSegment];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&m_status, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means that the segment was longer than the chunk and its rest comes with
        // the next call, so its bytes count like those of RESULT_OK.
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
            bytes.append(chunk, got);
        else
            break;
    }
    blob->close(&m_status);
    blob.take();
    return bytes;
}

// Fills m_columns, which the receiver sees, and m_layout, which readRow() uses; both are indexed
// by column position and must grow together.
void FirebirdStatement::describeOutput()
{
    m_output = m_statement->getOutputMetadata(&m_status);
    const unsigned count = m_output->getCount(&m_status);
    m_columns.reserve(count);
    m_layout.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo column;
        column.field = win1252::decode(QByteArray(m_output->getField(&m_status, i)));
        column.name = win1252::decode(QByteArray(m_output->getAlias(&m_status, i)));
        if (column.name.isEmpty())
            column.name = column.field;
        column.relation = win1252::decode(QByteArray(m_output->getRelation(&m_status, i)));
        column.nullable = m_output->isNullable(&m_status, i);
        const unsigned type = m_output->getType(&m_status, i) & ~1u;
        const int scale = m_output->getScale(&m_status, i);
        const unsigned charset = m_output->getCharSet(&m_status, i);
        switch (type) {
        case SQL_TEXT:
        case SQL_VARYING:
            // OCTETS marks raw bytes kept in a character column, which must not pass through a
            // text decoder.
            column.type = (charset & 0xFF) == kCharsetOctets ? DbType::Blob : DbType::Text;
            column.fixedLength = type == SQL_TEXT;
            // The engine reports bytes: a VARCHAR(10) in UTF-8 has length 40, and 40 / 4 gives the
            // width 10.
            column.width = int(m_output->getLength(&m_status, i)) / bytesPerChar(charset);
            break;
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
            column.textBlob = m_output->getSubType(&m_status, i) == int(kBlobSubTypeText);
            column.type = column.textBlob ? DbType::Text : DbType::Blob;
            break;
        case SQL_BOOLEAN: column.type = DbType::Integer; break;
        // readRow() falls back to null for the same types, so the announced type and the values
        // agree.
        default: column.type = DbType::Null; break;
        }
        // Filled by position, so the order must match the members of OutputColumn. It comes before
        // the move below, which leaves `column` unusable.
        m_layout.push_back({m_output->getOffset(&m_status, i), m_output->getNullOffset(&m_status, i), type, charset,
                            m_output->getLength(&m_status, i), scale, column.textBlob});
        m_columns.push_back(std::move(column));
    }
    m_outputBuffer.assign(m_output->getMessageLength(&m_status), 0);
}

void FirebirdStatement::readRow(DbRow& row)
{
    const unsigned char* buffer = m_outputBuffer.data();
    for (size_t i = 0; i < m_layout.size(); ++i) {
        const OutputColumn& c = m_layout[i];
        DbValue& value = row[i];
        // A null column's data bytes are not looked at; in particular, no blob is opened for it.
        if (readAt<short>(buffer, c.nullOffset) != 0) {
            value = DbValue();
            continue;
        }
        const auto* data = reinterpret_cast<const char*>(buffer + c.offset);
        switch (c.type) {
        case SQL_TEXT:
            // A fixed-length value carries no length of its own in the message, so all the
            // declared bytes are taken, padding included.
            if ((c.charset & 0xFF) == kCharsetOctets)
                value = QByteArray(data, c.length);
            else
                value = decodeText(data, c.length, c.charset);
            break;
        case SQL_VARYING: {
            // A varying value starts with a 16-bit byte count and its characters follow directly,
            // without a terminator.
            const auto length = readAt<ISC_USHORT>(buffer, c.offset);
            if ((c.charset & 0xFF) == kCharsetOctets)
                value = QByteArray(data + sizeof(ISC_USHORT), length);
            else
                value = decodeText(data + sizeof(ISC_USHORT), length, c.charset);
            break;
        }
        case SQL_SHORT: value = exactNumber(readAt<ISC_SHORT>(buffer, c.offset), c.scale); break;
        case SQL_LONG: value = exactNumber(readAt<ISC_LONG>(buffer, c.offset), c.scale); break;
        case SQL_INT64: value = exactNumber(readAt<ISC_INT64>(buffer, c.offset), c.scale); break;
        case SQL_FLOAT: value = double(readAt<float>(buffer, c.offset)); break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: value = readAt<double>(buffer, c.offset); break;
        case SQL_TYPE_DATE: value = fromIscDate(readAt<ISC_DATE>(buffer, c.offset)); break;
        case SQL_TYPE_TIME: value = TimeOfDay{readAt<ISC_TIME>(buffer, c.offset)}; break;
        case SQL_TIMESTAMP: {
            const auto stamp = readAt<ISC_TIMESTAMP>(buffer, c.offset);
            value = Timestamp{fromIscDate(stamp.timestamp_date), TimeOfDay{stamp.timestamp_time}};
            break;
        }
        case SQL_BLOB: {
            // The row holds only the blob's id, so its contents are fetched here, while the cursor
            // still stands on this row.
            const QByteArray bytes = readBlob(readAt<ISC_QUAD>(buffer, c.offset));
            if (c.textBlob)
                value = decodeText(bytes.constData(), bytes.size(), c.charset);
            else
                value = bytes;
            break;
        }
        case SQL_BOOLEAN: value = int(readAt<FB_BOOLEAN>(buffer, c.offset) ? 1 : 0); break;
        default: value = DbValue(); break;
        }
    }
}
