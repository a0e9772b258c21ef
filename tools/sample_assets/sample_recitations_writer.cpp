// The sample recitation set: tone recordings that follow one plan of per-ayah durations, the
// timed voices' packaged timings, the packaged catalogues, and what the sample server serves
// for the three audio services (under 30 MB): recordings,
// catalogues, published timings, a newer timing edition with its index, word alignments and
// the public timing API's answers, all following the same plan as the recordings.

#include "packages/quran_audio/qaloon_defaults_table.h"
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/recitation_plan.h"
#include "tools/sample_assets/served_tree.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThreadPool>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

namespace rows = sq::qaloon_defaults;

// The local audio store takes a surah file under 8192 bytes for an unfinished one, so a short
// sample surah is served with an ID3v2 tag in front whose padding makes up the rest (players
// skip the tag; the audio frames are unchanged).
constexpr qsizetype kShortestServedSurah = 8192;

QByteArray paddedSampleSurah(const QByteArray& mp3)
{
    constexpr qsizetype kTagHeader = 10;
    if (mp3.size() >= kShortestServedSurah)
        return mp3;
    const qsizetype padding = kShortestServedSurah - mp3.size() - kTagHeader;
    QByteArray out("ID3\x03\x00\x00", 6);
    // The tag's size after its header, as four 7-bit bytes.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.append(char((padding >> shift) & 0x7F));
    out.append(QByteArray(padding, '\0'));
    out.append(mp3);
    return out;
}

// The default hosts of the audio services; the sample server rewrites them to its own
// addresses in what it serves.
constexpr const char* kAudioOrigin = kAudioService.origin;
constexpr const char* kPublicOrigin = kPublicRecitationService.origin;

constexpr char kGenerated[] = "2024-06-01T00:00:00Z";
constexpr char kNewerGenerated[] = "2024-07-01T00:00:00Z";
// The maker's catalogue voices: one aligned word by word over the default voice's
// recordings, one surah-only voice whose ayah timings only the audio service publishes.
constexpr char kAlignedId[] = "manara_qaloon";
constexpr char kPublishedId[] = "rabwa_murattal";
const QList<int> kAlignedSurahs{1, 112, 113, 114};
constexpr char kMurattalFolder[] = "qalun/murattal/";

// One folder of recordings on the public service, at its own pace.
struct RecordingSet
{
    QString folder;
    double pace;
    QList<int> surahs; // empty: all
    QString timedId;   // the built-in voice whose packaged timings it gives, if any
};

// A file's length and the first six hexadecimal digits of its MD5, as catalogues publish.
struct Identity
{
    qint64 bytes = 0;
    QString hash;
    QString token() const { return QString::number(bytes) + u':' + hash; }
};

struct Recording
{
    QString folder;
    int surah = 0;
    PlannedSurah plan;
    Identity identity;
};

QString pad3(int surah)
{
    return QStringLiteral("%1").arg(surah, 3, 10, QLatin1Char('0'));
}

QString rowId(int row)
{
    return QString::fromUtf16(rows::kRows[size_t(row)].id);
}

QString rowFolder(int row)
{
    return QString::fromLatin1(rows::kRows[size_t(row)].folder);
}

QString serverOf(const QString& folder)
{
    return QLatin1String(kPublicOrigin) + u'/' + folder;
}

QList<RecordingSet> recordingSets()
{
    const QList<int> few{1, 2, 112, 113, 114};
    return {{rowFolder(0), 1.0, {}, rowId(0)},
            {rowFolder(2), 0.85, few, rowId(2)},
            {rowFolder(10), 1.2, few, rowId(10)},
            {QString::fromLatin1(kMurattalFolder), 0.8, {}, QString()}};
}

int poolSize()
{
    const int jobs = qEnvironmentVariableIntValue("SQ_JOBS");
    return jobs > 0 ? jobs : std::max(1, QThread::idealThreadCount());
}

QString identityList(const QList<Recording>& recordings, const QString& folder)
{
    QStringList items;
    for (const Recording& r : recordings) {
        if (r.folder == folder)
            items << QString::number(r.surah) + u':' + r.identity.token();
    }
    return items.join(u',');
}

QByteArray jsonBytes(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
}

