#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What the search's test screen (SQ_GALLERY=search) needs in test mode (QML singleton
// SearchGallery): the services the search reads, its environment ("SQ_GALLERY_QUERY",
// "SQ_GALLERY_HISTORY" (comma-separated, oldest first), "SQ_GALLERY_CHIP" (a near spelling's
// index), "SQ_GALLERY_DARK"), a light or dark palette, and the recent searches seeded. Outside
// test mode it reads and seeds nothing.
class SearchGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The repositories and the reader controller the search reads, when none is registered.
    static void ensureServices();

    Q_INVOKABLE QString testEnvironment(const QString& name) const;
    Q_INVOKABLE void useDark(bool dark) const;
    // Remembers the "SQ_GALLERY_HISTORY" queries, oldest first, or clears the history without.
    Q_INVOKABLE void seedHistory() const;
};

} // namespace sq
