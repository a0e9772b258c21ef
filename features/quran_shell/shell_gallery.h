#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What the shell's test screen reads in test mode (QML singleton ShellGallery): its
// environment ("SQ_GALLERY_TAB", "SQ_GALLERY_DARK", "SQ_GALLERY_BROWSE"), a light or dark
// palette, and saved pages seeded from "SQ_SEED_SAVED_PAGES" (comma-separated) while the
// reader has no bookmark button. Outside test mode it reads nothing and seeds nothing.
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
};

} // namespace sq
