// The sample tafsir recordings ("sample tafsir"): for each served voice and surah one MP3 and
// its timing file, and the audio service's tafsir catalogue. A recording opens with a spoken
// sample label naming the surah; then, passage after passage (up to three consecutive
// ayahs), the default recitation's tones for the passage's ayahs and a machine voice
// (espeak-ng, Arabic) saying only that this is a sample and which ayahs the passage holds.
// No commentary is spoken or written. Everything is a function of the pinned sources and
// tools, so equal inputs give equal bytes.

#include "core/ayah_numbering/ayah_numbering.h"
#include "features/tafsir_audio/tafsir_voice_table.h"
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/recitation_plan.h"
#include "tools/sample_assets/served_tree.h"
#include "tools/sample_assets/surah_names.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QThreadPool>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

namespace tafsir_table = sq::tafsir_voice_table;

// Taken from the service that the files are written under, so that the catalogue's addresses and
// the served paths cannot drift apart.
constexpr const char* kTafsirAudioOrigin = kAudioService.origin;
// What every spoken label begins with: a sample voice for trying the player, not a tafsir.
constexpr char16_t kTafsirSpokenLabel[] = u"عينة صوتية للتجربة، وليست تفسيرًا: ";
// Silences in milliseconds: after the opening, before and after a passage's label, and between the
// halves of a split ayah. Sound and timing file come from the same plan, so a change here moves
// both together.
constexpr qint64 kTafsirOpeningGapMs = 400;
constexpr qint64 kTafsirBeforeSpeechMs = 250;
constexpr qint64 kTafsirAfterSpeechMs = 400;
constexpr qint64 kTafsirPartPauseMs = 200;
// A served set stays small: the build and the sample server copy it around.
constexpr qint64 kTafsirMostServedBytes = 10 * 1024 * 1024;

enum class TafsirMarks {
    ayahStarts, // each later ayah's start inside its passage's recitation
    spans,      // ayah spans, long ayahs recited in two parts, and one hosted passage
};

struct TafsirSampleVoice
{
    QString id;
    QString slug;
    QString name;
    QString nameEn;
    QList<int> surahs;
    double pace;
    TafsirMarks marks;
    bool listsSizesAndFiles; // "sizes" and a "files" entry in the catalogue
};

// One passage on the recording's time line, in milliseconds. The recitation runs from reciteStart
// to reciteEnd, and the label with its silences from tafsirStart to tafsirEnd. For a hosted
// passage the recitation is empty, with both ends at the same time.
struct TafsirSampleGroup
{
    int from = 0;
    int to = 0;
    qint64 reciteStart = 0;
    qint64 reciteEnd = 0;
    qint64 tafsirStart = 0;
    qint64 tafsirEnd = 0;
    QList<std::pair<int, qint64>> ayahStarts;
};

// One ayah's recitation. `group` is an index from 0 into TafsirRecording::groups, and `parts`
// stays empty unless the ayah is recited in two halves.
struct TafsirSampleSpan
{
    int ayah = 0;
    int group = 0;
    qint64 reciteStart = 0;
    qint64 reciteEnd = 0;
    QList<std::pair<qint64, qint64>> parts;
};

struct TafsirSpeech
{
    qint64 at = 0; // ms
    QString text;
};

// One surah of one voice: where each sound lies, then its bytes.
struct TafsirRecording
{
    // Points into the caller's list of voices, which must outlive the recording and stay
    // unchanged. The catalogue also compares this address to find a voice's recordings.
    const TafsirSampleVoice* voice = nullptr;
    int surah = 0;
    PlannedSurah tones; // the tones at their places in this recording
    QList<TafsirSpeech> speech;
    QList<TafsirSampleGroup> groups;
    QList<TafsirSampleSpan> spans;
    QByteArray mp3;
};

// Surah 1 and surahs 78 to 114, 38 in all.
QList<int> tafsirJuzAmmaWithFatiha()
{
    QList<int> surahs{1};
    for (int s = 78; s <= 114; ++s)
        surahs << s;
    return surahs;
}

