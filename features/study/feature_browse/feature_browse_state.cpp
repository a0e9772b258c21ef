/*
 * Backs the two steps of browsing a feature: choosing a surah, then reading its verses. Each state
 * gets its data through injected ports, with the app's own ports as the default, and begins
 * reading when QML completes the component, after the declared properties are set. The full list
 * stays in m_all and the query is applied when the list property is read, so a new query needs a
 * signal but no new read. Visits go through place(), which turns an ayah into a StudyPlace or
 * refuses it.
 */
#include "features/study/feature_browse/feature_browse_state.h"

#include "core/async/when_finished.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/study_marks/study_marks.h"
#include "data/quran/quran_repository.h"
#include "features/study/feature_browse/browse_rules.h"

namespace sq {

using namespace Qt::StringLiterals;

FeatureBrowseState::SurahsPort FeatureBrowseState::appSurahs()
{
    // The repository is looked up when the port is called, not when it is made, so it may be
    // registered after this state is built. Without one the answer is a finished empty list.
    return []() -> QFuture<QList<SurahModel>> {
        if (const QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>())
            return quran->getAllSurahs();
        return QtFuture::makeReadyFuture(QList<SurahModel>());
    };
}

FeatureBrowseState::FeatureBrowseState(QObject* parent)
    : FeatureBrowseState(appSurahs(), parent)
{
}

FeatureBrowseState::FeatureBrowseState(SurahsPort surahs, QObject* parent)
    : QObject(parent)
    , m_port(std::move(surahs))
{
}

void FeatureBrowseState::start()
{
    if (m_started)
        return;
    m_started = true;
    whenResult(
        this, m_port(),
        [this](const QList<SurahModel>& surahs) {
            m_all = surahs;
            m_loaded = true;
            // The initial surah is a 1-based position here: 2 takes m_all.at(1), while 0 or a
            // number past the end leaves nothing chosen. It is checked when the list arrives, so a
            // value set while the read is running still counts.
            if (m_initialSurah >= 1 && m_initialSurah <= m_all.size())
                m_chosen = m_all.at(m_initialSurah - 1);
            emit surahsChanged();
            emit chosenChanged();
        },
        [this] {
            // Without a result the list stays empty, but loaded still turns true so that a view
            // can stop waiting; surahsChanged is the notify signal of both properties.
            m_loaded = true;
            emit surahsChanged();
        });
}

void FeatureBrowseState::setFeature(const QString& feature)
{
    if (feature == m_feature)
        return;
    m_feature = feature;
    emit featureChanged();
}

void FeatureBrowseState::setInitialSurah(int surah)
{
    if (surah == m_initialSurah)
        return;
    m_initialSurah = surah;
    emit initialChanged();
}

void FeatureBrowseState::setInitialAyah(int ayah)
{
    if (ayah == m_initialAyah)
        return;
    m_initialAyah = ayah;
    emit initialChanged();
    // chosenAyah() is derived from the initial ayah but notifies through chosenChanged, so its
    // bindings need this second signal.
    emit chosenChanged();
}

QVariantMap FeatureBrowseState::meta() const
{
    const std::optional<BrowseFeature> known = browseFeatureByName(m_feature);
    return known ? browseFeatureMeta(*known).toMap() : QVariantMap();
}

QString FeatureBrowseState::title() const
{
    const std::optional<BrowseFeature> known = browseFeatureByName(m_feature);
    return known ? browseFeatureTitle(*known) : QString();
}

void FeatureBrowseState::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // The filtered list has its own notify signal; without it the view would keep showing the rows
    // of the previous query.
    emit surahsChanged();
}

QVariantList FeatureBrowseState::surahs() const
{
    QVariantList out;
    for (const SurahModel& surah : filterBrowseSurahs(m_all, m_query))
        out << QVariantMap{{u"num"_s, surah.num},
                           {u"nameAr"_s, surah.nameAr},
                           {u"nameEn"_s, surah.nameEn},
                           {u"ayahCount"_s, surah.ayahCount},
                           {u"makki"_s, surah.isMakki()}};
    return out;
}

int FeatureBrowseState::chosenAyah() const
{
    // With initial surah 18 and ayah 10, choosing surah 18 answers 10 and choosing surah 2 answers
    // 0, so the ayah does not carry over to another surah.
    return m_chosen && m_chosen->num == m_initialSurah && m_initialAyah > 0 ? m_initialAyah : 0;
}

void FeatureBrowseState::choose(int surah)
{
    // Matches by surah number rather than by position. A number that is not in the list, or a call
    // before the list has arrived, leaves the choice as it was and emits nothing.
    const auto found = std::find_if(m_all.cbegin(), m_all.cend(), [surah](const SurahModel& s) { return s.num == surah; });
    if (found == m_all.cend())
        return;
    m_chosen = *found;
    emit chosenChanged();
}

void FeatureBrowseState::back()
{
    if (!m_chosen)
        return;
    m_chosen.reset();
    emit chosenChanged();
}

BrowseAyahListState::Ports BrowseAyahListState::appPorts()
{
    Ports ports;
    ports.verses = [](int surah) -> QFuture<QList<VerseModel>> {
        if (const QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>())
            return quran->getVersesBySurah(surah);
        return QtFuture::makeReadyFuture(QList<VerseModel>());
    };
    ports.visit = [](const StudyPlace& place) { StudyMarks::instance().visit(place); };
    ports.loadReading = [] {
        // The read continues once the preferences are ready. A null store answers no value, which
        // start() treats the same as a mode never stored.
        return Preferences::ready().then([](PreferenceStore* store) {
            return store ? store->getBool(QString::fromLatin1(kReadingKey)) : std::optional<bool>();
        });
    };
    ports.storeReading = [](bool reading) { Preferences::instance().setBool(QString::fromLatin1(kReadingKey), reading); };
    return ports;
}

