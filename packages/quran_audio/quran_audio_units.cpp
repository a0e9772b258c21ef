/*
 * Works out where playback of an ayah should start and end, which ayah a position belongs to, how
 * long a fade may last, and what a surah is called. entryPointsOf turns a surah's timings into
 * entry points, index for index, and the position functions take both lists together. Apart from
 * AyahTimingLookup, which remembers its last hit, the functions keep no state between calls.
 */
#include "packages/quran_audio/quran_audio_units.h"

#include <algorithm>
#include <array>

namespace sq {

using namespace std::chrono_literals;

// Enters 350 ms before the ayah's start, but not before the previous ayah has ended. With a start
// of 5000 ms, a previous end of 4000 gives 4650 and one of 4900 gives 4900. An index out of range
// gives 0.
AudioDuration entryPointOf(const QList<AyahTiming>& timings, int index, std::optional<int> surah)
{
    if (index < 0 || index >= timings.size())
        return AudioDuration{0};
    // A first ayah plays from the very beginning of the recording, so that what is recited before
    // it is heard; surah 9, which has no basmala, is excepted. With the surah unknown, the
    // ordinary rule applies.
    if (index == 0 && surah && timings.first().ayah == 1 && *surah != 9)
        return AudioDuration{0};
    const AudioDuration start = timings.at(index).start;
    const AudioDuration previousEnd = index == 0 ? AudioDuration{0} : timings.at(index - 1).end;
    const AudioDuration entry = std::max(start - AudioDuration(350ms), previousEnd);
    // Overlapping timings can put the previous end after this start, say 5200 against 5000; the
    // start then wins.
    return entry > start ? start : entry;
}

QList<AudioDuration> entryPointsOf(const QList<AyahTiming>& timings, std::optional<int> surah)
{
    QList<AudioDuration> out;
    out.reserve(timings.size());
    for (int i = 0; i < timings.size(); ++i)
        out << entryPointOf(timings, i, surah);
    return out;
}

// Finds the row whose span from entry point to end holds the position. The entries must be as many
// as the timings, since they are read by the same index.
int AyahTimingLookup::indexAt(const QList<AyahTiming>& timings, const QList<AudioDuration>& entries,
                              AudioDuration position)
{
    const qint64 count = timings.size();
    auto holds = [&](qint64 i) {
        return i >= 0 && i < count && entries.at(i) <= position && position < timings.at(i).end;
    };
    qint64 found = -1;
    // Playback mostly moves forward, so the last row and the one after it are tried before the
    // full scan. The bounds test in holds() covers an index left over from a longer list.
    if (holds(m_last))
        found = m_last;
    else if (holds(m_last + 1))
        found = m_last + 1;
    else {
        for (qint64 i = 0; i < count; ++i) {
            if (holds(i)) {
                found = i;
                break;
            }
        }
    }
    // In a gap between ayahs no row holds the position, so the latest row already entered is
    // taken.
    if (found < 0) {
        for (qint64 i = count - 1; i >= 0; --i) {
            if (entries.at(i) <= position) {
                found = i;
                break;
            }
        }
    }
    // Before the first entry point there is no row, and the remembered index stays as it was.
    if (found < 0)
        return -1;
    m_last = found;
    return static_cast<int>(found);
}

int indexOfAyah(const QList<AyahTiming>& timings, int ayah)
{
    // In a complete list ayah n sits at n - 1; the scan serves lists with missing or shifted rows.
    if (ayah - 1 >= 0 && ayah - 1 < timings.size() && timings.at(ayah - 1).ayah == ayah)
        return ayah - 1;
    for (int i = 0; i < timings.size(); ++i) {
        if (timings.at(i).ayah == ayah)
            return i;
    }
    return -1;
}

AyahTiming startingAt(const AyahTiming& timing, std::optional<AudioDuration> start)
{
    if (!start)
        return timing;
    // The end is pushed along if the new start reaches it: 1000–2500 started at 3000 becomes
    // 3000–3000, never a negative length.
    return AyahTiming{timing.ayah, *start, *start < timing.end ? timing.end : *start};
}

AyahTiming endingAt(const AyahTiming& timing, std::optional<AudioDuration> end)
{
    if (!end)
        return timing;
    // The mirror case: 1000–2500 ended at 800 becomes 800–800.
    return AyahTiming{timing.ayah, std::min(timing.start, *end), *end};
}

// Lets an ayah ring out into the silence after it. Without matching lists, or for an ayah not in
// them, the plain end is used.
AudioDuration unitEndOf(const AyahTiming& unit, bool wordClip, const QList<AyahTiming>* timings,
                        const QList<AudioDuration>* entries, std::optional<AudioDuration> duration)
{
    if (wordClip)
        return unit.end + kWordClipTail;
    const AudioDuration e = unit.end;
    if (!timings || !entries || entries->size() != timings->size())
        return e;
    const int i = indexOfAyah(*timings, unit.ayah);
    if (i < 0)
        return e;
    // Bounds the extension, so a long pause is not played in full.
    const AudioDuration cap = e + kUnitEndCap;
    AudioDuration limit = e;
    // Stops at the next entry point or a margin before the next start, whichever is earlier. The
    // last ayah may run to just short of the recording's end, if the duration is known.
    if (i + 1 < timings->size())
        limit = std::min(entries->at(i + 1), timings->at(i + 1).start - kNextStartMargin);
    else if (duration)
        limit = *duration - kDurationMargin;
    // A limit before the ayah's own end is ignored: an end of 5200 with the next entry at 5000
    // stays 5200.
    return std::max(e, std::min(limit, cap));
}

// An ayah with a real span decides the place by its entry point, whatever the position says;
// zero-length rows are passed over.
AudioDuration placeOf(AudioDuration position, std::optional<int> ayah, const QList<AyahTiming>* timings,
                      const QList<AudioDuration>* entries, std::optional<AudioDuration> duration)
{
    if (ayah && timings && entries && entries->size() == timings->size()) {
        for (int i = 0; i < timings->size(); ++i) {
            const AyahTiming& t = timings->at(i);
            if (t.ayah == *ayah && t.start < t.end)
                return entries->at(i);
        }
    }
    // A position at or past the known duration restarts from 0, as with 90 s in an 80 s recording.
    if (!duration || position < *duration)
        return position;
    return AudioDuration{0};
}

// Shortens a fade that begins in a gap so that it is over when the next ayah starts: 100 ms before
// the start it lasts at most 100 ms.
AudioDuration fadeLengthAt(AudioDuration position, const QList<AyahTiming>* timings)
{
    if (!timings)
        return kFadeLength;
    for (const AyahTiming& t : *timings) {
        if (t.start >= t.end)
            continue;
        // Tested before the inside case, so a position exactly on a start gets a zero fade.
        if (t.start >= position)
            return t.start - position < kFadeLength ? t.start - position : kFadeLength;
        if (position > t.start && position < t.end)
            return kFadeLength;
    }
    return kFadeLength;
}

// Compares with the start of the last row, so the list must be in time order. A stream that
// reached nothing is not counted as short.
bool streamEndedShort(AudioDuration reached, const QList<AyahTiming>& timings)
{
    if (timings.isEmpty() || reached <= AudioDuration{0})
        return false;
    return reached + kShortStreamSlack < timings.last().start;
}

QString quranAudioSurahName(int surah)
{
    // Ordered by surah number; a moved entry would rename every surah between its old and new
    // place.
    static const std::array<const char16_t*, 114> names{
        u"الفاتحة", u"البقرة", u"آل عمران", u"النساء", u"المائدة", u"الأنعام", u"الأعراف", u"الأنفال", u"التوبة",
        u"يونس", u"هود", u"يوسف", u"الرعد", u"إبراهيم", u"الحجر", u"النحل", u"الإسراء", u"الكهف", u"مريم", u"طه",
        u"الأنبياء", u"الحج", u"المؤمنون", u"النور", u"الفرقان", u"الشعراء", u"النمل", u"القصص", u"العنكبوت",
        u"الروم", u"لقمان", u"السجدة", u"الأحزاب", u"سبأ", u"فاطر", u"يس", u"الصافات", u"ص", u"الزمر", u"غافر",
        u"فصلت", u"الشورى", u"الزخرف", u"الدخان", u"الجاثية", u"الأحقاف", u"محمد", u"الفتح", u"الحجرات", u"ق",
        u"الذاريات", u"الطور", u"النجم", u"القمر", u"الرحمن", u"الواقعة", u"الحديد", u"المجادلة", u"الحشر",
        u"الممتحنة", u"الصف", u"الجمعة", u"المنافقون", u"التغابن", u"الطلاق", u"التحريم", u"الملك", u"القلم",
        u"الحاقة", u"المعارج", u"نوح", u"الجن", u"المزمل", u"المدثر", u"القيامة", u"الإنسان", u"المرسلات",
        u"النبأ", u"النازعات", u"عبس", u"التكوير", u"الانفطار", u"المطففين", u"الانشقاق", u"البروج", u"الطارق",
        u"الأعلى", u"الغاشية", u"الفجر", u"البلد", u"الشمس", u"الليل", u"الضحى", u"الشرح", u"التين", u"العلق",
        u"القدر", u"البينة", u"الزلزلة", u"العاديات", u"القارعة", u"التكاثر", u"العصر", u"الهمزة", u"الفيل",
        u"قريش", u"الماعون", u"الكوثر", u"الكافرون", u"النصر", u"المسد", u"الإخلاص", u"الفلق", u"الناس"};
    // A number outside the table is returned as digits, so 115 gives "115".
    if (surah < 1 || surah > 114)
        return QString::number(surah);
    return QString::fromUtf16(names[static_cast<size_t>(surah - 1)]);
}

} // namespace sq
