#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

// Test mode only: what the settings gallery window reads (SQ_GALLERY_SCREEN names the screen,
// SQ_GALLERY_DARK=1 a dark palette) so each screen can be shown and photographed alone.
class SettingsGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString testEnvironment(const QString& name) const;
    // Publishes the first light or dark built-in palette's chrome.
    Q_INVOKABLE void useDark(bool dark) const;
};

} // namespace sq
