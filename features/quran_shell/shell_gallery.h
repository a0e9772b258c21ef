#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What the shell's test screen reads in test mode (QML singleton ShellGallery): its
// environment ("SQ_GALLERY_TAB", "SQ_GALLERY_DARK", "SQ_GALLERY_BROWSE", "SQ_GALLERY_BARS",
// "SQ_GALLERY_QUEUE"), a light or dark palette, saved pages seeded from
// "SQ_SEED_SAVED_PAGES" (comma-separated) while the reader has no bookmark button, and a test
// queue. Outside test mode it reads nothing, seeds nothing and plays nothing.
class ShellGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString testEnvironment(const QString& name) const;
    Q_INVOKABLE void useDark(bool dark) const;
    Q_INVOKABLE void seedSavedPages() const;
    // "SQ_GALLERY_QUEUE=<first>-<last>" plays those surahs of the default voice as a queue
    // through the registered audio service; true when it asked.
    Q_INVOKABLE bool startTestQueue() const;
};

} // namespace sq
