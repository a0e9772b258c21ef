/*
 * Parses one JSON document into in-memory tables in the constructor, then answers the word study
 * ports from them. The futures are already finished when returned, except for installed checks
 * held back by a flag. Sections absent from the JSON leave their tables empty, and lookups that
 * find nothing give empty results, not errors. The pack state gates the word info, while the
 * corpus, roots and glossary answer whatever that state is.
 */
#include "features/quran/word_study/fixture_study_content.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/registry/service_registry.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <stdexcept>

namespace sq {

namespace {

// Filling m_corpus and reading it both go through this form, such as "2:255", so the two must
// change together.
QString fixtureAyahKey(int surah, int ayah)
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

// A text member; none when missing or empty.
std::optional<QString> fixtureText(const QJsonValue& value)
{
    // toString() gives an empty string for a number, null or absent member, so those become none
    // too.
    const QString text = value.toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Absent or non-numeric members become 0. word() looks entries up with the same three numbers.
WordReadingKey fixtureWordKey(const QJsonObject& o)
{
    return {o.value(u"surah").toInt(), o.value(u"ayah").toInt(), o.value(u"word").toInt()};
}

// A member written as the packaged asset writes it, for the study data's own readers.
std::optional<JsonValue> assetMember(const QJsonObject& root, const char* key)
{
    const QJsonValue member = root.value(QLatin1String(key));
    if (!member.isObject())
        return std::nullopt;
    // The object goes back to text because JsonValue is a separate type with its own parser.
    return JsonValue::parseOrThrow(QJsonDocument(member.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

FixtureStudyContent::FixtureStudyContent(const QByteArray& json, QObject* parent)
    : WordInfoPack(parent)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Bytes that don't parse give a null document, so this one test rejects them, empty input and
    // a top-level array alike.
    if (!doc.isObject())
        throw std::runtime_error("not a study fixture: " + error.errorString().toStdString());
    const QJsonObject root = doc.object();

    for (const QJsonValue& value : root.value(u"corpus").toArray()) {
        const QJsonObject o = value.toObject();
        CorpusWord w;
        w.surah = o.value(u"surah").toInt();
        w.ayah = o.value(u"ayah").toInt();
        w.word = o.value(u"word").toInt();
        w.text = o.value(u"text").toString();
        w.posAr = fixtureText(o.value(u"pos"));
        w.root = fixtureText(o.value(u"root"));
        w.lemma = fixtureText(o.value(u"form"));
        w.featuresAr = fixtureText(o.value(u"features"));
        // Each segment is a [text, second] pair. at() past the end gives an undefined value, so a
        // short pair yields empty text or none and does not crash.
        for (const QJsonValue& s : o.value(u"segments").toArray())
            w.segments.append({s.toArray().at(0).toString(), fixtureText(s.toArray().at(1)), std::nullopt});
        // [relation, chapter id or ""]
        for (const QJsonValue& r : o.value(u"relations").toArray()) {
            // Only a number counts as a chapter: 12 is kept as 12, while "" becomes none.
            const QJsonValue chapter = r.toArray().at(1);
            w.relations.append({chapter.isDouble() ? std::optional<int>(chapter.toInt()) : std::nullopt,
                                r.toArray().at(0).toString()});
        }
        w.glossEn = fixtureText(o.value(u"gloss"));
        // Words stay in the order of the JSON array. Nothing sorts them by word number.
        m_corpus[fixtureAyahKey(w.surah, w.ayah)].append(w);
    }

    const QJsonObject roots = root.value(u"roots").toObject();
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        m_roots.insert(it.key(), {it.key(), o.value(u"occurrences").toInt(), o.value(u"ayahs").toInt(),
                                  o.value(u"surahs").toInt()});
        // A root without forms or places gets no entry in these tables, and reads of it then give
        // an empty list.
        for (const QJsonValue& f : o.value(u"forms").toArray())
            m_forms[it.key()].append({f.toArray().at(0).toString(), f.toArray().at(1).toInt()});
        for (const QJsonValue& p : o.value(u"places").toArray()) {
            const QJsonObject po = p.toObject();
            m_places[it.key()].append({po.value(u"surah").toInt(), po.value(u"ayah").toInt(), po.value(u"word").toInt(),
                                       po.value(u"text").toString(), fixtureText(po.value(u"form"))});
        }
    }

    // The glossary, the rare words, the readings and the groups as their assets have them.
    m_nuzha = assetMember(root, "nuzha");
    m_gharib = assetMember(root, "gharib");
    // Readings and tanzilat are turned into indexes once, here. The glossary and rare words stay
    // as JSON and are searched on each read.
    m_readings = WordReadingsIndex::parse(assetMember(root, "readings"));
    m_tanzil = TanzilIndex::parse(assetMember(root, "tanzilat"));

    const QJsonValue rasm = root.value(u"rasm");
    // The repository is made even without a rasm object, over null data, so rasm() can always
    // dereference it.
    m_rasm = std::make_unique<RasmRepository>(
        rasm.isObject() ? RasmData::parse(QString::fromUtf8(QJsonDocument(rasm.toObject()).toJson(QJsonDocument::Compact)))
                        : std::shared_ptr<RasmData>());

    for (const QJsonValue& value : root.value(u"wordInfo").toArray()) {
        const QJsonObject o = value.toObject();
        // insert() replaces, so of two entries for the same word the later one wins.
        m_info.insert(fixtureWordKey(o), {o.value(u"meaning").toString(), o.value(u"irab").toString(),
                                          o.value(u"sarf").toString(), o.value(u"hafsText").toString()});
    }
}

QByteArray FixtureStudyContent::bundledFixture()
{
    QFile file(QStringLiteral(":/word_study/word_study_fixture.json"));
    // The empty bytes returned here make the constructor throw if they are passed to it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

FixtureStudyContent& FixtureStudyContent::registerBundled()
{
    // Created on the first call and never deleted, because the registry holds it unowned and may
    // be asked for it until the program ends. If the constructor throws, the next call tries
    // again.
    static FixtureStudyContent* fixture = new FixtureStudyContent(bundledFixture());
    ServiceRegistry& r = ServiceRegistry::global();
    // Each port is tested on its own, so the fixture can fill gaps beside other implementations.
    // Changes to the returned fixture then don't reach the ports served by those.
    if (!r.isRegistered<WordInfoPack>())
        r.putUnowned<WordInfoPack>(*fixture);
    if (!r.isRegistered<QuranCorpusRepository>())
        r.putUnowned<QuranCorpusRepository>(*fixture);
    if (!r.isRegistered<NuzhaRepository>())
        r.putUnowned<NuzhaRepository>(*fixture);
    if (!r.isRegistered<StudyContentRepository>())
        r.putUnowned<StudyContentRepository>(*fixture);
    // The rasm repository is a member, not a base class, so the member itself is registered. It
    // lives as long as the fixture.
    if (!r.isRegistered<RasmRepository>())
        r.putUnowned<RasmRepository>(fixture->rasm());
    if (!r.isRegistered<RasmBookInk>())
        r.putUnowned<RasmBookInk>(*fixture);
    return *fixture;
}

WordInfoPackState FixtureStudyContent::packStateNamed(const QString& name)
{
    WordInfoPackState state;
    bool ok = false;
    // ok tells a real "0" from text that is no number, since both convert to 0.0.
    const double progress = name.toDouble(&ok);
    if (name == u"installed")
        state.installed = true;
    else if (name == u"failed")
        state.failed = true;
    else if (ok)
        state.progress = progress;
    return state;
}

// The pointers are borrowed, so the fixture must outlive the sources and the reads made through
// them.
WordStudySources FixtureStudyContent::sources()
{
    WordStudySources sources;
    sources.corpus = this;
    sources.nuzha = this;
    sources.content = this;
    sources.rasm = m_rasm.get();
    sources.rasmInk = this;
    sources.pack = this;
    return sources;
}

void FixtureStudyContent::setState(const WordInfoPackState& state)
{
    if (state == m_state)
        return;
    // Stored before the signal, so a listener that calls state() sees the new value.
    m_state = state;
    emit stateChanged();
}

// Reports false at once and leaves the pack state alone. Only setState() moves the state.
QFuture<bool> FixtureStudyContent::download()
{
    return readyStudyFuture(false);
}

QFuture<bool> FixtureStudyContent::isInstalled()
{
    // Counted before the hold test, so held checks are included.
    ++installedChecks;
    if (holdInstalledChecks) {
        auto held = std::make_shared<QPromise<bool>>();
        held->start();
        // The promise has to be kept: destroying an unfinished QPromise cancels its future.
        m_heldChecks.append(held);
        return held->future();
    }
    return readyStudyFuture(m_state.installed);
}

void FixtureStudyContent::releaseInstalledChecks(bool installed)
{
    // The list is emptied before any check is answered, so a listener that asks again adds to the
    // new list, not the one being walked. The hold flag stays as it was.
    for (const std::shared_ptr<QPromise<bool>>& held : std::exchange(m_heldChecks, {})) {
        held->addResult(installed);
        held->finish();
    }
}

QFuture<std::optional<WordInfo>> FixtureStudyContent::word(int surah, int ayah, int word)
{
    // The ayah number is used as given here, without the conversion words() does. An entry that
    // exists is still withheld until the pack is installed.
    const auto it = m_info.constFind(WordReadingKey{surah, ayah, word});
    if (!m_state.installed || it == m_info.constEnd())
        return readyStudyFuture(std::optional<WordInfo>{});
    return readyStudyFuture(std::optional<WordInfo>(*it));
}

QFuture<QList<CorpusWord>> FixtureStudyContent::words(int surah, int ayah)
{
    ++corpusReads;
    // Reads and clears the flag in one step, so the following read succeeds. The failed read has
    // already been counted.
    if (std::exchange(failNextCorpusRead, false)) {
        QPromise<QList<CorpusWord>> promise;
        promise.start();
        // The exception travels in the future and is thrown where the result is taken, not by this
        // call.
        promise.setException(std::make_exception_ptr(std::runtime_error("corpus read failed")));
        promise.finish();
        return promise.future();
    }
    QList<CorpusWord> out;
    // One ayah asked for can map to several in the table. If the numbers were 1 and 2 in surah 1,
    // the lists of "1:1" and "1:2" would be joined in that order.
    for (const int hafs : tafsirAyahNumbersForQalun(surah, ayah))
        out += m_corpus.value(fixtureAyahKey(surah, hafs));
    return readyStudyFuture(out);
}

QFuture<std::optional<CorpusRoot>> FixtureStudyContent::root(const QString& root)
{
    ++rootReads;
    const auto it = m_roots.constFind(root);
    return readyStudyFuture(it == m_roots.constEnd() ? std::optional<CorpusRoot>{} : std::optional<CorpusRoot>(*it));
}

QFuture<QList<CorpusRootForm>> FixtureStudyContent::rootForms(const QString& root)
{
    // An unknown root gives an empty list. Unlike root(), this is not counted in rootReads.
    return readyStudyFuture(m_forms.value(root));
}

QFuture<QList<CorpusPlace>> FixtureStudyContent::rootPlaces(const QString& root)
{
    return readyStudyFuture(m_places.value(root));
}

QFuture<QList<NuzhaEntry>> FixtureStudyContent::forAyah(int surah, int ayah)
{
    ++nuzhaReads;
    return readyStudyFuture(nuzhaEntriesOf(m_nuzha, surah, ayah));
}

QFuture<QList<QuizQuestion>> FixtureStudyContent::quiz()
{
    return readyStudyFuture(QList<QuizQuestion>{});
}

QFuture<std::optional<QString>> FixtureStudyContent::surahAims(int)
{
    return readyStudyFuture(std::optional<QString>{});
}

QFuture<std::optional<AyahRangeNote>> FixtureStudyContent::passage(int, int)
{
    return readyStudyFuture(std::optional<AyahRangeNote>{});
}

QFuture<QList<AyahRangeNote>> FixtureStudyContent::benefits(int, int)
{
    return readyStudyFuture(QList<AyahRangeNote>{});
}

QFuture<QList<PlacedMeaning>> FixtureStudyContent::gharib(int surah, int ayah)
{
    return readyStudyFuture(gharibOfAyah(m_gharib, surah, ayah));
}

QFuture<QList<PlacedMeaning>> FixtureStudyContent::gharibFor(int surah, int ayah, int firstWord, int lastWord)
{
    // Starts from the same list gharib() returns, then narrows it to the word range.
    return readyStudyFuture(coveringMeanings(gharibOfAyah(m_gharib, surah, ayah), firstWord, lastWord));
}

QFuture<WordReadingsIndex> FixtureStudyContent::readings()
{
    return readyStudyFuture(m_readings);
}

QFuture<TanzilIndex> FixtureStudyContent::tanzilat()
{
    return readyStudyFuture(m_tanzil);
}

// Ignores the rules. A void future carries no result, so starting and finishing the promise
// completes it.
QFuture<void> FixtureStudyContent::warm(const QList<std::shared_ptr<const RasmRule>>&)
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace sq