// The compact timings document of a timed voice.
QByteArray ayahsDocument(const QString& id, const QList<Recording>& recordings, const QString& folder,
                         const char* generated = kGenerated)
{
    QJsonObject surahs;
    for (const Recording& r : recordings) {
        if (r.folder != folder)
            continue;
        QJsonArray ayahRows;
        for (const PlannedAyah& a : r.plan.ayahs)
            ayahRows.append(QJsonArray{a.ayah, a.start, a.end});
        surahs.insert(QString::number(r.surah), ayahRows);
    }
    const QJsonObject doc{{QStringLiteral("version"), 1},
                          {QStringLiteral("generated"), QLatin1String(generated)},
                          {QStringLiteral("reciter_id"), id},
                          {QStringLiteral("surahs"), surahs}};
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

// One surah's timing document ("reciter_id", "surah", "ayahs" of ayah, start_ms, end_ms).
QByteArray surahTimingDocument(const QString& id, const Recording& r)
{
    QJsonArray ayahs;
    for (const PlannedAyah& a : r.plan.ayahs)
        ayahs.append(QJsonObject{{QStringLiteral("ayah"), a.ayah},
                                 {QStringLiteral("start_ms"), a.start},
                                 {QStringLiteral("end_ms"), a.end}});
    return QJsonDocument(QJsonObject{{QStringLiteral("reciter_id"), id},
                                     {QStringLiteral("surah"), r.surah},
                                     {QStringLiteral("ayahs"), ayahs}})
        .toJson(QJsonDocument::Compact);
}

// The public timing API's answer for one surah: a lead-in entry of ayah 0 (which readers
// drop), then the ayahs.
QByteArray publicTimingAnswer(const Recording& r)
{
    QJsonArray items{QJsonObject{{QStringLiteral("ayah"), 0},
                                 {QStringLiteral("start_time"), 0},
                                 {QStringLiteral("end_time"), kLeadInMs}}};
    for (const PlannedAyah& a : r.plan.ayahs)
        items.append(QJsonObject{{QStringLiteral("ayah"), a.ayah},
                                 {QStringLiteral("start_time"), a.start},
                                 {QStringLiteral("end_time"), a.end}});
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

// A surah's word alignment: the lead-in as a special segment, then one segment per ayah whose
// words share the ayah's tone evenly, in seconds from the segment's start.
QByteArray wordTimingDocument(const QalunSurah& surah, const Recording& r)
{
    QJsonArray segments{QJsonObject{{QStringLiteral("special_type"), QStringLiteral("basmala")},
                                    {QStringLiteral("time_from"), 0.0},
                                    {QStringLiteral("words"), QJsonArray{}}}};
    for (const PlannedAyah& a : r.plan.ayahs) {
        const QalunAyah& ayah = surah.ayahs[a.ayah - 1];
        const qsizetype count = std::max<qsizetype>(1, ayah.words.size());
        const double share = double(a.toneEnd - a.start) / double(count);
        QJsonArray words;
        for (qsizetype i = 0; i < ayah.words.size(); ++i) {
            const double start = std::round(share * double(i)) / 1000.0;
            const double end = std::round(share * double(i) + share * 0.9) / 1000.0;
            words.append(QJsonObject{
                {QStringLiteral("location"), QStringLiteral("%1:%2:%3").arg(r.surah).arg(a.ayah).arg(i + 1)},
                {QStringLiteral("start"), start},
                {QStringLiteral("end"), end},
                {QStringLiteral("word"), ayah.words[i].text}});
        }
        segments.append(QJsonObject{{QStringLiteral("time_from"), double(a.start) / 1000.0},
                                    {QStringLiteral("words"), words}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("surah"), r.surah}, {QStringLiteral("segments"), segments}})
        .toJson(QJsonDocument::Compact);
}

// The audio service's timings index: a newer edition of one voice's compact timings, and the
// surahs the aligned voice has word timings for.
QByteArray timingsIndex(const QString& updatedId)
{
    QJsonArray aligned;
    for (int surah : kAlignedSurahs)
        aligned.append(surah);
    const QJsonObject reciters{
        {updatedId, QJsonObject{{QStringLiteral("revision"), u"1/"_s + QLatin1String(kNewerGenerated)}}},
        {QLatin1String(kAlignedId), QJsonObject{{QStringLiteral("surahs"), aligned}}}};
    return jsonBytes(QJsonObject{{QStringLiteral("reciters"), reciters}});
}

QJsonObject edition(int id, const QString& name, const QString& folder, const QJsonObject& extra = {})
{
    QJsonObject e{{QStringLiteral("id"), id},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("server"), serverOf(folder)}};
    QStringList all;
    for (int s = 1; s <= 114; ++s)
        all << QString::number(s);
    e.insert(QStringLiteral("surah_list"), all.join(u','));
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

QJsonObject reciter(int id, const QString& name, const QJsonArray& moshaf)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("moshaf"), moshaf}};
}

