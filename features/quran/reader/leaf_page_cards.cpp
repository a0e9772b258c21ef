/*
 * Runs the cards, the surah export and the recitation starts of a page leaf as coroutines over the
 * functions in Ports. Each body loads its data, checks that the leaf is still mounted before it
 * shows a card, and waits until that card closes. The card's buttons call back into this object
 * through guarded pointers, which leads to playback, recitation, tafsir or export. Card failures
 * are logged, while export and playback failures end as toasts and their returned futures finish
 * normally. The awaits are tied to m_life, which the destructor ends.
 */
#include "features/quran/reader/leaf_page_cards.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/haptics.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"

#include <QtCore/QPointer>

#include <stdexcept>

namespace sq {

namespace {

constexpr int kCardInfoIcon = 0xF05A;
constexpr int kCardWifiIcon = 0xF1EB;
// circle-check
constexpr int kSavedIcon = 0xF058;
constexpr int kPlayIcon = 0xF04B;

template <class T>
QFuture<T> readyOr(const std::function<QFuture<T>()>& fn, T fallback)
{
    // An unset port gives a ready future with the fallback, so the caller can await either one in
    // the same way.
    return fn ? fn() : QtFuture::makeReadyFuture(std::move(fallback));
}

// Ends a body's future, logging a failure that nobody reports.
void logged(QObject* context, QFuture<void> body, const char* what)
{
    // The text behind `what` is kept as a bare pointer until the body ends, so it must be a string
    // literal or live as long.
    whenFinished(context, body, [what](QObject&, QFuture<void> done) {
        try {
            // The future has finished already; this call does not block but rethrows the body's
            // exception.
            done.waitForFinished();
        } catch (...) {
            debugLog(QStringLiteral("[MushafReader] "),
                     QStringLiteral("%1: %2").arg(QLatin1String(what), exceptionText(std::current_exception())));
        }
    });
}

} // namespace

LeafPageCards::LeafPageCards(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

LeafPageCards::~LeafPageCards()
{
    // Ends the awaits' life first, while the ports and the other members still exist.
    m_life.end();
}

// ---------------------------------------------------------------------------------------
// The header band under a point.

std::optional<int> LeafPageCards::surahHeaderIn(const QList<LibyanAyahRegion>& regions, int page, double y)
{
    // The closest text line on one side of the point: `edge` is its top when it lies below the
    // point and its bottom when it lies above.
    struct Nearest
    {
        double edge = 0;
        int surah = 0;
        int ayah = 0;
        bool found = false;
    };
    Nearest below;
    Nearest above;
    for (const LibyanAyahRegion& region : regions) {
        for (const LibyanPageRegion& part : region.regions) {
            // An ayah can run over two pages, and the heights of its part on another page mean
            // nothing here.
            if (part.page != page)
                continue;
            for (const LibyanRegionSegment& segment : part.segments) {
                // Ayah markers and empty shapes are not lines of text and must not hide or move a
                // header band.
                if (segment.polygon().isEmpty() || segment.role() == LibyanRegionSegment::Role::Marker)
                    continue;
                const double top = segment.bounds().top();
                const double bottom = segment.bounds().bottom();
                if (y >= top && y <= bottom)
                    return std::nullopt; // on a line of text
                // Keeps the highest line under the point, and the next check the lowest line over
                // it, so the order of the regions does not matter.
                if (top > y && (!below.found || top < below.edge))
                    below = {top, region.surah, region.ayah, true};
                if (bottom < y && (!above.found || bottom > above.edge))
                    above = {bottom, region.surah, region.ayah, true};
            }
        }
    }
    // A header is known by the text under it, so a point below the page's last line gives none.
    if (!below.found)
        return std::nullopt;
    // The same surah on both sides is just the space between two lines. If surah 112 ends at 0.30
    // and surah 113 starts at 0.40, a point at 0.35 gives 113.
    if (above.found && above.surah == below.surah)
        return std::nullopt;
    // Above the first line of a page that goes on with a surah there is no header.
    if (!above.found && below.ayah != 1)
        return std::nullopt;
    return below.surah;
}

QFuture<std::optional<int>> LeafPageCards::surahHeaderAt(int page, QPointF normalized)
{
    if (!m_ports.ayahsOnPage)
        return QtFuture::makeReadyFuture(std::optional<int>());
    // The continuation captures plain values and not this object, so it may run after the cards
    // are gone. A failed load passes its exception on to the returned future.
    return m_ports.ayahsOnPage(page).then([page, y = normalized.y()](const QList<LibyanAyahRegion>& regions) {
        return surahHeaderIn(regions, page, y);
    });
}

// ---------------------------------------------------------------------------------------
// The surah card.

QFuture<void> LeafPageCards::showSurahCard(int surah, int page)
{
    // The returned future is the body's own: it finishes when the card closes, and a failure is
    // both logged and passed to the caller.
    QFuture<void> body = surahCardBody(surah, page).future();
    logged(this, body, "surah card");
    return body;
}

CoFuture<void> LeafPageCards::surahCardBody(int surah, int page)
{
    // Comes before the loading, so the tap is felt at once even if the surah then turns out to be
    // missing.
    Haptics::selectionClick();
    QFuture<std::optional<SurahModel>> loaded =
        m_ports.surah ? m_ports.surah(surah) : QtFuture::makeReadyFuture(std::optional<SurahModel>());
    const std::optional<SurahModel> model = co_await awaitWhile(m_life, loaded);
    // The leaf may have gone during any wait, so mounted() is asked again after each one before
    // going on.
    if (!model || !mounted())
        co_return;
    QFuture<QMap<int, int>> juzMap = readyOr<QMap<int, int>>(m_ports.surahStartJuz, {});
    const QMap<int, int> starts = co_await awaitWhile(m_life, juzMap);
    if (!mounted())
        co_return;
    // A surah without an entry in the map counts as starting in juz 1.
    SurahCardData data{*model, page, starts.value(surah, 1)};
    // The card keeps these actions and may call them later than this object lives, so each one
    // tests the guarded pointer first.
    QPointer<LeafPageCards> self(this);
    SurahCardActions actions;
    actions.play = [self, surah] {
        if (self)
            self->playWholeSurah(surah);
    };
    actions.recite = [self, surah] {
        if (self && self->m_ports.reciteSurah)
            self->m_ports.reciteSurah(surah, self->m_ports.surahName ? self->m_ports.surahName(surah) : QString());
    };
    // The whole surah's tafsir opens at its first ayah.
    actions.tafsir = [self, surah] {
        if (self && self->m_ports.tafsirChoices)
            self->m_ports.tafsirChoices(surah, 1);
    };
    actions.exportSurah = [self, surah] {
        if (self)
            self->exportSurah(surah);
    };
    if (!m_ports.showSurahCard)
        co_return;
    QFuture<void> closed = m_ports.showSurahCard(std::move(actions), std::move(data));
    // Holds the body open until the card closes, which is when the future from showSurahCard
    // finishes.
    co_await awaitWhile(m_life, closed);
}

// ---------------------------------------------------------------------------------------
// The division card.

DivisionMark LeafPageCards::markOf(const SdqMedallion& medallion, const std::optional<ThumunModel>& thumun, int page)
{
    // A medallion without a thumn number is a sajda mark alone, so it gets no hizb, eighth or
    // title from here.
    if (!medallion.thumn) {
        DivisionMark mark = DivisionMark::sajdaMark(page);
        mark.surah = medallion.surah;
        mark.ayah = medallion.ayah;
        return mark;
    }
    DivisionMark mark;
    mark.thumn = medallion.thumn;
    mark.hizb = medallion.hizb;
    // The medallion's own hizb wins; the table's entry fills in only when it has none.
    if (!mark.hizb && thumun)
        mark.hizb = thumun->hizb;
    mark.eighth = medallion.indexInHizb;
    mark.title = medallion.label.value_or(QStringLiteral("ثمن"));
    mark.surah = medallion.surah;
    mark.ayah = medallion.ayah;
    mark.page = page;
    mark.sajda = medallion.sajda;
    return mark;
}

QFuture<void> LeafPageCards::showSdqThumnCard(const SdqMedallion& medallion)
{
    QFuture<void> body = thumnCardBody(medallion).future();
    logged(this, body, "division card");
    return body;
}

// Takes the medallion by value: the coroutine goes on after showSdqThumnCard has returned, when
// the caller's reference may no longer be valid.
CoFuture<void> LeafPageCards::thumnCardBody(SdqMedallion medallion)
{
    const std::optional<QFuture<QList<ThumunModel>>> asked = m_ports.thumuns ? m_ports.thumuns() : std::nullopt;
    // Tells an absent table from an empty one; the jump to another thumn is offered only when
    // there is a table.
    const bool hasTable = asked.has_value();
    QFuture<QList<ThumunModel>> table = asked.value_or(QtFuture::makeReadyFuture(QList<ThumunModel>()));
    const QList<ThumunModel> thumuns = co_await awaitWhile(m_life, table);
    std::optional<ThumunModel> thumun;
    if (medallion.thumn) {
        // Without a matching entry the card still opens, but with no juz or opening words, and
        // with the hizb only if the medallion carries it.
        for (const ThumunModel& t : thumuns) {
            if (t.id == *medallion.thumn) {
                thumun = t;
                break;
            }
        }
    }
    const int page = m_ports.page ? m_ports.page() : 0;
    const DivisionMark mark = markOf(medallion, thumun, page);
    // The neighbouring marks need a known hizb; without one the card gets an empty set.
    const HizbMarks marks = mark.hizb ? hizbMarksByPosition(divisionMarksOfHizb(thumuns, *mark.hizb, page)) : HizbMarks();
    std::optional<SurahModel> surah;
    if (mark.surah && m_ports.surah) {
        QFuture<std::optional<SurahModel>> loaded = m_ports.surah(*mark.surah);
        surah = co_await awaitWhile(m_life, loaded);
    }
    // One check after the waits is enough here, as nothing has been shown before this point.
    if (!mounted())
        co_return;
    std::optional<std::pair<int, int>> target;
    // Listening and tafsir need an exact place, so both the surah and the ayah must be known.
    if (mark.surah && mark.ayah)
        target = std::pair(*mark.surah, *mark.ayah);

    ThumnCardData data;
    data.mark = mark;
    data.hizb = marks;
    if (thumun) {
        data.juz = thumun->juz;
        if (!thumun->name.isEmpty())
            data.opening = thumun->name;
    }
    if (surah)
        data.surahName = surah->nameAr;

    QPointer<LeafPageCards> self(this);
    ThumnCardActions actions;
    // From here on an action is set only when its port and its data exist, and stays unset
    // otherwise.
    if (target && m_ports.playFrom) {
        actions.listen = [self, target] {
            // Goes through playReported, so a failed start becomes a toast.
            if (self)
                self->playReported(self->m_ports.playFrom(target->first, target->second));
        };
    }
    if (mark.thumn && m_ports.reciteDivision) {
        const int t = *mark.thumn;
        actions.reciteThumn = [self, t] {
            if (self)
                self->m_ports.reciteDivision(t, false);
        };
        // Takes the same thumn number as the action above; the flag set to true widens the
        // recitation to its hizb.
        actions.reciteHizb = [self, t] {
            if (self)
                self->m_ports.reciteDivision(t, true);
        };
    }
    if (target && m_ports.tafsirChoices) {
        actions.tafsir = [self, target] {
            if (self)
                self->m_ports.tafsirChoices(target->first, target->second);
        };
    }
    if (hasTable && m_ports.navigateToThumn) {
        // Keeps its own copy of the table to turn the id from the card into a full entry. An id
        // that is not in it does nothing.
        actions.goToThumn = [self, thumuns](int id) {
            if (!self)
                return;
            for (const ThumunModel& t : thumuns) {
                if (t.id == id) {
                    self->m_ports.navigateToThumn(t);
                    return;
                }
            }
        };
    }
    if (!m_ports.showThumnCard)
        co_return;
    QFuture<void> closed = m_ports.showThumnCard(std::move(actions), std::move(data));
    co_await awaitWhile(m_life, closed);
}

// ---------------------------------------------------------------------------------------
// The surah's export.

QFuture<void> LeafPageCards::exportSurah(int surah)
{
    // The caller gets a separate future, which finishes without an exception even when the export
    // fails. The promise is shared because QPromise cannot be copied into the lambda; if the
    // lambda is dropped without running, its destructor cancels the future, so no one waits for
    // ever.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, exportBody(surah).future(), [done](LeafPageCards& self, QFuture<void> body) {
        try {
            body.waitForFinished();
        } catch (...) {
            debugLog(QStringLiteral("[MushafReader] "),
                     QStringLiteral("surah export: %1").arg(exceptionText(std::current_exception())));
            // The log entry is written in any case, the toast only while the leaf is still shown.
            if (self.mounted())
                self.toast(exportFailedToast(), kCardInfoIcon);
        }
        // The overlay never stays on screen.
        self.setProgress(QString());
        // Comes last, so whoever waits on the future finds the toast and the progress text already
        // settled.
        done->finish();
    });
    return done->future();
}

