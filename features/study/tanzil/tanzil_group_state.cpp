/*
 * Turns a memorisation group into the maps its cards draw, reading the text they need in stages. A
 * group with a new id clears the old names and words and starts a pass: surah names first, then
 * one verse at a time, then both are published and the printed words are requested. Each pass
 * carries a generation number, and results whose number is no longer the current one are
 * discarded. The maps are built on demand from the members, so a change to those members reaches
 * QML through `placesChanged`.
 */
#include "features/study/tanzil/tanzil_group_state.h"

#include "core/async/future_value.h"
#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/quran/printed/printed_ayah_source.h"


namespace sq {

using namespace Qt::StringLiterals;

namespace {

QString shownNumber(int n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

// The progress and results of one pass, shared by its callbacks. Names and words gather here
// rather than in the members, so a pass that gets replaced leaves nothing half-filled behind.
struct TanzilGroupState::Read
{
    quint64 generation = 0;
    QList<std::pair<int, int>> ayahs;
    qsizetype next = 0;
    QHash<int, QString> names;
    TanzilAyahWords words;
};

// The repository is looked up when a port is called, not when the ports are made. `surahs` and
// `verse` need it registered: the default constructor clears `surahs` when it is not, and read()
// then stops before calling either.
TanzilGroupState::Ports TanzilGroupState::appPorts()
{
    Ports ports;
    ports.surahs = []() -> QFuture<QList<SurahModel>> {
        QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
        return quran->getAllSurahs();
    };
    ports.verse = [](int surah, int ayah) {
        return ServiceRegistry::global().tryFind<QuranRepository>()->getVerse(surah, ayah);
    };
    ports.loadPrinted = [](int surah, int ayah) {
        // The continuation drops the words and leaves a bare QFuture<void>. It does not run when
        // the load fails or is cancelled, and the returned future then reports itself as
        // cancelled, which is what publish() tests.
        return PrintedAyahSource::load(surah, ayah, true).then([](const PrintedAyahWordsPtr&) {});
    };
    ports.printedKnown = [](int surah, int ayah) { return PrintedAyahSource::peek(surah, ayah) != nullptr; };
    return ports;
}

TanzilGroupState::TanzilGroupState(QObject* parent)
    : TanzilGroupState(appPorts(), parent)
{
    // Without the Quran text there is nothing to read.
    if (!ServiceRegistry::global().tryFind<QuranRepository>())
        m_ports.surahs = nullptr;
}

TanzilGroupState::TanzilGroupState(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

void TanzilGroupState::setGroup(const QVariantMap& group)
{
    const TanzilGroup record = TanzilGroup::fromMap(group);
    // `m_hasGroup` makes the first group read even if its id equals that of the default record.
    const bool again = !m_hasGroup || record.id != m_group.id;
    m_groupMap = group;
    m_group = record;
    m_hasGroup = true;
    emit groupChanged();
    if (again) {
        // Clearing before the new pass makes the places show at once with surah numbers as
        // headings and no text, until publish() fills them.
        m_surahNames.clear();
        m_words.clear();
        m_printedLoaded = false;
        emit placesChanged();
        read();
    }
}

void TanzilGroupState::setHereSurah(int surah)
{
    if (surah == m_hereSurah)
        return;
    m_hereSurah = surah;
    emit hereChanged();
    // Each place's map carries its `here` flag, so the places have to be read again too.
    emit placesChanged();
}

void TanzilGroupState::setHereAyah(int ayah)
{
    if (ayah == m_hereAyah)
        return;
    m_hereAyah = ayah;
    emit hereChanged();
    emit placesChanged();
}

QString TanzilGroupState::title() const
{
    return m_group.title(shownNumber);
}

void TanzilGroupState::read()
{
    auto load = std::make_shared<Read>();
    // The number goes up before the port is checked, so an earlier pass is dropped even when this
    // one has nothing to read.
    load->generation = ++m_generation;
    if (!m_ports.surahs)
        return;
    ++m_reads;
    // A place from ayah 5 to 7 queues three reads. An ayah shared by two places is queued twice,
    // but its words land under the same key.
    for (const TanzilPlace& place : m_group.places) {
        for (int ayah = place.fromAyah; ayah <= place.toAyah; ++ayah)
            load->ayahs << std::pair{place.surah, ayah};
    }
    // The reads may end after the view and its state have gone: nothing then runs.
    nowOrWhenFinished(this, m_ports.surahs(), [load](TanzilGroupState& self, const QFuture<QList<SurahModel>>& read) {
        // A failed read leaves the names empty and the pass goes on, with headings falling back to
        // the surah's number.
        for (const SurahModel& surah : futureValueOrEmpty(read))
            load->names.insert(surah.num, surah.nameAr);
        self.nextVerse(load);
    });
}

// Takes one verse from the queue and calls itself again when that verse is in, so verses are
// requested strictly one after another. An empty queue goes straight to publish().
void TanzilGroupState::nextVerse(const std::shared_ptr<Read>& load)
{
    // A newer read has replaced this one.
    if (load->generation != m_generation)
        return;
    if (load->next >= load->ayahs.size()) {
        publish(load);
        return;
    }
    const auto [surah, ayah] = load->ayahs[load->next++];
    nowOrWhenFinished(this, m_ports.verse(surah, ayah),
        [load, key = std::pair{surah, ayah}](TanzilGroupState& self, const QFuture<std::optional<VerseModel>>& read) {
            // A failed read skips the verse.
            if (const std::optional<VerseModel> verse = futureValueOrEmpty(read))
                load->words.insert(key, VererivoruExtrasRepository::spokenWords(verse->textAr));
            self.nextVerse(load);
        });
}

// Shows the typed text first, then asks for the printed words of each ayah read and announces the
// places a second time once all those loads have succeeded.
void TanzilGroupState::publish(const std::shared_ptr<Read>& load)
{
    m_surahNames = load->names;
    m_words = load->words;
    emit placesChanged();
    if (!m_ports.loadPrinted || m_words.isEmpty())
        return;
    // The full count is set before any load starts, so a load that settles immediately cannot end
    // the wait early: with three ayahs it goes 3, 2, 1, 0 and only the last one announces.
    auto pending = std::make_shared<int>(int(m_words.size()));
    auto failed = std::make_shared<bool>(false);
    const quint64 generation = load->generation;
    // Holds a bare `this`, so it must be called only from the callbacks below, which do not run
    // once the state has gone.
    const auto settle = [this, pending, failed, generation] {
        if (--*pending > 0 || generation != m_generation)
            return;
        // A failure leaves the typed text until something else rebuilds.
        if (*failed)
            return;
        m_printedLoaded = true;
        emit placesChanged();
    };
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
        nowOrWhenFinished(this, m_ports.loadPrinted(it.key().first, it.key().second),
            [settle, failed](TanzilGroupState&, const QFuture<void>& loaded) {
                // A failure or a cancel both leave the typed text.
                if (loaded.isCanceled())
                    *failed = true;
                settle();
            });
    }
}

QVariantList TanzilGroupState::places() const
{
    QVariantList out;
    for (const TanzilPlace& place : m_group.places)
        out << placeMap(place);
    return out;
}

QVariantMap TanzilGroupState::place(int index) const
{
    if (index < 0 || index >= m_group.places.size())
        return {};
    return placeMap(m_group.places[index]);
}

QVariantMap TanzilGroupState::placeMap(const TanzilPlace& place) const
{
    const QString name = m_surahNames.value(place.surah);
    QVariantList printed;
    const QList<TanzilPrintedAyah> ayahs = tanzilPrintedAyahs(place, m_words);
    // All or nothing for a place: one ayah whose printed words are not known leaves `printed`
    // empty, and the view has `plain` to show. Knowledge is asked for on each call, and the
    // leading `known &&` keeps an unset port from being called.
    bool known = m_printedLoaded && !ayahs.isEmpty() && m_ports.printedKnown;
    for (const TanzilPrintedAyah& ayah : ayahs)
        known = known && m_ports.printedKnown(ayah.surah, ayah.ayah);
    if (known) {
        for (const TanzilPrintedAyah& ayah : ayahs) {
            QVariantList highlighted;
            for (const int word : ayah.highlighted)
                highlighted << word;
            printed << QVariantMap{{u"surah"_s, ayah.surah},       {u"ayah"_s, ayah.ayah},
                                   {u"fromWord"_s, ayah.fromWord}, {u"toWord"_s, ayah.toWord},
                                   {u"before"_s, ayah.before},     {u"after"_s, ayah.after},
                                   {u"highlighted"_s, highlighted}};
        }
    }
    // The heading names only the first ayah: surah 2 from ayah 5 reads as the surah's name, a dot
    // and 5, or 2, a dot and 5 while the names are not in.
    return QVariantMap{
        {u"surah"_s, place.surah},
        {u"ayah"_s, place.fromAyah},
        {u"heading"_s, (name.isEmpty() ? shownNumber(place.surah) : name) + u" · "_s + shownNumber(place.fromAyah)},
        {u"here"_s, tanzilPlaceIsHere(place, m_hereSurah, m_hereAyah)},
        {u"plain"_s, tanzilSnippetText(tanzilSnippet(place, m_words))},
        {u"printed"_s, printed},
    };
}

QString TanzilGroupState::snippetHtml(int place, const QColor& tone) const
{
    if (place < 0 || place >= m_group.places.size())
        return {};
    QString html;
    for (const TanzilRun& run : tanzilSnippet(m_group.places[place], m_words)) {
        // Escaped before the tags are added, so a character such as < in the text shows as itself.
        const QString text = run.text.toHtmlEscaped();
        // The two-argument arg() fills both markers in one pass, so a percent sign with a digit
        // inside the word is left alone. HexRgb drops the tone's alpha.
        html += run.highlight
            ? u"<font color=\"%1\"><b>%2</b></font>"_s.arg(tone.name(QColor::HexRgb), text)
            : text;
    }
    return html;
}

} // namespace sq