// The public service's sample catalogue: surah-only voices in the shared folder, one of them
// a namesake of a timed built-in voice (the maker's ranking hides it), and a reciter with a
// second, non-Qalun edition. The served one also lists the timed built-in voices under their
// read numbers, as the live service does, so that a refresh that replaces the list keeps them;
// the packaged one leaves them out (its addresses name the live host).
QByteArray publicReciters(bool withTimedBuiltIns)
{
    const QString murattal = QString::fromUtf16(rows::kMurattalRiwayah);
    const QString folder = QString::fromLatin1(kMurattalFolder);
    QJsonArray reciters{
        reciter(9203, QStringLiteral("صَوْتُ الجَبَلِ"), {edition(61, murattal, folder)}),
        reciter(9210, QStringLiteral("صوت الغدير"), {edition(62, murattal, folder)}),
        reciter(9211, QStringLiteral("صوت السحاب"),
                {edition(63, murattal, folder), edition(64, QStringLiteral("حفص عن عاصم"), folder)}),
    };
    if (withTimedBuiltIns) {
        for (int row : rows::kReadNumberRows) {
            const rows::Row& r = rows::kRows[size_t(row)];
            reciters.append(reciter(9100 + row, QString::fromUtf16(r.arabicName),
                                    {edition(r.readNumber, QString::fromUtf16(rows::kTimedRiwayah), rowFolder(row))}));
        }
    }
    return jsonBytes(QJsonObject{{QStringLiteral("reciters"), reciters}});
}

// The reads of the timed built-in voices (their read numbers and folders), and a non-Qalun one.
QByteArray publicReads()
{
    QJsonArray reads;
    for (int row : rows::kReadNumberRows) {
        const rows::Row& r = rows::kRows[size_t(row)];
        reads.append(QJsonObject{{QStringLiteral("id"), r.readNumber},
                                 {QStringLiteral("name"), QString::fromUtf16(r.arabicName)},
                                 {QStringLiteral("rewaya"), QString::fromUtf16(rows::kTimedRiwayah)},
                                 {QStringLiteral("server"), serverOf(rowFolder(row))}});
    }
    reads.append(QJsonObject{{QStringLiteral("id"), 64},
                             {QStringLiteral("rewaya"), QStringLiteral("حفص عن عاصم")},
                             {QStringLiteral("folder_url"), serverOf(QString::fromLatin1(kMurattalFolder))}});
    return jsonBytes(QJsonObject{{QStringLiteral("reads"), reads}});
}

QString portraitUrl(const QString& id)
{
    return QLatin1String(kAudioOrigin) + u"/portraits/"_s + id + u".png"_s;
}

// The maker's sample catalogue: a ranked timed voice with word timings for a few surahs
// (over the default voice's recordings), a new surah-only voice, the ranking and portraits.
QByteArray selfHostedReciters(const QList<Recording>& recordings)
{
    const QString murattalFolder = QString::fromLatin1(kMurattalFolder);
    const QJsonArray reciters{
        reciter(9301, QStringLiteral("صوت المنارة"),
                {edition(701, QString::fromUtf16(rows::kTimedRiwayah), rowFolder(0),
                         {{QStringLiteral("slug"), QLatin1String(kAlignedId)},
                          {QStringLiteral("timing_surahs"), QStringLiteral("1,112,113,114")},
                          {QStringLiteral("surah_audio"), identityList(recordings, rowFolder(0))},
                          {QStringLiteral("image"), portraitUrl(QStringLiteral("manara_qaloon"))}})}),
        reciter(9302, QStringLiteral("صوت الربوة"),
                {edition(702, QString::fromUtf16(rows::kMurattalRiwayah), murattalFolder,
                         {{QStringLiteral("slug"), QStringLiteral("rabwa_murattal")},
                          {QStringLiteral("surah_audio"), identityList(recordings, murattalFolder)}})}),
    };
    const QJsonObject ranking{
        {QStringLiteral("popular"), QJsonArray{QStringLiteral("manara_qaloon"), QStringLiteral("mp3quran_9210_62")}},
        {QStringLiteral("new"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("rabwa_murattal")},
                                                       {QStringLiteral("until"), QStringLiteral("2099-12-31")}}}},
        {QStringLiteral("hidden"), QJsonArray{QStringLiteral("mp3quran_9203_61")}},
    };
    const QJsonObject portraits{{QStringLiteral("manara_qaloon"), portraitUrl(QStringLiteral("manara_qaloon"))},
                                {rowId(0), portraitUrl(rowId(0))},
                                {QStringLiteral("rabwa_murattal"), QJsonValue::Null}};
    return jsonBytes(QJsonObject{{QStringLiteral("reciters"), reciters},
                                 {QStringLiteral("ranking"), ranking},
                                 {QStringLiteral("portraits"), portraits}});
}