// Asks for the page count and the format, makes the files, then shares them. Leaving early with
// co_return is a quiet end, as when the choice is dismissed; an exception is a failed export,
// which exportSurah reports.
CoFuture<void> LeafPageCards::exportBody(int surah)
{
    const QString name = m_ports.surahName ? m_ports.surahName(surah) : QString::number(surah);
    QFuture<int> counted = m_ports.exportPageCount ? m_ports.exportPageCount(surah) : QtFuture::makeReadyFuture(0);
    const int pages = co_await awaitWhile(m_life, counted);
    // A surah with no pages to export ends before the choice is offered.
    if (!mounted() || pages <= 0)
        co_return;
    QFuture<std::optional<SurahExportChoice>> choosing =
        m_ports.chooseExport ? m_ports.chooseExport(pages, name)
                             : QtFuture::makeReadyFuture(std::optional<SurahExportChoice>());
    const std::optional<SurahExportChoice> choice = co_await awaitWhile(m_life, choosing);
    if (!choice || !mounted())
        co_return;
    setProgress(preparingSurahText());
    const QString base = QStringLiteral("سورة-") + name;
    const QString subject = QStringLiteral("سورة ") + name;
    QList<ShareFile> files;
    if (*choice == SurahExportChoice::pdf) {
        QFuture<std::optional<QByteArray>> made =
            m_ports.exportPdf ? m_ports.exportPdf(surah, name) : QtFuture::makeReadyFuture(std::optional<QByteArray>());
        const std::optional<QByteArray> pdf = co_await awaitWhile(m_life, made);
        // A missing PDF adds no file, so the empty list below turns it into a failure.
        if (pdf)
            files.append({*pdf, QStringLiteral("application/pdf"), exportFileName(base, QStringLiteral("pdf"))});
    } else {
        QPointer<LeafPageCards> self(this);
        const auto progress = [self](int done, int total) {
            // An empty text means that the overlay has been taken down; a late report must not
            // bring it back.
            if (self && !self->m_progress.isEmpty())
                self->setProgress(preparingPageText(done, total));
        };
        QFuture<QList<QByteArray>> made = m_ports.exportImages ? m_ports.exportImages(progress, surah, name)
                                                               : QtFuture::makeReadyFuture(QList<QByteArray>());
        const QList<QByteArray> images = co_await awaitWhile(m_life, made);
        // File numbers start at 1, in the order the images came.
        for (int i = 0; i < images.size(); ++i)
            files.append({images.at(i), QStringLiteral("image/png"),
                          exportFileName(base, QStringLiteral("png"), QStringLiteral("مشاركة"), i + 1)});
    }
    // Nothing to share is a failed export, never an empty file.
    if (files.isEmpty())
        throw std::runtime_error("the surah gave no page");
    // The overlay goes before the share takes over.
    setProgress(QString());
    if (!m_ports.share)
        co_return;
    QFuture<ShareReport> shared = m_ports.share(files, subject);
    const ShareReport report = co_await awaitWhile(m_life, shared);
    // An empty text means there is nothing to tell about the share, so no toast is shown.
    if (const QString saved = savedToastText(report); !saved.isEmpty() && mounted())
        toast(saved, kSavedIcon);
}

