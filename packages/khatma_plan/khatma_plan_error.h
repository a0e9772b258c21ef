#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QException>
#include <QtCore/QString>

namespace sq {

// A caller's mistake given to the plan engine (a weight list of the wrong length, a range
// outside the mushaf, an amount below 1, no wards), with a short English message. A
// QException, so that it crosses a QFuture as itself.
class KhatmaPlanError : public QException
{
public:
    explicit KhatmaPlanError(const QString& message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    {
    }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    KhatmaPlanError* clone() const override { return new KhatmaPlanError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace sq