BrowseAyahListState::BrowseAyahListState(QObject* parent)
    : BrowseAyahListState(appPorts(), Clock::system(), parent)
{
}

// The clock is borrowed, not owned, and must outlive this state.
BrowseAyahListState::BrowseAyahListState(Ports ports, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(&clock)
{
}

BrowseAyahListState::~BrowseAyahListState()
{
    // A pending rest must not fire into a destroyed state, as its callback uses this.
    m_settle.cancel();
}

void BrowseAyahListState::start()
{
    if (m_started)
        return;
    m_started = true;
    // The surah is taken at this moment. Setting another one later only emits inputsChanged and
    // does not read again, so the inputs must be set before start().
    whenResult(
        this, m_ports.verses(m_surah),
        [this](const QList<VerseModel>& verses) {
            m_all = verses;
            m_loading = false;
            emit versesChanged();
            if (m_initialAyah <= 0)
                return;
            const auto at = std::find_if(m_all.cbegin(), m_all.cend(),
                                         [this](const VerseModel& v) { return v.ayahNum == m_initialAyah; });
            // versesChanged goes out first so that the view can have its rows before it is told to
            // scroll. Initial ayah 5 in a list starting at 1 gives index 4; index 0 needs no
            // scroll because the list opens there.
            if (at != m_all.cend() && at != m_all.cbegin())
                emit scrollToIndex(int(at - m_all.cbegin()), m_initialAyah);
        },
        [this] {
            m_all.clear();
            m_loading = false;
            emit versesChanged();
        });
    // No stored mode counts as false, which is also the initial m_reading, so in that case nothing
    // is emitted.
    whenResult(this, m_ports.loadReading(), [this](std::optional<bool> stored) {
        // A mode chosen meanwhile is newer than the stored one.
        if (m_readingSet || stored.value_or(false) == m_reading)
            return;
        m_reading = stored.value_or(false);
        emit readingChanged();
    });
    // The opening visit does not wait for the verses, since place() needs just the feature, surah
    // and ayah. An initial ayah of 0 becomes 1.
    visitAyah(m_initialAyah > 0 ? m_initialAyah : 1);
}

void BrowseAyahListState::setFeature(const QString& feature)
{
    if (feature == m_feature)
        return;
    m_feature = feature;
    emit inputsChanged();
}

void BrowseAyahListState::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit inputsChanged();
}

void BrowseAyahListState::setSurahName(const QString& name)
{
    if (name == m_surahName)
        return;
    m_surahName = name;
    emit inputsChanged();
}

void BrowseAyahListState::setInitialAyah(int ayah)
{
    if (ayah == m_initialAyah)
        return;
    m_initialAyah = ayah;
    emit inputsChanged();
}

void BrowseAyahListState::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    // A rest counted before the query does not stand for what the list now shows.
    if (!m_query.trimmed().isEmpty())
        m_settle.cancel();
    emit queryChanged();
    emit versesChanged();
}

QVariantList BrowseAyahListState::verses() const
{
    QVariantList out;
    if (m_loading)
        return out;
    for (const VerseModel& verse : filterBrowseVerses(m_all, m_query))
        out << QVariantMap{{u"ayah"_s, verse.ayahNum}, {u"text"_s, verse.textAr}};
    return out;
}

std::optional<StudyPlace> BrowseAyahListState::place(int ayah) const
{
    // An unknown feature name, or a surah or ayah of 0 or less, gives no place, and visitAyah()
    // then records nothing.
    const std::optional<BrowseFeature> known = browseFeatureByName(m_feature);
    if (!known || m_surah <= 0 || ayah <= 0)
        return std::nullopt;
    return StudyPlaces::browse(*known, m_surah, m_surahName, ayah, *m_clock);
}

void BrowseAyahListState::setReading(bool reading)
{
    // Set even when the mode does not change. If true is stored and false is chosen while the load
    // is still running, m_reading is already false, and without this flag the late answer would
    // switch it to true.
    m_readingSet = true;
    if (reading != m_reading) {
        m_reading = reading;
        emit readingChanged();
    }
    // Stored even when m_reading already had this value, because the preference may still hold the
    // other one.
    if (m_ports.storeReading)
        m_ports.storeReading(reading);
}

void BrowseAyahListState::scrollRested(int topAyah)
{
    if (!m_query.trimmed().isEmpty())
        return;
    // A new rest replaces the one being counted: a rest on ayah 5 at 0 ms and another on ayah 9 at
    // 300 ms lead to a single visit, to ayah 9 at 700 ms. A top ayah of 0 also drops the earlier
    // wait, and its own timer then visits nothing.
    m_settle.cancel();
    m_restAyah = topAyah;
    m_settle = m_clock->singleShot(kSettleMs, this, [this] {
        if (m_restAyah > 0 && m_query.trimmed().isEmpty())
            visitAyah(m_restAyah);
    });
}

void BrowseAyahListState::visitAyah(int ayah)
{
    if (const std::optional<StudyPlace> shown = place(ayah); shown && m_ports.visit)
        m_ports.visit(*shown);
}

} // namespace sq
