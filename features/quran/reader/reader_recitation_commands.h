#pragma once

// The reader's recitation commands: the play button and the desktop play command play,
// pause or resume the surah of the page (any surah that plays pauses, a paused one resumes,
// after an error the failed surah is resumed first; a broken download of the page's surah
// opens the downloads sheet instead), the downloads sheet plays a surah once it is downloaded,
// and the recitation checks (tasmee) of a thumun or its hizb, a surah, an ayah onwards or the
// current page onwards build their portion and then say that the check is not available on
// this device. The surah names for the portions are read once and kept for the screen's life.
// Every message is a toast while the screen is mounted. UI thread only.

#include "core/async/co_future.h"
#include "core/kit/toast_queue.h"
#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"
#include "features/tasmee/sitting/tasmee_unavailable.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace sq {

class ReaderRecitationAudio;
class TasmeePortionBuilder;
struct TasmeePortion;

class ReaderRecitationCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")

public:
    // Glyphs of the icon font.
    static constexpr int kInfoIcon = 0xF05A;
    static constexpr int kNetworkIcon = 0xF1EB;
    static constexpr int kRepairIcon = 0xF0AD;
    static constexpr int kMutedMicrophoneIcon = kTasmeeMutedMicrophone;

    static QString brokenDownloadToast()
    {
        return QStringLiteral("تنزيل هذه السورة يحتاج إصلاحاً. افتح لوحة القراء لإعادة التحميل.");
    }
    static QString brokenFromSheetToast() { return QStringLiteral("تنزيل هذه السورة تالف أو غير مكتمل. استخدم إصلاح التنزيل."); }
    static QString playFailedToast() { return QStringLiteral("تعذر تشغيل السورة. تحقق من الاتصال."); }
    static QString sheetPlayFailedToast() { return QStringLiteral("تعذر تشغيل السورة. جرّب تنزيلها أولاً."); }
    static QString sheetAudioFailedTail() { return QStringLiteral(" جرّب تنزيل السورة أولاً."); }
    static QString tasmeeUnavailableToast() { return tasmeeUnavailableText(); }

    // Every port may be empty: an empty flag counts as false (mounted as true), an empty
    // action does nothing.
    struct Ports
    {
        std::function<bool()> mounted;
        // The surah of the page in view, and the page (the reader controller).
        std::function<int()> currentSurah;
        std::function<int()> currentPage;
        // The recitation downloads sheet.
        std::function<void()> openDownloadsSheet;
        std::function<void(const ToastRequest&)> toast;
        // Every surah of the text database (the names of the portions).
        std::function<QFuture<QList<SurahModel>>()> allSurahs;
        // A new portion builder over the page geometry.
        std::function<std::unique_ptr<TasmeePortionBuilder>()> portions;
        // The thumun table: loaded once, then read (empty while it is not loaded).
        std::function<QFuture<void>()> initThumuns;
        std::function<QList<ThumunModel>()> thumuns;
    };

    ReaderRecitationCommands(ReaderRecitationAudio& audio, Ports ports, QObject* parent = nullptr);
    ~ReaderRecitationCommands() override;

    // The play button: play, pause or resume the page's surah (see the file's head). A failure
    // to start is a toast; the future fails only when the download state cannot be read.
    QFuture<void> playCurrentSurah();
    // The downloads sheet's play: downloads and checks the surah first; a download that ends
    // without a playable surah stops silently. A failing download or state refresh fails the
    // future (the sheet's to show).
    QFuture<void> playSurahFromDownloads(int surah);

    // Recitation checks: a thumun (or its whole hizb), a surah, an ayah onwards, the page's
    // first ayah onwards (the menu's "tasmee"). Nothing happens when no portion comes back.
    QFuture<void> startTasmeeForDivision(int thumunId, bool wholeHizb);
    QFuture<void> startTasmeeForSurah(int surah, const QString& name);
    QFuture<void> startTasmeeForAyah(int surah, int ayah);
    QFuture<void> reciteHere();
    // The QML spellings.
    Q_INVOKABLE void requestPlayCurrentSurah() { playCurrentSurah(); }
    Q_INVOKABLE void requestPlaySurahFromDownloads(int surah) { playSurahFromDownloads(surah); }
    Q_INVOKABLE void requestTasmeeForDivision(int thumunId, bool wholeHizb) { startTasmeeForDivision(thumunId, wholeHizb); }
    Q_INVOKABLE void requestTasmeeForSurah(int surah, const QString& name) { startTasmeeForSurah(surah, name); }
    Q_INVOKABLE void requestTasmeeForAyah(int surah, int ayah) { startTasmeeForAyah(surah, ayah); }
    Q_INVOKABLE void requestReciteHere() { reciteHere(); }
    // Begins a check over a portion: on this platform the toast that says it is not available.
    QFuture<void> beginTasmee(const TasmeePortion& portion);

    // The surah names by number ("" for an unknown one), read once for the screen's life.
    using SurahNames = std::function<QString(int surah)>;
    QFuture<SurahNames> surahNames();
    bool surahNamesKept() const { return m_surahNameMemo != nullptr; }

    // What a failed start shows: the engine's own message (information icon), else the
    // connection line (network icon).
    static ToastRequest playFailure(std::exception_ptr error);

private:
    bool mounted() const { return !m_ports.mounted || m_ports.mounted(); }
    void toast(const ToastRequest& request) const;
    CoFuture<void> playCurrentSurahBody();
    CoFuture<void> playPageSurah(int surah);
    CoFuture<void> playFromDownloadsBody(int surah);
    CoFuture<void> playChecked(int surah);
    CoFuture<void> divisionBody(int thumunId, bool wholeHizb);
    CoFuture<void> surahBody(int surah, QString name);
    CoFuture<void> ayahBody(int surah, int ayah);
    CoFuture<void> reciteHereBody();
    CoFuture<void> beginBody();
    CoFuture<SurahNames> surahNamesBody();
    CoFuture<void> beginWhenFound(QFuture<std::optional<TasmeePortion>> portion);

    ReaderRecitationAudio& m_audio;
    Ports m_ports;
    std::shared_ptr<const QHash<int, QString>> m_surahNameMemo;
    CoLifetime m_life;
};

} // namespace sq