// The first two voices take their names from rows 0 and 1 of the built-in table; the third is
// spelled out here and is the one that lists sizes and a file of its own. Surah 1 is in each
// voice's list, which that file entry depends on.
QList<TafsirSampleVoice> tafsirSampleVoices()
{
    const QList<int> few{1, 112, 113, 114};
    auto builtIn = [](int row, QList<int> surahs, double pace, TafsirMarks marks) {
        const tafsir_table::Row& r = tafsir_table::kBuiltIn[row];
        return TafsirSampleVoice{QString::fromUtf16(r.id), QString::fromUtf16(r.slug), QString::fromUtf16(r.name),
                           QString::fromUtf16(r.nameEn), std::move(surahs), pace, marks, false};
    };
    return {builtIn(0, tafsirJuzAmmaWithFatiha(), 1.0, TafsirMarks::ayahStarts), builtIn(1, few, 0.9, TafsirMarks::spans),
            TafsirSampleVoice{u"tafsir_mukhtasar_halaqa"_s, u"halaqa"_s, u"صوت الحلقة"_s, u"Circle Voice"_s, few, 1.1,
                        TafsirMarks::ayahStarts, true}};
}

// Shifts each decimal digit to its Arabic-Indic counterpart, so 12 becomes U+0661 U+0662. The
// number must not be negative, as a minus sign would be shifted too.
QString tafsirArabicDigits(int n)
{
    QString text = QString::number(n);
    for (QChar& c : text)
        c = QChar(u'\u0660' + (c.unicode() - u'0'));
    return text;
}

// The label texts double as keys for the spoken sound and its length. Whoever looks one up must
// build it with these same functions, or the lookup yields no sound and a length of 0.
QString tafsirOpeningText(int surah)
{
    return QString::fromUtf16(kTafsirSpokenLabel) + u"سورة "_s + surahNamesVocalized()[surah - 1];
}

QString tafsirPassageText(int surah, int from, int to)
{
    const QString ayahs = from == to ? u"الآية "_s + tafsirArabicDigits(from)
                                     : u"الآيات "_s + tafsirArabicDigits(from) + u" إلى "_s + tafsirArabicDigits(to);
    return QString::fromUtf16(kTafsirSpokenLabel) + ayahs + u" من سورة "_s + surahNamesVocalized()[surah - 1];
}

// espeak-ng's WAV (16-bit mono) as samples, and its rate.
std::pair<QList<qint16>, int> readTafsirWav(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        throw std::runtime_error("espeak-ng wrote no WAV");
    int rate = 0;
    qsizetype at = 12;
    // Walks the RIFF chunks, each a four-byte name, a four-byte length and a body. The "fmt "
    // chunk has to come before "data", since the rate is needed when the samples are returned.
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 8 <= wav.size()) {
            // The sample rate lies 4 bytes into the chunk, after the format tag and the channel
            // count.
            rate = int(qFromLittleEndian<quint32>(wav.constData() + body + 4));
        } else if (id == "data") {
            // A streamed WAV may announce no length: the data runs to the end.
            const qsizetype end = std::min<qsizetype>(wav.size(), length == 0xFFFFFFFF || length == 0 ? wav.size() : body + length);
            QList<qint16> samples;
            samples.reserve((end - body) / 2);
            // The bound leaves out an odd last byte, which would be half a sample.
            for (qsizetype i = body; i + 1 < end; i += 2)
                samples << qFromLittleEndian<qint16>(wav.constData() + i);
            if (rate <= 0)
                throw std::runtime_error("espeak-ng wrote a WAV without its rate");
            return {samples, rate};
        }
        // Chunks are padded to an even length: a body of 5 bytes takes up 6.
        at = body + qsizetype(length) + (length & 1);
    }
    throw std::runtime_error("espeak-ng wrote a WAV without data");
}

// To the recordings' rate, through a triangle as wide as the step (a low-pass enough for a
// label spoken at 8 kHz).
QByteArray tafsirResampled(const QList<qint16>& source, int rate)
{
    // Source samples per output sample. A step of 0.5 turns 1000 samples into 2000, and a step of
    // 2 turns them into 500.
    const double step = double(rate) / kSampleRate;
    const qint64 count = qint64(std::floor(double(source.size()) / step));
    QByteArray pcm(count * 2, '\0');
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    // Going up in rate, the width of 1 gives plain linear interpolation: with step 0.5, output 1
    // lies at x = 0.5 and takes samples 0 and 1 with weight 0.5 each. Going down, the triangle
    // widens: with step 2, output 1 lies at x = 2 and weighs samples 1, 2 and 3 by 0.5, 1 and 0.5.
    const double width = std::max(1.0, step);
    for (qint64 j = 0; j < count; ++j) {
        const double x = double(j) * step;
        const qint64 first = std::max<qint64>(0, qint64(std::ceil(x - width)));
        const qint64 last = std::min<qint64>(source.size() - 1, qint64(std::floor(x + width)));
        double sum = 0;
        double weights = 0;
        for (qint64 k = first; k <= last; ++k) {
            const double w = 1.0 - std::abs(double(k) - x) / width;
            if (w <= 0)
                continue;
            sum += w * source[k];
            weights += w;
        }
        // Dividing by the weights actually used keeps the level even at both ends, where part of
        // the triangle falls outside the source.
        const double value = weights > 0 ? sum / weights : 0.0;
        out[j] = qToLittleEndian(qint16(std::lround(std::clamp(value, -32767.0, 32767.0))));
    }
    return pcm;
}