QString LeafPageCards::preparingPageText(int done, int total)
{
    return formatNumerals(QStringLiteral("جارٍ تجهيز الصفحة %1 من %2…").arg(done).arg(total));
}

// ---------------------------------------------------------------------------------------
// Recitation starts.

QFuture<void> LeafPageCards::playWholeSurah(int surah)
{
    // No ayah means the whole surah in playBody.
    return playReported(playBody(surah, std::nullopt).future());
}

QFuture<void> LeafPageCards::playSelectedAyahAlone()
{
    // Copies the selection now, so a later change of selection does not alter what is played.
    const std::optional<LibyanAyahRegion> selected = m_ports.selectedAyah ? m_ports.selectedAyah() : std::nullopt;
    if (!selected)
        return QtFuture::makeReadyFuture();
    return playReported(playBody(selected->surah, selected->ayah).future());
}

QFuture<void> LeafPageCards::playFromSelectedAyah()
{
    const std::optional<LibyanAyahRegion> selected = m_ports.selectedAyah ? m_ports.selectedAyah() : std::nullopt;
    if (!selected)
        return QtFuture::makeReadyFuture();
    return playReported(playFromBody(selected->surah, selected->ayah).future());
}

// Plays on from an ayah and falls back to the whole surah when the engine cannot start there.
// Exceptions of other types from the first attempt leave the body and are turned into toasts by
// playReported.
CoFuture<void> LeafPageCards::playFromBody(int surah, int ayah)
{
    ReaderRecitationAudio* audio = m_ports.audio ? m_ports.audio() : nullptr;
    if (!audio || !audio->hasPlayer())
        co_return;
    QFuture<bool> prepared = prepareStart(audio, surah, true).future();
    // On false prepareStart has already told the reader why, so nothing more is shown.
    if (!co_await awaitWhile(m_life, prepared))
        co_return;
    // The message is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and the fallback needs it.
    std::optional<QString> refusal;
    try {
        QFuture<void> played = audio->playFromAyah(surah, ayah, audio->savedEachAyahRepeat(), audio->savedAyahRepeatGap());
        co_await awaitWhile(m_life, played);
    } catch (const QuranAudioException& error) {
        refusal = error.message();
    }
    if (!refusal || !mounted())
        co_return;
    // The engine's refusal is read by what it says: a voice of whole surahs, or no timings
    // (for this ayah, or for the saved copy of the surah); anything else is shown as it is.
    const bool surahOnly = refusal->contains(QStringLiteral("يدعم تشغيل السورة فقط"));
    // A refusal of any other kind would not be helped by playing the whole surah, so it ends here.
    if (!surahOnly && !refusal->contains(QStringLiteral("لا تتوفر توقيتات"))) {
        toast(*refusal, kCardInfoIcon);
        co_return;
    }
    bool played = true;
    try {
        QFuture<void> whole = audio->playSurah(surah);
        co_await awaitWhile(m_life, whole);
    } catch (...) {
        // Kept as a flag rather than rethrown, so that the toast can name both the refusal and the
        // failed fallback.
        played = false;
    }
    if (!mounted())
        co_return;
    // There are four outcomes: the reason for the refusal picks the wording, and the result of the
    // fallback picks the icon.
    if (played)
        toast(surahOnly ? surahOnlyPlayedToast() : noStartPlayedToast(), kPlayIcon);
    else
        toast(surahOnly ? surahOnlyFailedToast() : noStartFailedToast(), kCardInfoIcon);
}

