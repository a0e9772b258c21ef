#pragma once

// The passage strip's test screen (SQ_GALLERY=audio SQ_GALLERY_AUDIO_VIEW=tafsir-views): the
// strip in each of its states at once, built by the strip's own rules from scripted engine
// states in surah 1 with the registered controller's voice, so the screen shows what a reader
// would see without waiting for playback to reach each state. Empty without a controller.
// QML: TafsirPassageGallery; `rows` are {caption, shown, heard, spinner, title, line, voiceId,
// spoken, glyph}.

#include "features/tafsir_audio/views/tafsir_now_playing_watch.h"
#include "features/tafsir_audio/views/tafsir_passage_strip.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace sq {

struct TafsirPassageGalleryRow
{
    QString caption;
    TafsirPassageStrip strip;
};

// One row per state: offered (a range and a single ayah), heard reciting and explaining,
// loading, paused on it, a passage sharing an ayah heard, another passage heard, the strips
// kept only while heard, and the built-in catalogue alone.
std::vector<TafsirPassageGalleryRow> tafsirPassageGalleryRows(const TafsirVoice& voice);

class TafsirPassageGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    explicit TafsirPassageGallery(QObject* parent = nullptr);

    QVariantList rows() const { return m_rows; }

signals:
    void rowsChanged();

private:
    void rebuild();

    TafsirNowPlayingWatch m_watch;
    QVariantList m_rows;
};

} // namespace sq