// The pinned voice and its settings: Arabic, 150 words a minute, pitch 50, amplitude 100.
QByteArray speakTafsirLabel(const QString& espeak, const QString& text)
{
    QProcess process;
    // The text is passed as one argument without a shell, so it needs no quoting. The WAV comes
    // through a pipe, which is why its reader accepts a header without a length.
    process.start(espeak, {u"-v"_s, u"ar"_s, u"-s"_s, u"150"_s, u"-p"_s, u"50"_s, u"-a"_s, u"100"_s, u"--stdout"_s, text});
    if (!process.waitForStarted(30000))
        throw std::runtime_error("cannot start " + espeak.toStdString());
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("espeak-ng failed: " + process.readAllStandardError().toStdString());
    const auto [samples, rate] = readTafsirWav(process.readAllStandardOutput());
    return tafsirResampled(samples, rate);
}

// Rounded up to a whole millisecond, so that what is planned after a label never starts before the
// label has ended.
qint64 tafsirLengthMs(const QByteArray& pcm)
{
    return (pcm.size() / 2 * 1000 + kSampleRate - 1) / kSampleRate;
}

void tafsirMixAt(QByteArray& pcm, qint64 atMs, const QByteArray& sound)
{
    // The division comes before the doubling, so the offset is a whole number of samples and
    // always even.
    const qint64 offset = atMs * kSampleRate / 1000 * 2;
    // Sound that would run past the end of the recording is cut off.
    const qint64 bytes = std::min<qint64>(sound.size(), pcm.size() - offset);
    auto* out = reinterpret_cast<qint16*>(pcm.data() + offset);
    const auto* in = reinterpret_cast<const qint16*>(sound.constData());
    for (qint64 i = 0; i < bytes / 2; ++i) {
        // Added as int and then clamped: 30000 + 10000 gives 32767, where 16 bits would wrap to a
        // negative value.
        const int mixed = qFromLittleEndian(out[i]) + qFromLittleEndian(in[i]);
        out[i] = qToLittleEndian(qint16(std::clamp(mixed, -32767, 32767)));
    }
}

// The passages of a surah: runs of up to three ayahs from the first.
QList<std::pair<int, int>> tafsirPassagesOf(int ayahCount)
{
    QList<std::pair<int, int>> passages;
    // Seven ayahs give 1–3, 4–6 and 7–7; the last passage may be shorter than three.
    for (int from = 1; from <= ayahCount; from += 3)
        passages.append({from, std::min(ayahCount, from + 2)});
    return passages;
}

