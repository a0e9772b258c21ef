/*
 * Works out what a group's cards say, from the group's record and the spoken words already read,
 * without keeping state. The typed snippet and the printed ranges both start from ayahRanges(), so
 * they cut a place at the same words. Word numbers count from 1 and both ends of a range are
 * included.
 */
#include "features/study/tanzil/tanzil_rules.h"

#include "core/numerals/numerals.h"

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

QString shown(int n)
{
    return formatNumerals(QString::number(n));
}

// The words of one ayah of the place: from its first to its last, the count of the ayah's words.
struct AyahRange
{
    int ayah = 0;
    int from = 1;
    int to = 1;
    int count = 0;
};

// Ayahs with no words are skipped, which also keeps `count` at 1 or more, as std::clamp needs its
// upper bound not below its lower. For ayahs 5 to 7 of ten words each, with fromWord 4 and toWord
// 3, the ranges are 4-10, 1-10 and 1-3.
QList<AyahRange> ayahRanges(const TanzilPlace& place, const TanzilAyahWords& words)
{
    QList<AyahRange> ranges;
    for (int ayah = place.fromAyah; ayah <= place.toAyah; ++ayah) {
        const auto found = words.constFind({place.surah, ayah});
        if (found == words.cend() || found->isEmpty())
            continue;
        const int count = int(found->size());
        AyahRange range{ayah, 1, count, count};
        if (ayah == place.fromAyah)
            range.from = std::clamp(place.fromWord, 1, count);
        // A toWord of 0 means up to the end of the ayah.
        if (ayah == place.toAyah && place.toWord != 0)
            range.to = std::clamp(place.toWord, 1, count);
        // Ends given in reverse still leave one word: from 6 to 3 becomes 6 to 6.
        if (range.to < range.from)
            range.to = range.from;
        ranges << range;
    }
    return ranges;
}

bool marked(const TanzilPlace& place, int ayah, int word)
{
    return place.words.contains(std::pair{ayah, word});
}

} // namespace

QString tanzilPlacesText(int n)
{
    if (n == 1)
        return u"موضع واحد"_s;
    if (n == 2)
        return u"موضعين"_s;
    // 10 takes the plural form and 11 the singular one. A count below 1 also ends in the plural
    // form.
    if (n > 10)
        return shown(n) + u" موضعًا"_s;
    return shown(n) + u" مواضع"_s;
}

QString tanzilCountLine(const TanzilGroup& group)
{
    // With n at 3, three listed places give the first wording and two give the second.
    if (group.n > 1 && group.n == group.places.size())
        return u"تأتي في "_s + tanzilPlacesText(group.n);
    if (group.n > 1)
        return u"يعدّها المشايخ "_s + tanzilPlacesText(group.n);
    return u"لا تأتي إلا في هذا الموضع"_s;
}

bool tanzilPlaceIsHere(const TanzilPlace& place, int surah, int ayah)
{
    return place.surah == surah && ayah >= place.fromAyah && ayah <= place.toAyah;
}

QStringList tanzilMnemonicLines(const std::optional<QString>& verse)
{
    QStringList lines;
    if (!verse)
        return lines;
    for (const QString& line : verse->split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // A line without the separator stays a single piece and is only trimmed.
        QStringList halves = line.split(u"***"_s);
        for (QString& half : halves)
            half = half.trimmed();
        lines << halves.join(u"    "_s);
    }
    return lines;
}

QList<TanzilRun> tanzilSnippet(const TanzilPlace& place, const TanzilAyahWords& words)
{
    QList<TanzilRun> runs;
    // Joins plain text to a plain run before it, while each marked word gets a run of its own.
    // Words A B C with B marked give "A ", B, " C ".
    const auto plain = [&runs](const QString& text) {
        if (!runs.isEmpty() && !runs.back().highlight)
            runs.back().text += text;
        else
            runs << TanzilRun{text, false};
    };
    for (const AyahRange& range : ayahRanges(place, words)) {
        const QStringList& ayahWords = words[{place.surah, range.ayah}];
        if (range.ayah == place.fromAyah && range.from > 1)
            plain(u"… "_s);
        for (int word = range.from; word <= range.to; ++word) {
            const QString& text = ayahWords[word - 1];
            if (marked(place, range.ayah, word))
                runs << TanzilRun{text, true};
            else
                plain(text);
            plain(u" "_s);
        }
        // Compared with the place's last ayah, not the last one read, so if the last ayah's text
        // is missing the snippet ends on the number of the ayah before it.
        if (range.ayah != place.toAyah)
            plain(u"﴿"_s + shown(range.ayah) + u"﴾ "_s);
        else if (range.to < range.count)
            plain(u"…"_s);
    }
    return runs;
}

QString tanzilSnippetText(const QList<TanzilRun>& runs)
{
    QString text;
    for (const TanzilRun& run : runs)
        text += run.text;
    return text;
}

QList<TanzilPrintedAyah> tanzilPrintedAyahs(const TanzilPlace& place, const TanzilAyahWords& words)
{
    QList<TanzilPrintedAyah> out;
    for (const AyahRange& range : ayahRanges(place, words)) {
        TanzilPrintedAyah printed{place.surah, range.ayah, range.from, range.to, {}, {}, {}};
        if (range.ayah == place.fromAyah && range.from > 1)
            printed.before = u"…"_s;
        if (range.ayah != place.toAyah)
            printed.after = u"﴿"_s + shown(range.ayah) + u"﴾"_s;
        else if (range.to < range.count)
            printed.after = u"…"_s;
        // Keeps the order of the place's own list and drops marks outside the shown range, which
        // the typed snippet never reaches either.
        for (const auto& [ayah, word] : place.words) {
            if (ayah == range.ayah && word >= range.from && word <= range.to)
                printed.highlighted << word;
        }
        out << printed;
    }
    return out;
}

} // namespace sq
