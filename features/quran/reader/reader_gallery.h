#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What the reader's test screen (SQ_GALLERY=reader) needs without the root view: the
// services the root view's binding registers, and its start-up settings from the
// environment in test mode.
class ReaderGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The settings, the Quran text, thumun and geometry repositories and the reader
    // controller, each registered only where it is missing.
    Q_INVOKABLE static void ensureServices();
    // In test mode, once the settings are loaded: SQ_GALLERY_THEME ("light" or "dark") sets
    // the theme mode and SQ_GALLERY_LAYOUT ("continuous" or "paged") the continuous-scroll
    // setting. Both are stored like any settings change.
    Q_INVOKABLE static void applyTestSettings();
    // The variable's value in test mode, else empty.
    Q_INVOKABLE static QString testEnvironment(const QString& name);
};

} // namespace sq
