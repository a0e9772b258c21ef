#pragma once

// The test-mode console of the recitation history (SQ_GALLERY=tasmee_store): the figures, the
// trouble spots with their voice and the ayahs due for revision of the history as stored, read
// once at creation, one voice player for the spots' buttons, and the recorder a sitting would
// get on this machine.

#include "features/tasmee/voice/tasmee_voice_player.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class TasmeeStoreConsole : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QString statsText READ statsText NOTIFY loadedChanged)
    // {title, occasions, sittingId, key, start, length} each.
    Q_PROPERTY(QVariantList spots READ spots NOTIFY loadedChanged)
    // {title, days} each.
    Q_PROPERTY(QVariantList stale READ stale NOTIFY loadedChanged)
    Q_PROPERTY(sq::TasmeeVoicePlayer* player READ player CONSTANT)
    // The microphone, or the sample voice file (SQ_TASMEE_SEED) standing in for one.
    Q_PROPERTY(QString recorderText READ recorderText CONSTANT)

public:
    explicit TasmeeStoreConsole(QObject* parent = nullptr);
    ~TasmeeStoreConsole() override;

    bool loaded() const { return m_loaded; }
    QString statsText() const { return m_statsText; }
    QVariantList spots() const { return m_spots; }
    QVariantList stale() const { return m_stale; }
    TasmeeVoicePlayer* player() const { return m_player.get(); }
    QString recorderText() const { return m_recorderText; }

    // The base player of the consoles made from now on (tests hand in a fake one).
    static void setPlayerFactoryForTesting(TasmeeVoicePlayer::PlayerFactory factory);

signals:
    void loadedChanged();

private:
    void load();

    TasmeeVoiceStore m_store;
    std::unique_ptr<TasmeeVoicePlayer> m_player;
    bool m_loaded = false;
    QString m_statsText;
    QVariantList m_spots;
    QVariantList m_stale;
    QString m_recorderText;
};

} // namespace sq
