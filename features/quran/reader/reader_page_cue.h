#pragma once

// The division and sajda cue of a settled page, which the page ticker announces: computed once
// per newly settled page (never for the page open at the start, in the overview or while the
// application is in the background), from the ayahs that begin on the pages in view, the
// thumun table and the sajda ayahs of the Quran text (kept while the text repository answers
// the same shared list). An answer for an older page or a newer cue is dropped; a failure
// leaves the cue cleared. The screen state composes one; QML reads its `cue`. UI thread only.

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"
#include "features/quran/controller/page_cues.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace sq {

// The sajda sign U+06E9 marks a sajda ayah's text.
QSet<CueAyah> sajdaAyahsOf(const QList<VerseModel>& verses);

class ReaderPageCue : public QObject
{
    Q_OBJECT
    // {page, surahName, events: [{kind: "sajda" | "division", label, surah, ayah}]}, or null.
    Q_PROPERTY(QVariant cue READ cueValue NOTIFY cueChanged)

public:
    // Every port may be empty: an empty flag counts as false, a missing source as a failure.
    struct Ports
    {
        std::function<bool()> mounted;
        std::function<int()> currentPage;
        std::function<bool()> overviewOpen;
        // The application's life cycle: none while unknown, else whether it is in the
        // foreground (resumed).
        std::function<std::optional<bool>()> foreground;
        // "reader_division_cue" and "reader_sajda_cue".
        std::function<PageCueSwitches()> switches;
        // The pages in view of a page, ascending.
        std::function<QList<int>(int page)> pagesInView;
        std::function<QFuture<QList<LibyanAyahRegion>>(int page)> ayahsOnPage;
        std::function<QFuture<void>()> initThumuns;
        std::function<QList<ThumunModel>()> thumuns;
        std::function<QFuture<QList<VerseModel>>()> allVerses;
        std::function<QFuture<MushafPageChrome>(int page)> resolveChrome;
    };

    explicit ReaderPageCue(Ports ports, QObject* parent = nullptr);

    // The page shown when the screen starts: it is never cued.
    void setLastCuedPage(int page) { m_lastCuedPage = page; }
    std::optional<int> lastCuedPage() const { return m_lastCuedPage; }
    int generation() const { return m_generation; }
    // How often the sajda set was built (it is kept for the same verse list).
    int sajdaBuilds() const { return m_sajdaBuilds; }

    // Starts the cue of a settled page; nothing awaits it.
    void cueSettledPage(int page);

    const std::optional<PageCue>& cue() const { return m_cue; }
    QVariant cueValue() const;
    static QVariant cueToVariant(const std::optional<PageCue>& cue);

signals:
    void cueChanged();

private:
    struct Run;
    bool alive(int generation) const;
    void collect(std::shared_ptr<Run> run, int index);
    void afterAyahs(std::shared_ptr<Run> run);
    void afterThumuns(std::shared_ptr<Run> run);
    void afterVerses(std::shared_ptr<Run> run, const QList<VerseModel>& verses);
    void publish(std::shared_ptr<Run> run, const QString& surahName);
    void setCue(std::optional<PageCue> cue);

    Ports m_ports;
    std::optional<int> m_lastCuedPage;
    int m_generation = 0;
    std::optional<PageCue> m_cue;
    // The verse list the sajda set was built from (held, so its identity stays its own).
    std::optional<QList<VerseModel>> m_sajdaSource;
    QSet<CueAyah> m_sajdaAyahs;
    int m_sajdaBuilds = 0;
};

} // namespace sq
