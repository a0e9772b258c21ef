#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QException>
#include <QtCore/QString>

#include <exception>

namespace sq {

// Base of the errors our layers raise, with a short English message. It derives from
// QException so that it crosses QFuture and QtConcurrent as itself: QtConcurrent wraps any
// other exception type in QUnhandledException.
class Error : public QException
{
public:
    explicit Error(const QString& message);

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    Error* clone() const override { return new Error(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The text of any exception: what() of a std::exception (unwrapping QUnhandledException),
// "unknown error" for anything else, empty for a null pointer.
QString exceptionText(const std::exception_ptr& error);

} // namespace sq

// Declares an error type of its own kind, so callers can catch it (or pick it out in
// QFuture::onFailed) apart from other errors.
#define SQ_DECLARE_ERROR(Name)                                                                 \
    class Name : public ::sq::Error                                                            \
    {                                                                                          \
    public:                                                                                    \
        using ::sq::Error::Error;                                                              \
        void raise() const override { throw *this; }                                           \
        Name* clone() const override { return new Name(*this); }                               \
    }
