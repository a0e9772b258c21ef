#pragma once

// What the recitation history screen shows and does: the store's figures, recurring spots
// (with their surah names and, when flagged, their ayah's words), ayahs due for revision (a
// spot listed once) and the newest sittings, read in that order; a failure ends the loading
// and keeps what was shown. The last load started wins, so one begun before a deletion never
// brings the deleted sitting back. The screen's voice player (made on first use) pauses the
// recitation before a clip plays and goes with the screen. Texts carry Western digits.
// QML: TasmeeHistoryState inside TasmeeHistoryScreen.

#include "data/tasmee_history/tasmee_history_records.h"
#include "features/tasmee/voice/tasmee_voice_player.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class TasmeeHistoryState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Loaded, and no sitting at all.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // {streak, streakLabel, ayahs, time}
    Q_PROPERTY(QVariantMap stats READ stats NOTIFY changed)
    // {surah, ayah, page, title, occasions, line, offered, sittingId, clipKey, clipStart,
    //  clipLength, words, flagged, missed} each.
    Q_PROPERTY(QVariantList spots READ spots NOTIFY changed)
    // {surah, ayah, page, title, days} each.
    Q_PROPERTY(QVariantList stale READ stale NOTIFY changed)
    // {id, title, subtitle, line, alert, corrected, hasAudio, recited, hints, skipped, corrections,
    //  tags: [{glyph, text, tone}]} each.
    Q_PROPERTY(QVariantList sittings READ sittings NOTIFY changed)
    Q_PROPERTY(QObject* player READ playerObject CONSTANT)

public:
    explicit TasmeeHistoryState(QObject* parent = nullptr);
    ~TasmeeHistoryState() override;

    bool loading() const { return m_loading; }
    bool empty() const { return !m_loading && m_stats.sittings == 0; }
    QString subtitle() const;
    QVariantMap stats() const;
    QVariantList spots() const;
    QVariantList stale() const;
    QVariantList sittings() const;
    TasmeeVoicePlayer* player();
    QObject* playerObject() { return player(); }

    // The surah's name as loaded, else its number.
    Q_INVOKABLE QString surahName(int surah) const;

    Q_INVOKABLE void reload();
    // The row goes at once; the sitting, then its recording; a failure brings the row back
    // with `failed`.
    Q_INVOKABLE void deleteSitting(const QString& sittingId);
    // The whole record and every voice file (the screen has asked first).
    Q_INVOKABLE void clearEverything();
    Q_INVOKABLE void stopPlayer();
    // Opens the sheets through `sittingReady` and `spotReady`, the player stopped first.
    Q_INVOKABLE void openSitting(const QString& sittingId);
    Q_INVOKABLE void openSpot(int index);
    // A unit the sitting sheet handed back ({sittingId, surah, ayah, page, label, reason,
    // flagged, missed, verified, clipKey, clipStart, clipLength}).
    Q_INVOKABLE void openSpotFromUnit(const QVariantMap& unit);
    // The reader moves to the ayah (its page when the reader finds it, else `page`); a page
    // above 0 tells `ayahOpened`, else nothing happens.
    Q_INVOKABLE void openAyah(int surah, int ayah, int page);

    // Tests: the base audio player of the screens made from now on.
    static void setPlayerFactoryForTesting(TasmeeVoicePlayer::PlayerFactory factory);

signals:
    void changed();
    void failed(const QString& message);
    void sittingReady(const QVariantMap& sitting);
    // {surah, ayah, page, surahName, title, label, headline, raised, verified, occasions,
    //  sittingId, offered, clipKey, clipStart, clipLength, flagged, missed}
    void spotReady(const QVariantMap& spot);
    void ayahOpened(int page);

private:
    QVariantMap spotSheet(int surah, int ayah, int page, const QString& label, TasmeeRevealReason reason,
                          const TasmeeUnitFlags& flags, bool verified, int occasions, const QString& sittingId,
                          const std::optional<TasmeeVoiceClip>& clip) const;

    TasmeeVoiceStore m_store;
    std::unique_ptr<TasmeeVoicePlayer> m_player;
    bool m_loading = true;
    quint64 m_generation = 0;
    TasmeeStats m_stats;
    QList<TasmeeTroubleSpot> m_spots;
    QList<TasmeeStaleAyah> m_stale;
    QList<TasmeeSittingRecord> m_sittings;
    QHash<int, QString> m_names;
    QHash<QString, QStringList> m_words;
};

} // namespace sq