// Gets the player ready for a new start and says whether to go on. With brokenStops a broken local
// copy of the surah ends the start with a toast; playBody passes false, so its starts go on
// regardless.
CoFuture<bool> LeafPageCards::prepareStart(ReaderRecitationAudio* audio, int surah, bool brokenStops)
{
    if (m_ports.followNewRecitation)
        m_ports.followNewRecitation();
    // Without downloads there is no local state to refresh, and the start can go on at once.
    if (!audio->hasDownloads())
        co_return true;
    QFuture<void> refreshed = audio->refreshOne(surah);
    // The refresh must end before stateFor is read, or the check would judge an old state.
    co_await awaitWhile(m_life, refreshed);
    if (brokenStops && audio->stateFor(surah).hasBrokenLocalAudio()) {
        toast(brokenBeforeAyahsToast(), kCardInfoIcon);
        co_return false;
    }
    QFuture<void> voice = audio->setReciter(audio->selectedReciter());
    // The selected reciter is set again after the refresh, and playback waits for it.
    co_await awaitWhile(m_life, voice);
    co_return true;
}

QFuture<void> LeafPageCards::playReported(QFuture<void> body)
{
    // Has the same shape as exportSurah: the body's exception goes to playFailed, and the returned
    // future finishes normally after that.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, body, [done](LeafPageCards& self, QFuture<void> played) {
        try {
            played.waitForFinished();
        } catch (...) {
            self.playFailed(std::current_exception());
        }
        done->finish();
    });
    return done->future();
}

