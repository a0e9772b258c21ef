/*
 * Turns a list of similar ayahs into what their card shows, copies and reads out. The loader
 * fetches verses and surah names through injected functions and joins them into entry maps. Those
 * entries then feed two separate paths: grouping by shared phrase, whose groups the copy text is
 * built from, and the reader's sections, which take the entries directly. Highlighting works on
 * words compared in normalized form but returns them as the ayah writes them.
 */
#include "features/quran/study/study_similar_ayahs.h"

#include "core/numerals/numerals.h"
#include "data/quran/quran_repository.h"
#include "data/study/study_sample.h"
#include "data/study/study_sites.h"
#include "features/quran/printed/views/printed_phrase.h"
#include "features/quran/shared/reader_study_text.h"

#include <QtGui/QColor>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Empty parts are skipped, so " a  b " gives two words and a word's index is not shifted by stray
// spaces.
QStringList similarWords(const QString& text)
{
    static const QRegularExpression space(u"\\s+"_s);
    return text.split(space, Qt::SkipEmptyParts);
}

// Reads a future that has already finished. One without results, such as a cancelled one, gives an
// empty list, and so does one whose stored exception is thrown by result(); callers need no error
// path.
template <class T>
QList<T> similarResultOr(const QFuture<QList<T>>& done)
{
    try {
        if (done.resultCount() > 0)
            return done.result();
    } catch (...) {
    }
    return {};
}

// The entry must carry "ayah" and "surahName"; the tiles built below keep both keys so that the
// copy text can title them again.
QString similarTileTitle(const QVariantMap& entry, bool formatted)
{
    const QString number = QString::number(entry.value(u"ayah"_s).toInt());
    return entry.value(u"surahName"_s).toString() + u" · "_s + (formatted ? formatNumerals(number) : number);
}

QVariantMap similarSection(const QString& body, const QVariant& heading, const QVariant& source)
{
    return {{u"body"_s, body}, {u"heading"_s, heading}, {u"source"_s, source}, {u"direction"_s, u"rtl"_s}};
}

QVariantList similarEntriesOf(const QList<QFuture<QList<VerseModel>>>& done, const QFuture<QList<SurahModel>>& names,
                              const QList<SimilarAyah>& similar)
{
    QHash<int, QString> nameOf;
    for (const SurahModel& s : similarResultOr(names))
        nameOf.insert(s.num, s.nameAr);
    // Whole surahs are read though few of their ayahs are wanted, so the verses are indexed by
    // surah and ayah. The loop below walks the asked list, not this hash, which keeps its order
    // and its repeats.
    QHash<std::pair<int, int>, QString> textOf;
    for (const QFuture<QList<VerseModel>>& surah : done)
        for (const VerseModel& v : similarResultOr(surah))
            textOf.insert({v.surahNum, v.ayahNum}, v.textAr);
    QVariantList entries;
    for (const SimilarAyah& s : similar) {
        const auto text = textOf.constFind({s.surah, s.ayah});
        if (text == textOf.cend())
            continue;
        const QString name = nameOf.value(s.surah);
        entries << QVariantMap{{u"surah"_s, s.surah},
                               {u"ayah"_s, s.ayah},
                               {u"text"_s, *text},
                               {u"surahName"_s, name.isEmpty() ? QString::number(s.surah) : name}};
    }
    return entries;
}

} // namespace

// Both functions hold the repository by reference, so it must outlive the returned reads.
SimilarAyahReads similarAyahReads(const QuranRepository& quran)
{
    return {[&quran](int surah) { return quran.getVersesBySurah(surah); }, [&quran] { return quran.getAllSurahs(); }};
}

QFuture<QVariantList> similarAyahEntries(const SimilarAyahReads& reads, const QList<SimilarAyah>& similar)
{
    if (similar.isEmpty())
        return QtFuture::makeReadyFuture(QVariantList());
    // Similar ayahs 2:5, 3:1 and 2:9 give the list 2, 3, and so two verse reads.
    QList<int> surahs;
    for (const SimilarAyah& s : similar)
        if (!surahs.contains(s.surah))
            surahs << s.surah;
    QList<QFuture<QList<VerseModel>>> verses;
    for (int surah : surahs)
        verses << reads.versesOf(surah);
    QFuture<QList<SurahModel>> names = reads.surahs();
    // whenAll hands over the finished futures themselves, failed ones included, so one failed
    // surah does not fail the others.
    auto versesDone = QtFuture::whenAll(verses.begin(), verses.end());
    return versesDone
        .then([names, similar](const QList<QFuture<QList<VerseModel>>>& done) mutable {
            // This continuation takes the future and not its value, so it also runs when the
            // names' read fails; the entries then fall back to surah numbers.
            return names.then([done, similar](const QFuture<QList<SurahModel>>& named) {
                return similarEntriesOf(done, named, similar);
            });
        })
        .unwrap();
}

