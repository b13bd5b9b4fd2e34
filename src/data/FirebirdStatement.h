#pragma once

#include "data/DbValue.h"
#include "data/FirebirdInterfaces.h"

#include <QByteArray>

#include <memory>
#include <vector>

class RowReceiver;

// One prepared statement and what it needs to run again without asking the
// engine: where each output value sits in the fetched message, and the input
// message last described for the parameters' types. Repeating a statement (the
// rows of an apply, the rows of a large select) then costs only the values.
// Throws Firebird::FbException; the session translates it.
class FirebirdStatement
{
public:
    // Takes over the statement's reference once constructed.
    FirebirdStatement(Firebird::IMaster* master, Firebird::IStatement* statement);
    ~FirebirdStatement();
    FirebirdStatement(const FirebirdStatement&) = delete;
    FirebirdStatement& operator=(const FirebirdStatement&) = delete;

    // Whether run() asks the engine how many rows a change touched: a round
    // trip through a server, so skipped where nobody reads the count.
    enum class Count { Changes, Nothing };

    // Runs with positional parameters, handing each row to the receiver;
    // returns how many rows a change touched (0 for a query or when not
    // counted).
    std::int64_t run(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                     const std::vector<DbValue>& params, RowReceiver& receiver, Count count = Count::Changes);

private:
    struct OutputColumn
    {
        unsigned offset;
        unsigned nullOffset;
        unsigned type;
        unsigned charset;
        unsigned length;
        int scale;
        bool textBlob;
    };
    struct InputSlot
    {
        unsigned offset;
        unsigned nullOffset;
        unsigned type;
    };

    void describeOutput();
    void releaseMetadata() noexcept;
    void describeInput(const std::vector<DbValue>& params, const std::vector<QByteArray>& texts);
    void fillInput(const std::vector<DbValue>& params, const std::vector<QByteArray>& texts);
    void readRow(DbRow& row);
    ISC_QUAD createBlob(const QByteArray& bytes);
    QByteArray readBlob(ISC_QUAD id);

    Firebird::IMaster* m_master;
    fb::Status m_status;
    Firebird::IStatement* m_statement;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    bool m_hasCursor = false;

    Firebird::IMessageMetadata* m_declaredInput = nullptr;
    std::vector<unsigned> m_declaredTypes;
    std::vector<unsigned> m_declaredLengths;
    Firebird::IMessageMetadata* m_input = nullptr;
    std::vector<std::uint32_t> m_inputSignature;
    std::vector<InputSlot> m_inputSlots;
    std::vector<unsigned char> m_inputBuffer;

    Firebird::IMessageMetadata* m_output = nullptr;
    std::vector<ColumnInfo> m_columns;
    std::vector<OutputColumn> m_layout;
    std::vector<unsigned char> m_outputBuffer;
};
