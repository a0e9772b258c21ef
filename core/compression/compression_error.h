#pragma once

#include <QtCore/QException>
#include <QtCore/QString>

namespace sq {

// The one error of the compression room. Derives from QException so that it crosses
// QFuture and QtConcurrent boundaries with its type intact.
class CompressionError : public QException
{
public:
    enum class Kind {
        Truncated,  // the stream ended before its end marker
        Corrupt,    // bytes that are not a valid stream, or data after its end
        TooLarge,   // the inflated output would pass the caller's cap
        Io,         // a device could not be read or written
    };

    CompressionError(Kind kind, QString message);

    Kind kind() const { return m_kind; }
    // A short English message, e.g. "gzip: truncated input".
    const QString& message() const { return m_message; }

    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    CompressionError* clone() const override { return new CompressionError(*this); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};

} // namespace sq
