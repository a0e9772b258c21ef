/*
 * Checks the sample recitations at three levels: the timing plan and the sound rendered from it,
 * the MP3 encoding, and the built files on disk. The first two work on small surahs made up here
 * and need no built assets, though encoding needs ffmpeg. The last reads the asset folder named by
 * the environment and compares its parts with each other: audio files, timings in several formats,
 * catalogues and the compiled-in voice table. The first row of that table is the default voice,
 * and most of the comparisons hang on it. Reciter portraits are checked against their own table in
 * the same way.
 */
#include "packages/quran_audio/qaloon_defaults_table.h"
#include "packages/quran_audio/reciter_portrait_table.h"
#include "tools/sample_assets/recitation_plan.h"
#include "tools/sample_assets/sources.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace sq::sample_assets;

namespace {

// Makes a surah 1 with one ayah per entry and as many one-letter words as the entry says: {1, 10,
// 100} gives three ayahs of 1, 10 and 100 words. The plan's tone lengths can then be traced to
// word counts alone.
QalunSurah surahOf(const QList<int>& wordCounts)
{
    QalunSurah surah;
    surah.number = 1;
    for (int i = 0; i < wordCounts.size(); ++i) {
        QalunAyah ayah;
        ayah.surah = 1;
        ayah.ayah = i + 1;
        for (int w = 0; w < wordCounts[i]; ++w)
            ayah.words.append(QalunWord{QStringLiteral("w"), 1, w + 1});
        surah.ayahs.append(ayah);
    }
    return surah;
}

// A file that can't be opened gives an empty array, which parses to an empty JSON object, so the
// checks on its values fail instead of the read.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SampleRecitationsTest : public QObject
{
    Q_OBJECT

private slots:
    void planFollowsTheWordsAndThePace()
    {
        // Word counts chosen to hit the shortest tone, one in between and the longest at pace 1.0.
        const PlannedSurah plan = planSurah(surahOf({1, 10, 100}), 1.0);
        QCOMPARE(plan.ayahs.size(), 3);
        QCOMPARE(plan.ayahs[0].start, qint64(kLeadInMs));
        QCOMPARE(plan.ayahs[0].toneEnd - plan.ayahs[0].start, qint64(350));  // the shortest tone
        QCOMPARE(plan.ayahs[1].toneEnd - plan.ayahs[1].start, qint64(450));  // grows with the words
        QCOMPARE(plan.ayahs[2].toneEnd - plan.ayahs[2].start, qint64(1200)); // the longest
        // Each ayah ends where the next begins, so the gap after a tone belongs to the ayah before
        // it and no time is left unassigned.
        for (qsizetype i = 0; i + 1 < plan.ayahs.size(); ++i)
            QCOMPARE(plan.ayahs[i].end, plan.ayahs[i + 1].start);
        // The silence at the end is as long as the one at the start.
        QCOMPARE(plan.duration, plan.ayahs.last().end + kLeadInMs);
        const PlannedSurah slow = planSurah(surahOf({1, 10, 100}), 1.2);
        // The pace stretches the tone: 450 ms at 1.0 becomes 450 × 1.2 = 540 ms.
        QCOMPARE(slow.ayahs[1].toneEnd - slow.ayahs[1].start, qint64(540));
        const QByteArray pcm = renderSurahPcm(plan);
        // Two bytes for each 16-bit sample, one channel. The multiplication comes before the
        // division so that the integer arithmetic loses as little as possible.
        QCOMPARE(pcm.size(), plan.duration * kSampleRate / 1000 * 2);
        // Quiet before the first tone and in each gap.
        const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
        // The last sample before the first tone starts.
        QCOMPARE(samples[kLeadInMs * kSampleRate / 1000 - 1], qint16(0));
        // 50 ms after the first tone ends, inside the gap before the second ayah.
        QCOMPARE(samples[(plan.ayahs[0].toneEnd + 50) * kSampleRate / 1000], qint16(0));
    }

    void encodingIsBitExact()
    {
        const QString ffmpeg = SourcePaths::defaults().ffmpeg;
        if (ffmpeg.isEmpty())
            QSKIP("ffmpeg is not installed (scripts/setup installs it)");
        const QByteArray pcm = renderSurahPcm(planSurah(surahOf({3, 8, 5, 12}), 1.0));
        const QByteArray first = encodeMp3(ffmpeg, pcm);
        // The same samples must give the same bytes on every run, because the catalogue publishes
        // sizes and hashes of the files.
        QCOMPARE(encodeMp3(ffmpeg, pcm), first);
        // In a batch each surah gets the bytes it gets alone.
        const QByteArray other = renderSurahPcm(planSurah(surahOf({2}), 0.8));
        // The results have to come back in the order of the inputs, here with the shorter surah
        // put first.
        QCOMPARE(encodeMp3s(ffmpeg, {other, pcm}), (QList<QByteArray>{encodeMp3(ffmpeg, other), first}));
        QVERIFY(first.size() > 1000);
        QCOMPARE(quint8(first[0]), quint8(0xFF)); // an MP3 frame, no tag before it
        QVERIFY(!first.startsWith("ID3") && !first.contains("Lavf5") && !first.contains("Lavc5")); // no tag, no version
    }

    void builtSetAgreesWithItsCatalogues()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        const QString served = root + QStringLiteral("/sample_server");
        // The root is tested first: when it is empty, the served path would point at a folder in
        // the file system root.
        if (root.isEmpty() || !QFileInfo::exists(served + QStringLiteral("/services.json")))
            QSKIP("sample assets not built (scripts/test builds them)");
        // Adds up every file under the served folder, to keep the whole set below 30 MiB.
        qint64 total = 0;
        QDirIterator files(served, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            total += QFileInfo(files.next()).size();
        QVERIFY2(total < 30LL * 1024 * 1024, qPrintable(QString::number(total)));

        const QString defaultId = QString::fromUtf16(sq::qaloon_defaults::kRows[0].id);
        // The file name is appended directly, so the folder in the table has to end with a slash.
        // Surah numbers are padded to three digits, as in 001.mp3.
        const QString defaultFolder = served + QStringLiteral("/public/") + QLatin1String(sq::qaloon_defaults::kRows[0].folder);
        for (int surah = 1; surah <= 114; ++surah)
            QVERIFY(QFileInfo::exists(defaultFolder + QStringLiteral("%1.mp3").arg(surah, 3, 10, QLatin1Char('0'))));

        // The default voice's packaged timings cover all its surahs, ayah after ayah.
        const QJsonObject ayahs = QJsonDocument::fromJson(
            readFile(root + QStringLiteral("/assets/data/quran_audio/") + defaultId + QStringLiteral("/ayahs.json"))).object();
        QCOMPARE(ayahs.value(QStringLiteral("reciter_id")).toString(), defaultId);
        QCOMPARE(ayahs.value(QStringLiteral("version")).toInt(), 1);
        const QJsonObject surahs = ayahs.value(QStringLiteral("surahs")).toObject();
        QCOMPARE(surahs.size(), 114);
        // Each surah holds an array of ayah rows, in which cell 1 is the start and cell 2 the end,
        // both in milliseconds. The first ayah starts when the lead-in is over.
        QCOMPARE(surahs.value(QStringLiteral("1")).toArray().size(), 7);
        QCOMPARE(surahs.value(QStringLiteral("1")).toArray().at(0).toArray().at(1).toInt(), kLeadInMs);

        // The served public catalogue lists the timed built-in voices under their read numbers
        // (the packaged one does not), so a refresh that replaces the list keeps the default voice.
        auto moshafIds = [](const QByteArray& bytes) {
            QList<int> ids;
            for (const QJsonValue& reciter : QJsonDocument::fromJson(bytes).object().value(QStringLiteral("reciters")).toArray())
                for (const QJsonValue& moshaf : reciter.toObject().value(QStringLiteral("moshaf")).toArray())
                    ids << moshaf.toObject().value(QStringLiteral("id")).toInt();
            return ids;
        };
        const int defaultRead = sq::qaloon_defaults::kRows[0].readNumber;
        // Missing ids read as 0, so a read number of 0 could match an entry that has none.
        QVERIFY(defaultRead > 0);
        QVERIFY(moshafIds(readFile(served + QStringLiteral("/public/api/v3/reciters/index.json"))).contains(defaultRead));
        QVERIFY(!moshafIds(readFile(root + QStringLiteral("/assets/data/quran_audio/catalog/mp3quran_reciters.json")))
                     .contains(defaultRead));

        // The maker's catalogue publishes the identities of the very files served.
        const QJsonObject own = QJsonDocument::fromJson(
            readFile(root + QStringLiteral("/assets/data/quran_audio/catalog/self_hosted_reciters.json"))).object();
        QCOMPARE(own, QJsonDocument::fromJson(readFile(served + QStringLiteral("/audio/api/v3/reciters/index.json"))).object());
        const QJsonObject edition = own.value(QStringLiteral("reciters")).toArray().at(0).toObject()
                                        .value(QStringLiteral("moshaf")).toArray().at(0).toObject();
        const QString identities = edition.value(QStringLiteral("surah_audio")).toString();
        // The identities are one string with a comma between surahs, so 113 commas mean 114
        // entries. Within an entry, colons separate the fields: field 1 is the file size in bytes
        // and field 2 the first six hex digits of its MD5.
        QCOMPARE(identities.count(u','), 113);
        const QStringList first = identities.section(u',', 0, 0).split(u':');
        const QByteArray mp3 = readFile(defaultFolder + QStringLiteral("001.mp3"));
        QCOMPARE(first.value(1).toLongLong(), mp3.size());
        // Every served surah is long enough for the local store to take as complete, and starts
        // as an MP3 file does.
        for (int surah = 1; surah <= 114; ++surah) {
            const QString path = defaultFolder + QStringLiteral("%1.mp3").arg(surah, 3, 10, QLatin1Char('0'));
            QVERIFY2(QFileInfo(path).size() >= 8192, qPrintable(path));
        }
        // The loop above has shown that 001.mp3 holds at least 8192 bytes, so both bytes exist.
        // Without an ID3 tag, a frame starts with eleven set bits: all of the first byte and the
        // top three of the second, so FF FB passes.
        QVERIFY(mp3.startsWith("ID3") || (quint8(mp3[0]) == 0xFF && (quint8(mp3[1]) & 0xE0) == 0xE0));
        QCOMPARE(first.value(2), QString::fromLatin1(QCryptographicHash::hash(mp3, QCryptographicHash::Md5).toHex().left(6)));

        // Every kind of timing follows the plan the recordings follow.
        const QJsonArray firstRow = surahs.value(QStringLiteral("1")).toArray().at(0).toArray();
        const QJsonObject perSurah = QJsonDocument::fromJson(
            readFile(root + QStringLiteral("/assets/data/quran_audio/") + defaultId + QStringLiteral("/001.json"))).object();
        const QJsonObject perSurahFirst = perSurah.value(QStringLiteral("ayahs")).toArray().at(0).toObject();
        QCOMPARE(perSurahFirst.value(QStringLiteral("start_ms")).toInt(), firstRow.at(1).toInt());
        QCOMPARE(perSurahFirst.value(QStringLiteral("end_ms")).toInt(), firstRow.at(2).toInt());
        const QJsonArray answer = QJsonDocument::fromJson(
            readFile(served + QStringLiteral("/public/api/v3/ayat_timing/read=%1&surah=1.json")
                                  .arg(sq::qaloon_defaults::kRows[0].readNumber))).array();
        // The entry for the lead-in comes first, so ayah n is at index n here, while in the
        // packaged rows it is at n - 1.
        QCOMPARE(answer.size(), 8); // the lead-in and seven ayahs
        QCOMPARE(answer.at(1).toObject().value(QStringLiteral("start_time")).toInt(), firstRow.at(1).toInt());
        const QJsonArray segments = QJsonDocument::fromJson(
            readFile(served + QStringLiteral("/word_timing/timing-data-dore/manara_qaloon/001.json"))).object()
                                        .value(QStringLiteral("segments")).toArray();
        QCOMPARE(segments.size(), 8);
        const QJsonObject firstAyah = segments.at(1).toObject();
        // These times are in seconds. Rounding matters because a product such as 1.001 × 1000 can
        // land just below the whole number, and truncation would lose a millisecond.
        QCOMPARE(qRound(firstAyah.value(QStringLiteral("time_from")).toDouble() * 1000), firstRow.at(1).toInt());
        QVERIFY(firstAyah.value(QStringLiteral("words")).toArray().size() >= 4);
        QVERIFY(QFileInfo::exists(served + QStringLiteral("/audio/timings/rabwa_murattal/114.json")));
        // The index has to announce the very generation that the voice's timing file carries. The
        // revision is \"1/\" followed by that file's own generated value, so rewriting one without
        // the other fails here.
        const QJsonObject index = QJsonDocument::fromJson(readFile(served + QStringLiteral("/audio/timings/index.json"))).object();
        const QString updated = QString::fromUtf16(sq::qaloon_defaults::kRows[2].id);
        const QJsonObject newer = QJsonDocument::fromJson(
            readFile(served + QStringLiteral("/audio/timings/") + updated + QStringLiteral("/ayahs.json"))).object();
        QCOMPARE(index.value(QStringLiteral("reciters")).toObject().value(updated).toObject().value(QStringLiteral("revision")).toString(),
                 QStringLiteral("1/") + newer.value(QStringLiteral("generated")).toString());
    }

    void builtPortraitsFollowTheTable()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // The database stands in for the whole build here: if it is missing, the portraits aren't
        // looked for.
        if (root.isEmpty() || !QFileInfo::exists(root + QStringLiteral("/assets/data/quran.db")))
            QSKIP("sample assets not built (scripts/test builds them)");
        namespace table = sq::reciter_portrait_table;
        // Every row names a drawn file, and every drawing is a disc of its colour with a light
        // letter on it and nothing outside it.
        for (const table::Row& row : table::kRows) {
            // As with the audio folders, the table's folder name must end with a slash.
            const QString path = root + u'/' + QLatin1String(table::kFolder) + QLatin1String(row.file);
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        }
        for (const table::Drawing& drawing : table::kDrawings) {
            const QString path = root + u'/' + QLatin1String(table::kFolder) + QLatin1String(drawing.file);
            const QImage image(path, "PNG");
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(192, 192));
            // A corner pixel lies outside the disc, so it must be fully transparent.
            QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
            // Top centre, 84 pixels above the middle of the picture: inside the disc but clear of
            // the letter. The mask drops the alpha byte, since the table's colour is compared as
            // red, green and blue only.
            QCOMPARE(image.pixel(96, 12) & 0xffffffu, drawing.colour);
            // Counts bright pixels in the middle square of 96 × 96, that is 9216 pixels. More than
            // 200 of them must be light for the letter to count as drawn.
            int light = 0;
            for (int y = 48; y < 144; ++y) {
                for (int x = 48; x < 144; ++x)
                    light += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
            }
            QVERIFY2(light > 200, qPrintable(QStringLiteral("%1: %2 light pixels").arg(path).arg(light)));
        }
    }
};

// No application object is created, so a test that needs an event loop can't be added here without
// another main macro.
QTEST_APPLESS_MAIN(SampleRecitationsTest)
#include "tst_sample_recitations.moc"