CoFuture<void> LeafPageCards::playBody(int surah, std::optional<int> ayah)
{
    ReaderRecitationAudio* audio = m_ports.audio ? m_ports.audio() : nullptr;
    if (!audio || !audio->hasPlayer())
        co_return;
    QFuture<bool> prepared = prepareStart(audio, surah, false).future();
    if (!co_await awaitWhile(m_life, prepared))
        co_return;
    if (!ayah) {
        QFuture<void> played = audio->playSurah(surah);
        co_await awaitWhile(m_life, played);
        co_return;
    }
    // A saved repeat count of 0 means a plain single play; any other count goes to repeatAyah
    // together with the saved gap.
    const int times = audio->savedEachAyahRepeat();
    QFuture<void> played = times != 0 ? audio->repeatAyah(surah, *ayah, times, audio->savedAyahRepeatGap())
                                      : audio->playAyah(surah, *ayah);
    co_await awaitWhile(m_life, played);
}

void LeafPageCards::playFailed(std::exception_ptr error)
{
    if (!mounted())
        return;
    try {
        // Rethrowing is the way to sort an exception_ptr by type: the audio engine's own errors
        // carry a message to show, anything else gets the general text.
        std::rethrow_exception(error);
    } catch (const QuranAudioException& e) {
        toast(e.message(), kCardInfoIcon);
    } catch (...) {
        toast(playFailedToast(), kCardWifiIcon);
    }
}

// ---------------------------------------------------------------------------------------
// Toasts and the progress text.

void LeafPageCards::toast(const QString& text, int icon)
{
    if (!m_ports.toast)
        return;
    ToastRequest request;
    request.message = text;
    request.icon = icon;
    m_ports.toast(request);
}

void LeafPageCards::setProgress(const QString& text)
{
    // The repeated clearing at the end of an export stops here, so the port and the signal hear of
    // each text once.
    if (text == m_progress)
        return;
    m_progress = text;
    if (m_ports.progress)
        m_ports.progress(text);
    emit exportProgressNoted(text);
}

} // namespace sq