// Lays a recording out: the opening, then every passage's tones and its spoken label. With
// spans, long ayahs are recited in two parts, and in surah 112 the last passage is recited
// together with the one before it, before that one's label (a hosted passage).
TafsirRecording planTafsirRecording(const TafsirSampleVoice& voice, const QalunSurah& surah, const QHash<QString, qint64>& speechMs)
{
    TafsirRecording r;
    r.voice = &voice;
    r.surah = surah.number;
    r.tones.surah = surah.number;
    // Only the lengths of tones and gaps are taken from this plan. Its positions are dropped,
    // because the labels push everything to later times.
    const PlannedSurah pace = planSurah(surah, voice.pace);
    const bool spans = voice.marks == TafsirMarks::spans;
    // `t` is the running position in milliseconds. Everything below is placed at it and then moves
    // it on, so the order of these steps is the order of the sounds.
    qint64 t = kLeadInMs;
    r.speech.append({t, tafsirOpeningText(surah.number)});
    t += speechMs.value(r.speech.last().text) + kTafsirOpeningGapMs;

    const QList<std::pair<int, int>> passages = tafsirPassagesOf(int(surah.ayahs.size()));
    for (qsizetype p = 0; p < passages.size(); ++p) {
        // True for the last passage but one of surah 112. With four ayahs the passages are 1–3 and
        // 4–4, so p = 0 hosts p = 1, and the loop below recites ayahs 1 to 4 in one run.
        const bool hostsNext = spans && surah.number == 112 && p + 2 == passages.size();
        const qsizetype last = hostsNext ? p + 1 : p;
        TafsirSampleGroup first{passages[p].first, passages[p].second, 0, 0, 0, 0, {}};
        first.reciteStart = t;
        qint64 toneEnd = t;
        for (int ayah = passages[p].first; ayah <= passages[last].second; ++ayah) {
            const PlannedAyah& paced = pace.ayahs[ayah - 1];
            const qint64 tone = paced.toneEnd - paced.start;
            const qint64 gap = paced.end - paced.toneEnd;
            const bool inFirst = ayah <= first.to;
            // The first ayah of a passage is left out because it starts at reciteStart. Voices
            // with spans record their starts in the spans instead.
            if (inFirst && ayah > first.from && !spans)
                first.ayahStarts.append({ayah, t});
            // The passage's group is appended only after this loop, so the present size of the
            // list is the index it will get; a hosted ayah belongs to the group right after it.
            TafsirSampleSpan s{ayah, int(r.groups.size()) + (inFirst ? 0 : 1), t, 0, {}};
            // An ayah of six words or more becomes two tones with a pause. A tone of 3000 ms at t
            // = 1000 sounds from 1000 to 2500 and from 2700 to 4200. Both entries carry the same
            // ayah number, so r.tones.ayahs cannot be indexed by ayah.
            if (spans && paced.words >= 6) {
                const qint64 half = tone / 2;
                r.tones.ayahs.append({ayah, paced.words, t, t + half, t + half});
                r.tones.ayahs.append({ayah, paced.words, t + half + kTafsirPartPauseMs, t + tone + kTafsirPartPauseMs, t + tone + kTafsirPartPauseMs});
                s.parts = {{t, t + half}, {t + half + kTafsirPartPauseMs, t + tone + kTafsirPartPauseMs}};
                toneEnd = t + tone + kTafsirPartPauseMs;
            } else {
                r.tones.ayahs.append({ayah, paced.words, t, t + tone, t + tone});
                toneEnd = t + tone;
            }
            // The span ends with the tone; the gap that follows belongs to no ayah.
            s.reciteEnd = toneEnd;
            if (spans)
                r.spans.append(s);
            t = toneEnd + gap;
        }
        first.reciteEnd = toneEnd;
        first.tafsirStart = toneEnd;
        QList<TafsirSampleGroup> block{first};
        if (hostsNext)
            block.append(TafsirSampleGroup{passages[last].first, passages[last].second, 0, 0, 0, 0, {}});
        // Goes back over the gap after the last ayah, as the label brings its own silence.
        t = toneEnd;
        for (qsizetype k = 0; k < block.size(); ++k) {
            TafsirSampleGroup& g = block[k];
            // The hosted passage was already recited with its host, so its recitation is an empty
            // stretch at the point where the host's label ends.
            if (k > 0) {
                g.reciteStart = t;
                g.reciteEnd = t;
                g.tafsirStart = t;
            }
            const QString text = tafsirPassageText(surah.number, g.from, g.to);
            // The group's tafsir time includes the silence on both sides: a label of 1000 ms takes
            // 250 + 1000 + 400 = 1650 ms. The next group starts exactly where this one ends.
            r.speech.append({t + kTafsirBeforeSpeechMs, text});
            t += kTafsirBeforeSpeechMs + speechMs.value(text) + kTafsirAfterSpeechMs;
            g.tafsirEnd = t;
            r.groups.append(g);
        }
        // Skips a hosted passage, which has just been laid out with its host.
        p = last;
    }
    // The same silence closes the recording as opened it.
    r.tones.duration = t + kLeadInMs;
    return r;
}

