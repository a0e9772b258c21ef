#pragma once

// What the index's test screen (SQ_GALLERY=index) needs beside the services the reader's
// gallery registers: its theme and the reader's place from the environment.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class IndexGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit IndexGallery(QObject* parent = nullptr);

    bool ready() const { return m_ready; }
    // The reader gallery's services and, in test mode, the word and ink repositories the
    // printed titles read, each only where it is missing.
    static void ensureServices();
    // The variable's value in test mode, else empty.
    Q_INVOKABLE static QString environment(const QString& name);
    // SQ_GALLERY_DARK=1: the dark chrome.
    Q_INVOKABLE static void applyTheme();
    // The first built-in palette of that darkness (the tests' light and dark looks).
    Q_INVOKABLE static void publishTheme(bool dark);
    // Once the registered controller has started, moves it to SQ_GALLERY_PAGE (when given);
    // ready follows.
    Q_INVOKABLE void prepare();

signals:
    void readyChanged();

private:
    bool m_ready = false;
};

} // namespace sq
