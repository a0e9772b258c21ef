#pragma once

// The cards a page leaf opens from the printed page itself, and its own recitation starts:
// - the surah card, for a press in the band of a surah header (the gap between the end of one
//   surah and the first line of the next): play the surah, recite it, its tafsir at ayah 1,
//   export its pages;
// - the division card, for a press on a medallion of the full-page frame (a thumn, quarter or
//   hizb medallion, or a sajda one), with the eight marks of its hizb;
// - the whole surah and the selected ayah alone (with the saved each-ayah repeat).
// The leaf hands in its page data and services as Ports, so the rules run without a view.
// Every step that waits checks that the leaf is still shown before it opens a sheet or a
// toast. UI thread only.

#include "core/async/co_future.h"
#include "core/kit/toast_queue.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran/division_mark.h"
#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"
#include "features/quran/share/share_files.h"
#include "features/quran/share/share_menus.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"
#include "features/study/division_cards/division_cards.h"

#include <QtCore/QFuture>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class ReaderRecitationAudio;

class LeafPageCards : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")

public:
    static QString exportFailedToast() { return QStringLiteral("تعذّر تصدير السورة"); }
    static QString playFailedToast() { return QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال."); }
    // The selected ayah's surah has a broken download: the ayahs wait for its repair.
    static QString brokenBeforeAyahsToast() { return QStringLiteral("تنزيل هذه السورة يحتاج إصلاحاً قبل تشغيل الآيات."); }
    // The engine refused to play from the ayah (a voice of whole surahs, or no timings for
    // it), and the whole surah played instead, or failed too.
    static QString surahOnlyPlayedToast()
    {
        return QStringLiteral("هذا القارئ لا يدعم التحديد آية بآية، فتم تشغيل السورة كاملة.");
    }
    static QString noStartPlayedToast()
    {
        return QStringLiteral("لا تتوفر نقطة بدء لهذه الآية بعد، فتم تشغيل السورة من بدايتها.");
    }
    static QString surahOnlyFailedToast() { return QStringLiteral("تعذر تشغيل التلاوة. جرّب قارئاً آخر أو نزّل السورة."); }
    static QString noStartFailedToast()
    {
        return QStringLiteral("لا تتوفر نقطة بدء لهذه الآية بعد، وتعذر تشغيل السورة. جرّب تنزيلها.");
    }
    static QString preparingSurahText() { return QStringLiteral("جارٍ تجهيز السورة…"); }
    // "جارٍ تجهيز الصفحة n من m…", the numbers through the numerals.
    static QString preparingPageText(int done, int total);

    struct Ports
    {
        std::function<int()> page;
        // The leaf is still shown.
        std::function<bool()> mounted;
        std::function<QFuture<QList<LibyanAyahRegion>>(int page)> ayahsOnPage;
        std::function<QFuture<std::optional<SurahModel>>(int surah)> surah;
        // The juz in which each surah starts.
        std::function<QFuture<QMap<int, int>>()> surahStartJuz;
        // The loaded thumun table; none when the table is not registered (no going to a
        // division then). The future never fails (an unreadable table is empty).
        std::function<std::optional<QFuture<QList<ThumunModel>>>()> thumuns;
        std::function<void(const ThumunModel&)> navigateToThumn;
        // The surah's name as the reader shows it (the number as text when unknown).
        std::function<QString(int surah)> surahName;
        std::function<void(const ToastRequest&)> toast;
        // The recitation engine and downloads; null: none.
        std::function<ReaderRecitationAudio*()> audio;
        // The screen follows the recitation that starts next.
        std::function<void()> followNewRecitation;
        // The screen's recitation checks.
        std::function<void(int surah, const QString& name)> reciteSurah;
        std::function<void(int thumn, bool wholeHizb)> reciteDivision;
        // Recitation from an ayah on (its failure is toasted as a failed playback); the tafsir
        // choices at an ayah.
        std::function<QFuture<void>(int surah, int ayah)> playFrom;
        std::function<void(int surah, int ayah)> tafsirChoices;
        // The selected ayah, if any.
        std::function<std::optional<LibyanAyahRegion>()> selectedAyah;
        // The page export: pages of the surah (0: unknown), the menu, its PDF (none: no page) and its page
        // images (reporting pages done and the total; empty: no page), in the reader's inks; the
        // files shared with a subject, answering what the share saved.
        std::function<QFuture<int>(int surah)> exportPageCount;
        // The export menu for a surah of `pages` pages: PDF or page images, none when closed.
        std::function<QFuture<std::optional<SurahExportChoice>>(int pages, const QString& name)> chooseExport;
        std::function<QFuture<std::optional<QByteArray>>(int surah, const QString& name)> exportPdf;
        std::function<QFuture<QList<QByteArray>>(std::function<void(int, int)> progress, int surah, const QString& name)>
            exportImages;
        std::function<QFuture<ShareReport>(const QList<ShareFile>& files, const QString& subject)> share;
        // The export's progress overlay over the window: a text shows it (or changes its
        // message), empty dismisses it.
        std::function<void(const QString& text)> progress;
        // The study sheets' openers of the two cards, done when the sheet has closed; a button
        // closes the sheet before its action runs.
        std::function<QFuture<void>(SurahCardActions, SurahCardData)> showSurahCard;
        std::function<QFuture<void>(ThumnCardActions, ThumnCardData)> showThumnCard;
    };

    explicit LeafPageCards(Ports ports, QObject* parent = nullptr);
    ~LeafPageCards() override;

    // The surah whose header band holds the page fraction y, among the page's regions: the
    // gap between two text lines (markers and empty segments left out) whose line below
    // opens another surah than the line above; with nothing above, the line below must be
    // the surah's first ayah.
    static std::optional<int> surahHeaderIn(const QList<LibyanAyahRegion>& regions, int page, double y);
    // The division mark of a medallion, with its thumun when known.
    static DivisionMark markOf(const SdqMedallion& medallion, const std::optional<ThumunModel>& thumun, int page);

    QFuture<std::optional<int>> surahHeaderAt(int page, QPointF normalized);
    QFuture<void> showSurahCard(int surah, int page);
    QFuture<void> showSdqThumnCard(const SdqMedallion& medallion);
    QFuture<void> exportSurah(int surah);
    QFuture<void> playWholeSurah(int surah);
    QFuture<void> playSelectedAyahAlone();
    // The surah from the selected ayah on, with the saved each-ayah repeat and gap; a voice
    // without ayah timings (or without this ayah's) plays the whole surah and says so.
    QFuture<void> playFromSelectedAyah();
    // The same from any ayah (the division card's listen); failures other than the timings'
    // are the caller's to report.
    QFuture<void> playFromAyah(int surah, int ayah) { return playFromBody(surah, ayah).future(); }

    // The export's progress text; empty: no overlay.
    QString exportProgress() const { return m_progress; }

signals:
    // The view offers the tafsir books for the ayah (the default of the tafsir port): the
    // library index's books as maps of its own keys (none without a library).
    void tafsirChoicesWanted(int surah, int ayah, const QVariantList& books);
    // Each change of the export's progress text, and its dismissal (empty).
    void exportProgressNoted(const QString& text);

private:
    CoFuture<void> surahCardBody(int surah, int page);
    CoFuture<void> thumnCardBody(SdqMedallion medallion);
    CoFuture<void> exportBody(int surah);
    CoFuture<void> playBody(int surah, std::optional<int> ayah);
    CoFuture<void> playFromBody(int surah, int ayah);
    // What every recitation start does first: the new recitation followed, the surah's download
    // refreshed and the controller's voice chosen. False when the start stops here (with
    // `brokenStops`, a broken download is toasted instead).
    CoFuture<bool> prepareStart(ReaderRecitationAudio* audio, int surah, bool brokenStops);
    bool mounted() const { return !m_ports.mounted || m_ports.mounted(); }
    void toast(const QString& text, int icon);
    void setProgress(const QString& text);
    // Reports a failed playback as a toast.
    void playFailed(std::exception_ptr error);
    // The body's future, its failure reported.
    QFuture<void> playReported(QFuture<void> body);

    Ports m_ports;
    CoLifetime m_life;
    QString m_progress;
};

} // namespace sq