// Writes the plan's times as JSON. Optional keys are left out when they have no content, so
// "ayahStarts" and "ayahs" appear only for the voices and passages that have them.
QByteArray tafsirTimingDocument(const TafsirRecording& r)
{
    QJsonArray groups;
    for (const TafsirSampleGroup& g : r.groups) {
        QJsonObject o{{u"fromAyah"_s, g.from},
                      {u"toAyah"_s, g.to},
                      {u"reciteStart"_s, g.reciteStart},
                      {u"reciteEnd"_s, g.reciteEnd},
                      {u"tafsirStart"_s, g.tafsirStart},
                      {u"tafsirEnd"_s, g.tafsirEnd}};
        if (!g.ayahStarts.isEmpty()) {
            QJsonArray starts;
            for (const auto& [ayah, at] : g.ayahStarts)
                starts.append(QJsonArray{ayah, at});
            o.insert(u"ayahStarts"_s, starts);
        }
        // One ayah can map to several numbers in the other count, or to none. The first number of
        // the start and the last of the end cover the whole passage, and the pair is written only
        // when both exist.
        const QList<int> hafsFrom = tafsirAyahNumbersForQalun(r.surah, g.from);
        const QList<int> hafsTo = tafsirAyahNumbersForQalun(r.surah, g.to);
        if (!hafsFrom.isEmpty() && !hafsTo.isEmpty()) {
            o.insert(u"hafsFrom"_s, hafsFrom.first());
            o.insert(u"hafsTo"_s, hafsTo.last());
        }
        groups.append(o);
    }
    QJsonObject doc{{u"version"_s, 2}, {u"surah"_s, r.surah}, {u"groups"_s, groups}};
    if (!r.spans.isEmpty()) {
        QJsonArray ayahs;
        for (const TafsirSampleSpan& s : r.spans) {
            // An ayah shares the tafsir time of its whole passage; a hosted ayah gets that of its
            // own group, not of its host.
            const TafsirSampleGroup& g = r.groups[s.group];
            QJsonObject o{{u"ayah"_s, s.ayah},
                          {u"group"_s, s.group},
                          {u"recite"_s, QJsonArray{s.reciteStart, s.reciteEnd}},
                          {u"tafsir"_s, QJsonArray{g.tafsirStart, g.tafsirEnd}}};
            if (!s.parts.isEmpty()) {
                QJsonArray parts;
                for (const auto& [start, end] : s.parts)
                    parts.append(QJsonArray{start, end});
                o.insert(u"parts"_s, parts);
            }
            ayahs.append(o);
        }
        doc.insert(u"ayahs"_s, ayahs);
    }
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

QString tafsirAudioBase(const TafsirSampleVoice& v)
{
    return u"tafsir/mukhtasar/"_s + v.slug + u'/';
}

QString tafsirTimingBase(const TafsirSampleVoice& v)
{
    return u"tafsir/timings/mukhtasar/"_s + v.slug + u'/';
}

// The surah served at an address of its own ("files"), outside the voice's folder.
QString tafsirOwnFilePath(const TafsirSampleVoice& v)
{
    return u"tafsir/files/"_s + v.slug + u"/fatiha.mp3"_s;
}

// Surah 1 becomes "001", and 112 stays as it is.
QString tafsirPad3(int surah)
{
    return u"%1"_s.arg(surah, 3, 10, QLatin1Char('0'));
}

// The recordings must already hold their MP3 bytes, as "sizes" is read from them. `v` has to be
// the very element the recordings point to, since a copy would match none of them.
QJsonObject tafsirCatalogueEntry(const TafsirSampleVoice& v, const QList<TafsirRecording>& recordings)
{
    QStringList surahs;
    for (int s : v.surahs)
        surahs << QString::number(s);
    const QString origin = QLatin1String(kTafsirAudioOrigin) + u'/';
    QJsonObject o{{u"id"_s, v.id},
                  {u"name"_s, v.name},
                  {u"name_en"_s, v.nameEn},
                  {u"book"_s, QString::fromUtf16(tafsir_table::kBook)},
                  {u"verses_by"_s, QString::fromUtf16(tafsir_table::kVersesBy)},
                  {u"verses_riwayah"_s, QString::fromUtf16(tafsir_table::kVersesRiwayah)},
                  {u"server"_s, origin + tafsirAudioBase(v)},
                  {u"timings"_s, origin + tafsirTimingBase(v)},
                  {u"surah_list"_s, surahs.join(u',')},
                  {u"revision"_s, u"sample-1"_s}};
    if (v.listsSizesAndFiles) {
        QJsonObject sizes;
        for (const TafsirRecording& r : recordings) {
            if (r.voice == &v)
                sizes.insert(QString::number(r.surah), qint64(r.mp3.size()));
        }
        o.insert(u"sizes"_s, sizes);
        // The key is the surah number. Only surah 1 has an address of its own, which has to agree
        // with where writeSampleTafsir puts that file.
        o.insert(u"files"_s, QJsonObject{{u"1"_s, origin + tafsirOwnFilePath(v)}});
    }
    return o;
}

int tafsirPoolSize()
{
    // An unset or unreadable variable reads as 0 and falls through to the machine's thread count.
    const int jobs = qEnvironmentVariableIntValue("SQ_JOBS");
    return jobs > 0 ? jobs : std::max(1, QThread::idealThreadCount());
}

} // namespace

