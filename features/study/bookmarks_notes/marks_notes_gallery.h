#pragma once

// The test-mode marks screens (SQ_GALLERY=marks_notes): a notes store of its own in memory
// holding a few marks on real ayahs with neutral notes ("ملاحظة تجريبية"), none for
// SQ_GALLERY_VIEW=empty, in the light or dark chrome SQ_GALLERY_PALETTE names. The reader's
// services (text, geometry, controller) are registered by the caller.

#include "data/quran_notes/ayah_mark.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct MarksNotesGallery
{
    // Surah, ayah, colour and note of the sample marks, newest first.
    static QList<AyahMark> sampleMarks();
    static void prepare();
};

// What the test screen shows: SQ_GALLERY_VIEW ("list" by default). In QML: MarksNotesGalleryView.
class MarksNotesGalleryView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString view READ view CONSTANT)

public:
    using QObject::QObject;
    static QString view();
};

} // namespace sq
