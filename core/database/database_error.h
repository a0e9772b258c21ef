#pragma once

#include "core/platform/error.h"

#include <exception>

namespace sq {

// Every failure of the database layer: the SQLite result code (extended, e.g. 2067 for a
// UNIQUE constraint; primaryCode() gives 19, SQLITE_CONSTRAINT) and its message. Misuse of
// the layer itself (a closed database, a bad identifier, a wrong argument count) carries
// SQLITE_MISUSE (21). As an sq::Error it crosses QFuture intact.
class DatabaseError : public Error
{
public:
    DatabaseError(int code, const QString& message);

    int code() const { return m_code; }
    int primaryCode() const { return m_code & 0xff; }
    void raise() const override { throw *this; }
    DatabaseError* clone() const override { return new DatabaseError(*this); }

    // SQLite's primary result codes that callers test for.
    static constexpr int kError = 1;
    static constexpr int kAbort = 4;
    static constexpr int kBusy = 5;
    static constexpr int kReadOnly = 8;
    static constexpr int kCantOpen = 14;
    static constexpr int kConstraint = 19;
    static constexpr int kMisuse = 21;
    static constexpr int kRange = 25;
    static constexpr int kNotADatabase = 26;

private:
    int m_code;
};

// The kind of a failure for a log line that must not carry its message (messages may quote
// what the user typed): "database error <code>" for a DatabaseError, "error" for another
// sq::Error, "unknown error" for anything else. Callers name their own kinds before asking.
QString failureKind(const std::exception_ptr& error);

} // namespace sq