// Works in stages: speak the labels, plan with their lengths, render and mix, encode, check the
// sizes, then write. Nothing is written until every recording has passed the checks.
void writeSampleTafsir(AssetBuild& build, const OutputFolder& out)
{
    const QString espeak = build.sources.espeak;
    if (espeak.isEmpty())
        throw std::runtime_error("espeak-ng not found (scripts/setup installs it)");
    const QList<TafsirSampleVoice> voices = tafsirSampleVoices();

    // Every distinct label spoken once, a few voices at a time.
    QStringList texts;
    for (const TafsirSampleVoice& v : voices) {
        for (int s : v.surahs) {
            texts << tafsirOpeningText(s);
            for (const auto& [from, to] : tafsirPassagesOf(int(build.text.surahs[s - 1].ayahs.size())))
                texts << tafsirPassageText(s, from, to);
        }
    }
    // The voices share surahs, so the same label comes up several times; surah 1's opening is
    // wanted by three voices and spoken once.
    texts.removeDuplicates();
    QThreadPool pool;
    pool.setMaxThreadCount(tafsirPoolSize());
    // The results come back in the order of the texts, whichever finishes first, and the loop
    // below pairs them by index.
    const QList<QByteArray> spoken =
        QtConcurrent::blockingMapped(&pool, texts, [&espeak](const QString& text) { return speakTafsirLabel(espeak, text); });
    QHash<QString, QByteArray> speech;
    QHash<QString, qint64> speechMs;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        speech.insert(texts[i], spoken[i]);
        speechMs.insert(texts[i], tafsirLengthMs(spoken[i]));
    }

    QList<TafsirRecording> recordings;
    for (const TafsirSampleVoice& v : voices) {
        for (int s : v.surahs)
            recordings.append(planTafsirRecording(v, build.text.surahs[s - 1], speechMs));
    }
    QList<QByteArray> pcms;
    for (const TafsirRecording& r : recordings) {
        // The tones are rendered first and the labels added into the stretches the plan left free
        // of tones.
        QByteArray pcm = renderSurahPcm(r.tones);
        for (const TafsirSpeech& s : r.speech)
            tafsirMixAt(pcm, s.at, speech.value(s.text));
        pcms << pcm;
    }
    const QList<QByteArray> mp3s = encodeMp3s(build.sources.ffmpeg, pcms);
    qint64 served = 0;
    for (qsizetype i = 0; i < recordings.size(); ++i) {
        // Relies on the encoder returning one MP3 for each recording, in the same order.
        recordings[i].mp3 = mp3s[i];
        served += mp3s[i].size();
        // Below this the store would take the file for an unfinished one.
        if (mp3s[i].size() < 8192)
            throw std::runtime_error("a sample tafsir surah came out under 8192 bytes");
    }
    // The sum covers the MP3s of all voices together, without the timing files and the catalogue.
    if (served > kTafsirMostServedBytes)
        throw std::runtime_error("the sample tafsir recordings outgrew their 10 MB");

    for (const TafsirRecording& r : recordings) {
        const TafsirSampleVoice& v = *r.voice;
        // Such a surah is written at its own address instead of the voice's folder, while its
        // timing file keeps the usual place.
        const bool ownFile = v.listsSizesAndFiles && r.surah == 1;
        out.write(servedPath(kAudioService, ownFile ? tafsirOwnFilePath(v) : tafsirAudioBase(v) + tafsirPad3(r.surah) + u".mp3"_s), r.mp3);
        out.write(servedPath(kAudioService, tafsirTimingBase(v) + tafsirPad3(r.surah) + u".json"_s), tafsirTimingDocument(r));
    }
    QJsonArray listed;
    for (const TafsirSampleVoice& v : voices)
        listed.append(tafsirCatalogueEntry(v, recordings));
    out.write(servedPath(kAudioService, u"api/v3/tafsir/index.json"_s),
              QJsonDocument(QJsonObject{{u"version"_s, 1}, {u"tafsir"_s, listed}}).toJson(QJsonDocument::Indented));
}

} // namespace sq::sample_assets