// A small round portrait in one colour.
QByteArray portraitPng(QRgb colour)
{
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(colour));
    painter.drawEllipse(QRectF(4, 4, 88, 88));
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QRectF(34, 20, 28, 28));
    painter.drawRoundedRect(QRectF(22, 54, 52, 30), 14, 14);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void writeSampleRecitations(AssetBuild& build, const OutputFolder& out)
{
    QList<Recording> recordings;
    const QList<RecordingSet> sets = recordingSets();
    for (const RecordingSet& set : sets) {
        for (const QalunSurah& surah : build.text.surahs) {
            if (set.surahs.isEmpty() || set.surahs.contains(surah.number))
                recordings.append({set.folder, surah.number, planSurah(surah, set.pace), {}});
        }
    }

    // Batches of surahs, one encoder process each, a few processes at a time.
    constexpr qsizetype kBatch = 24;
    QList<QList<Recording*>> batches;
    for (qsizetype i = 0; i < recordings.size(); i += kBatch) {
        QList<Recording*> batch;
        for (qsizetype k = i; k < std::min(recordings.size(), i + kBatch); ++k)
            batch << &recordings[k];
        batches << batch;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(poolSize());
    const QString ffmpeg = build.sources.ffmpeg;
    QtConcurrent::blockingMap(&pool, batches, [&ffmpeg, &out](const QList<Recording*>& batch) {
        QList<QByteArray> pcms;
        for (const Recording* r : batch)
            pcms << renderSurahPcm(r->plan);
        QList<QByteArray> mp3s = encodeMp3s(ffmpeg, pcms);
        for (QByteArray& mp3 : mp3s)
            mp3 = paddedSampleSurah(mp3);
        for (qsizetype i = 0; i < batch.size(); ++i) {
            Recording& r = *batch[i];
            const QString hash =
                QString::fromLatin1(QCryptographicHash::hash(mp3s[i], QCryptographicHash::Md5).toHex().left(6));
            r.identity = Identity{mp3s[i].size(), hash};
            out.write(servedPath(kPublicRecitationService, r.folder + pad3(r.surah) + u".mp3"_s), mp3s[i]);
        }
    });

    for (const RecordingSet& set : sets) {
        if (!set.timedId.isEmpty())
            out.write(u"assets/data/quran_audio/"_s + set.timedId + u"/ayahs.json"_s,
                      ayahsDocument(set.timedId, recordings, set.folder));
    }
    // The default voice also has per-surah timing files, read before its compact document.
    const QString defaultId = rowId(0);
    const QString updatedId = rowId(2);
    out.write(servedPath(kAudioService, u"timings/index.json"_s), timingsIndex(updatedId));
    out.write(servedPath(kAudioService, u"timings/"_s + updatedId + u"/ayahs.json"_s),
              ayahsDocument(updatedId, recordings, rowFolder(2), kNewerGenerated));
    for (const Recording& r : recordings) {
        const QString file = pad3(r.surah) + u".json"_s;
        if (r.folder == rowFolder(0)) {
            out.write(u"assets/data/quran_audio/"_s + defaultId + u'/' + file, surahTimingDocument(defaultId, r));
            if (kAlignedSurahs.contains(r.surah))
                out.write(servedPath(kWordTimingService, u"timing-data-dore/"_s + QLatin1String(kAlignedId) + u'/' + file),
                          wordTimingDocument(build.text.surahs[r.surah - 1], r));
        }
        if (r.folder == QLatin1String(kMurattalFolder))
            out.write(servedPath(kAudioService, u"timings/"_s + QLatin1String(kPublishedId) + u'/' + file),
                      surahTimingDocument(QLatin1String(kPublishedId), r));
        for (int row : rows::kReadNumberRows) {
            if (r.folder == rowFolder(row))
                out.write(servedPath(kPublicRecitationService, u"api/v3/ayat_timing/read="_s + QString::number(rows::kRows[size_t(row)].readNumber)
                              + u"&surah="_s + QString::number(r.surah) + u".json"_s),
                          publicTimingAnswer(r));
        }
    }

    const QByteArray reciters = publicReciters(false);
    const QByteArray reads = publicReads();
    const QByteArray own = selfHostedReciters(recordings);
    const QString catalog = QStringLiteral("assets/data/quran_audio/catalog/");
    out.write(catalog + u"mp3quran_reciters.json"_s, reciters);
    out.write(catalog + u"mp3quran_timing_reads.json"_s, reads);
    out.write(catalog + u"self_hosted_reciters.json"_s, own);
    out.write(servedPath(kPublicRecitationService, u"api/v3/reciters/index.json"_s), publicReciters(true));
    out.write(servedPath(kPublicRecitationService, u"api/v3/ayat_timing/reads/index.json"_s), reads);
    out.write(servedPath(kAudioService, u"api/v3/reciters/index.json"_s), own);
    out.write(servedPath(kAudioService, u"portraits/manara_qaloon.png"_s), portraitPng(qRgb(0x2e, 0x7d, 0x6b)));
    out.write(servedPath(kAudioService, u"portraits/"_s + rowId(0) + u".png"_s), portraitPng(qRgb(0x8a, 0x5a, 0x2b)));
}

} // namespace sq::sample_assets
