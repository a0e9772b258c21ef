#pragma once

// The book card's view of a pack: its status (BookCardStatus) rebuilt on every change of the
// pack's state, so a download started anywhere shows here; the size from the local catalogue;
// the download that reports a failure it started (a cancel reports nothing); the removal.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class BookPack;

class BookCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The pack shown; the shared printed book when none is set.
    Q_PROPERTY(QObject* pack READ packObject WRITE setPack NOTIFY packChanged)
    // "installed", "offer" or "downloading".
    Q_PROPERTY(QString kind READ kind NOTIFY statusChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY statusChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY statusChanged)
    Q_PROPERTY(qint64 bytes READ bytes NOTIFY statusChanged)

public:
    explicit BookCardState(QObject* parent = nullptr);

    QObject* packObject() const;
    void setPack(QObject* pack);
    QString kind() const;
    bool ready() const;
    QString statusText() const;
    QString buttonLabel() const;
    double fraction() const;
    qint64 bytes() const { return m_bytes; }

    // The cover's palette: the built-in default dark or light one, never the reader's choice.
    Q_INVOKABLE QVariant coverPalette(bool dark) const;

    Q_INVOKABLE void download();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void remove();

signals:
    void packChanged();
    void statusChanged();
    // A download started here failed (not cancelled): the card shows its snack bar.
    void downloadFailed();

private:
    BookPack& pack() const;
    void follow();

    QPointer<BookPack> m_pack;
    QMetaObject::Connection m_follow;
    qint64 m_bytes = 0;
};

} // namespace sq
