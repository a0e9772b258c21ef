#pragma once

// What a note picture shows: its lookup in the note-image cache, made when the view gets its
// file name and made again for another name (an older answer is then dropped).

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

namespace sq {

class NoteImageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // "loading" while the lookup runs, "ready" with a file, "offline" without one.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // The picture's file, once ready.
    Q_PROPERTY(QUrl source READ source NOTIFY statusChanged)

public:
    explicit NoteImageState(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QString status() const { return m_status; }
    QUrl source() const { return m_source; }

signals:
    void nameChanged();
    void statusChanged();

private:
    void settle(const QString& status, const QUrl& source);

    QString m_name;
    QString m_status = QStringLiteral("loading");
    QUrl m_source;
    int m_lookup = 0;
};

} // namespace sq
