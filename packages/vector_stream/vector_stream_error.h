#pragma once

#include <QtCore/QException>
#include <QtCore/QString>

namespace sq {

// A drawing stream that cannot be decoded, or SVG that cannot be compiled into one. The
// message is short English text ("vector stream: truncated path"). Derives from QException
// so that it crosses QFuture boundaries with its type intact.
class VectorStreamError : public QException
{
public:
    explicit VectorStreamError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    VectorStreamError* clone() const override { return new VectorStreamError(*this); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace sq