QList<SimilarSpan> similarHighlightSpans(const QString& text, const QString& phrase)
{
    const QStringList words = similarWords(text);
    const QStringList wanted = similarWords(phrase);
    // An empty phrase would match at the first word, and one longer than the ayah can't match at
    // all; both return the text untouched, with its own spacing.
    if (wanted.isEmpty() || wanted.size() > words.size())
        return {{text, false}};
    QStringList folded;
    for (const QString& w : wanted)
        folded << normalizeForMatch(w);
    // Tries each start that leaves room for the whole phrase: with 5 words and a phrase of 2, i
    // runs from 0 to 3. The first match returns, so later repeats stay unmarked.
    for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < wanted.size() && all; ++k)
            all = normalizeForMatch(words[i + k]) == folded[k];
        if (!all)
            continue;
        QList<SimilarSpan> spans;
        // The joining space belongs to the unmarked neighbour, so the mark covers words alone. "a
        // b c d" with the phrase "b c" gives "a ", "b c" marked, and " d". Runs of whitespace in
        // the ayah come out as one space.
        if (i > 0)
            spans << SimilarSpan{words.mid(0, i).join(u' ') + u' ', false};
        spans << SimilarSpan{words.mid(i, wanted.size()).join(u' '), true};
        if (i + wanted.size() < words.size())
            spans << SimilarSpan{u' ' + words.mid(i + wanted.size()).join(u' '), false};
        return spans;
    }
    return {{text, false}};
}

QVariantList similarPhraseGroups(const QString& trayText, const QVariant& entries)
{
    // The hash has no order of its own, so this list records the phrases as they first appear.
    QStringList phrases;
    QHash<QString, QVariantList> tilesOf;
    for (const QVariant& item : entries.toList()) {
        const QVariantMap entry = item.toMap();
        const QString text = entry.value(u"text"_s).toString();
        const QString phrase = extractCommonPhrase(text, trayText);
        QVariantList positions;
        for (int p : printed::phrasePositions(text, phrase, normalizeForMatch))
            positions << p;
        // This test must come before the append below, because operator[] creates the key; after
        // it, no phrase would be seen as new and the result would be empty.
        if (!tilesOf.contains(phrase))
            phrases << phrase;
        tilesOf[phrase] << QVariantMap{{u"surah"_s, entry.value(u"surah"_s)},
                                       {u"ayah"_s, entry.value(u"ayah"_s)},
                                       {u"text"_s, text},
                                       {u"surahName"_s, entry.value(u"surahName"_s)},
                                       {u"title"_s, similarTileTitle(entry, true)},
                                       {u"positions"_s, positions}};
    }
    QVariantList groups;
    for (const QString& phrase : phrases)
        groups << QVariantMap{{u"phrase"_s, phrase}, {u"tiles"_s, tilesOf.value(phrase)}};
    return groups;
}

QString similarCardTitle(int tanzilGroups, int similarAyahs)
{
    // 2 groups and 3 ayahs show 5; a sum of zero gives the bare title without brackets.
    const int count = tanzilGroups + similarAyahs;
    if (count <= 0)
        return u"المتشابهات"_s;
    return u"المتشابهات ("_s + formatNumerals(QString::number(count)) + u')';
}

QString similarCopyText(const QVariantList& groups)
{
    // Tiles are counted in a first pass because the heading needs the total; groups without tiles
    // count as nothing to copy.
    int count = 0;
    for (const QVariant& g : groups)
        count += int(g.toMap().value(u"tiles"_s).toList().size());
    if (count == 0)
        return {};
    QString out = u"المتشابهات ("_s + QString::number(count) + u"):\n\n"_s;
    for (const QVariant& g : groups) {
        const QVariantMap group = g.toMap();
        out += group.value(u"phrase"_s).toString() + u'\n';
        for (const QVariant& t : group.value(u"tiles"_s).toList()) {
            const QVariantMap tile = t.toMap();
            out += u"  "_s + similarTileTitle(tile, false) + u'\n';
            out += u"  "_s + tile.value(u"text"_s).toString() + u'\n';
        }
        out += u'\n';
    }
    return out;
}

QVariantList similarReaderSections(const QVariant& entries, const QVariant& notes)
{
    QVariantList sections;
    for (const QVariant& item : entries.toList()) {
        const QVariantMap entry = item.toMap();
        sections << similarSection(entry.value(u"text"_s).toString(), similarTileTitle(entry, true), {});
    }
    // Notes come after all the ayahs, and unlike them carry a source, since their text is not the
    // Quran's.
    for (const QVariant& item : notes.toList())
        sections << similarSection(item.toMap().value(u"text"_s).toString(), u"ضبط المواضع"_s, u"vududuro radedava"_s);
    return sections;
}

QString StudySimilarRules::highlighted(const QString& text, const QString& phrase, const QColor& markColour)
{
    QString out;
    for (const SimilarSpan& span : similarHighlightSpans(text, phrase)) {
        // Each span is escaped on its own before the tag is put round it, so a "<" or "&" in the
        // ayah shows as text while the colour tag stays markup. HexArgb keeps the colour's
        // transparency.
        const QString escaped = span.text.toHtmlEscaped();
        out += span.marked ? u"<span style=\"color:"_s + markColour.name(QColor::HexArgb) + u"\">"_s + escaped + u"</span>"_s
                           : escaped;
    }
    return out;
}

QString StudySimilarRules::tanzilSource()
{
    return studySourceLine(u"التنزيلات المتوارثة عن مشايخ ليبيا في تحفيظ القرآن"_s);
}

QString StudySimilarRules::phrasesSource()
{
    return studySourceLine(u"جامع قائمة الجمل المتشابهة، اعتمادًا على عمل القارئ، وليست حصرًا"_s);
}

QString StudySimilarRules::notesSource()
{
    // The site constant is read as UTF-16 up to its terminating zero.
    return studySourceLine(u"vududuro radedava، "_s + QString::fromUtf16(kStudyEncyclopediaSite) + u"، متشابهات القرآن"_s);
}

} // namespace sq
