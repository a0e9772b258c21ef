#pragma once

// The feature browse screen alone in a window (SQ_GALLERY=browse in test mode): the feature
// SQ_GALLERY_FEATURE (its name, "translation" by default), opened at the surah
// SQ_GALLERY_SURAH (none: the surahs' grid) and the ayah SQ_GALLERY_AYAH; SQ_GALLERY_MODE=read
// every card open (any other value, or none, the browse mode: the mode is set either way, so a
// run does not inherit the last one's); SQ_GALLERY_PALETTE=dark the dark chrome. Start-up has
// registered the study repositories.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

class BrowseGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString feature READ feature CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // 0: the grid.
    Q_PROPERTY(int surah READ surah CONSTANT)
    Q_PROPERTY(int ayah READ ayah CONSTANT)
    Q_PROPERTY(bool reading READ reading CONSTANT)

public:
    using QObject::QObject;

    static void prepare();

    QString feature() const;
    QString title() const;
    int surah() const;
    int ayah() const;
    bool reading() const;
};

} // namespace sq
