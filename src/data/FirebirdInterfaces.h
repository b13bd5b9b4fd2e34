#pragma once

// Small RAII holders over Firebird's object interface, shared by the session
// and its statements. Only for src/data's Firebird code.

#include "data/DbError.h"
#include "data/FirebirdErrorKind.h"
#include "data/FirebirdStatusVector.h"
#include "data/Win1252.h"

#include <firebird/Interface.h>

#include <QByteArray>

namespace fb {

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
    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->release();
        m_p = p;
    }
    T* take()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T* m_p;
};

// Owns a status object; the wrapper throws FbException on any error.
class Status
{
public:
    explicit Status(Firebird::IMaster* master) : m_raw(master->getStatus()), wrapper(m_raw) {}
    ~Status() { m_raw->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper; }

private:
    Firebird::IStatus* m_raw;

public:
    Firebird::ThrowStatusWrapper wrapper;
};

// The one place where Firebird's exceptions become ours.
template <typename F>
auto translated(Firebird::IMaster* master, F&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const Firebird::FbException& e) {
        char text[2048];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        const QString engineText = win1252::decode(QByteArray(text)).trimmed();
        const FirebirdStatusVector status = FirebirdStatusVector::read(e.getStatus()->getErrors());
        const long code = status.codes.empty() ? 0 : long(status.codes.front());
        // A lock time-out alone is no conflict: opening a database another
        // program holds reports it, and that has a reason of its own.
        const DbError::Kind kind =
            firebirdErrorKind(std::vector<long>(status.codes.begin(), status.codes.end()), engineText);
        if (kind == DbError::Kind::Conflict)
            throw DbError::conflict(engineText, code);
        throw DbError(engineText, code, kind);
    }
}

} // namespace fb
