/*
 * Runs the real set-up state on fake reader, engine and download services that this object owns,
 * so a screen can be put into chosen situations. The setters change the fakes directly and then
 * emit signals, because the fakes are plain data here. The panel map is not stored: panel()
 * computes it from the fakes on each call.
 */
#include "features/quran/listening/listening_setup_gallery.h"

#include "features/quran/listening/current_surah_audio_panel.h"

namespace sq {

ListeningSetupGallery::ListeningSetupGallery(QObject* parent)
    : QObject(parent)
{
    m_quran.page = 50;
    m_quran.surah = 2;
    m_quran.pages.insert(50, {{76, 49, 2}, {77, 50, 2}, {83, 50, 2}});
    m_quran.juzRows = {{29, 67, 1}, {30, 78, 1}};
    ThumunModel amma;
    amma.id = 233;
    amma.juz = 30;
    amma.name = QStringLiteral("عَمَّ يَتَسَاءَلُونَ");
    m_quran.juzFirsts = {amma};
    m_downloads.voices[0].arabicName = QStringLiteral("مشاري العفاسي");
    m_downloads.voices[1].arabicName = QStringLiteral("قارئ بلا توقيتات");
    // Comes last because initialise runs against the fakes, which must be filled by then.
    reopen();
}

ListeningSetupGallery::~ListeningSetupGallery() = default;

void ListeningSetupGallery::reopen()
{
    // There is no state yet when the constructor calls this.
    if (m_state)
        m_state->dismiss();
    m_state = std::make_unique<ListeningSetupState>(ListeningSetupServices{&m_quran, &m_engine, &m_downloads, nullptr});
    m_state->initialise();
    // Connected after initialise, so changes made during set-up are not forwarded; stateChanged
    // announces the new state as a whole.
    connect(m_state.get(), &ListeningSetupState::changed, this, &ListeningSetupGallery::panelChanged);
    emit stateChanged();
}

void ListeningSetupGallery::chooseJuz(int number)
{
    m_state->setSegmentMode(QuranAudioSegmentMode::juz);
    m_state->resolveStructuredSegment(QuranAudioSegmentMode::juz, number);
}

void ListeningSetupGallery::addJuzEntries()
{
    static const char16_t* const openings[] = {u"الحَمدُ لِلَّهِ رَبِّ العالَمينَ", u"سَيَقولُ السُّفَهاءُ", u"تِلكَ الرُّسُلُ",
                                               u"لَن تَنالُوا البِرَّ", u"وَالمُحصَناتُ", u"لا يُحِبُّ اللَّهُ"};
    QList<ThumunModel> firsts;
    for (int juz = 1; juz <= 30; ++juz) {
        ThumunModel thumn;
        // Eight thumuns to a juz: juz 1 starts at 1, juz 2 at 9 and juz 30 at 233, the id used in
        // the constructor.
        thumn.id = (juz - 1) * 8 + 1;
        thumn.juz = juz;
        // Six texts are reused in turn, so juz 7 repeats the first; the divisor must match the
        // array's length.
        thumn.name = juz == 30 ? QStringLiteral("عَمَّ يَتَسَاءَلُونَ") : QString::fromUtf16(openings[(juz - 1) % 6]);
        firsts << thumn;
    }
    m_quran.juzFirsts = firsts;
}

void ListeningSetupGallery::setPanelForm(const QString& form)
{
    m_panelForm = form;
    // Starts from the defaults, so an unrecognised form resets the panel to a surah that is not
    // downloaded.
    SurahDownloadState state = SurahDownloadState::defaultFor(2);
    if (form == QLatin1StringView("saved")) {
        state.status = SurahDownloadStatus::downloaded;
        state.timingStatus = TimingDownloadStatus::ready;
        state.cacheHealth = QuranAudioCacheHealth::valid;
    } else if (form == QLatin1StringView("downloading")) {
        state.status = SurahDownloadStatus::downloading;
        state.cacheHealth = QuranAudioCacheHealth::downloading;
        state.progress = 0.42;
    } else if (form == QLatin1StringView("broken")) {
        state.status = SurahDownloadStatus::failed;
        state.cacheHealth = QuranAudioCacheHealth::corrupt;
    }
    m_downloads.states.insert(2, state);
    emit panelChanged();
}

void ListeningSetupGallery::setUntimed(bool on)
{
    m_downloads.selected = on ? QStringLiteral("untimed") : QStringLiteral("timed");
    // The selection was changed behind the state's back, so its signal is raised here for whoever
    // listens to it.
    emit m_state->changed();
    emit panelChanged();
}

QVariantMap ListeningSetupGallery::panel() const
{
    // Surah 2 matches the key setPanelForm writes to, which is how a chosen form reaches the
    // panel.
    const CurrentSurahPanelInputs inputs{2, QStringLiteral("البقرة"), m_downloads.stateFor(2), m_downloads.selected,
                                         m_engine.state};
    return currentSurahPanelMap(currentSurahPanelView(inputs, m_downloads), inputs.surahLabel);
}

} // namespace sq
