#include "packages/quran_audio/qaloon_defaults_table.h"
#include "tools/sample_assets/recitation_plan.h"
#include "tools/sample_assets/sources.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

using namespace sq::sample_assets;

namespace {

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
        const PlannedSurah plan = planSurah(surahOf({1, 10, 100}), 1.0);
        QCOMPARE(plan.ayahs.size(), 3);
        QCOMPARE(plan.ayahs[0].start, qint64(kLeadInMs));
        QCOMPARE(plan.ayahs[0].toneEnd - plan.ayahs[0].start, qint64(350));  // the shortest tone
        QCOMPARE(plan.ayahs[1].toneEnd - plan.ayahs[1].start, qint64(450));  // grows with the words
        QCOMPARE(plan.ayahs[2].toneEnd - plan.ayahs[2].start, qint64(1200)); // the longest
        for (qsizetype i = 0; i + 1 < plan.ayahs.size(); ++i)
            QCOMPARE(plan.ayahs[i].end, plan.ayahs[i + 1].start);
        QCOMPARE(plan.duration, plan.ayahs.last().end + kLeadInMs);
        const PlannedSurah slow = planSurah(surahOf({1, 10, 100}), 1.2);
        QCOMPARE(slow.ayahs[1].toneEnd - slow.ayahs[1].start, qint64(540));
        const QByteArray pcm = renderSurahPcm(plan);
        QCOMPARE(pcm.size(), plan.duration * kSampleRate / 1000 * 2);
        // Quiet before the first tone and in each gap.
        const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
        QCOMPARE(samples[kLeadInMs * kSampleRate / 1000 - 1], qint16(0));
        QCOMPARE(samples[(plan.ayahs[0].toneEnd + 50) * kSampleRate / 1000], qint16(0));
    }

    void encodingIsBitExact()
    {
        const QString ffmpeg = SourcePaths::defaults().ffmpeg;
        if (ffmpeg.isEmpty())
            QSKIP("ffmpeg is not installed (scripts/setup installs it)");
        const QByteArray pcm = renderSurahPcm(planSurah(surahOf({3, 8, 5, 12}), 1.0));
        const QByteArray first = encodeMp3(ffmpeg, pcm);
        QCOMPARE(encodeMp3(ffmpeg, pcm), first);
        // In a batch each surah gets the bytes it gets alone.
        const QByteArray other = renderSurahPcm(planSurah(surahOf({2}), 0.8));
        QCOMPARE(encodeMp3s(ffmpeg, {other, pcm}), (QList<QByteArray>{encodeMp3(ffmpeg, other), first}));
        QVERIFY(first.size() > 1000);
        QCOMPARE(quint8(first[0]), quint8(0xFF)); // an MP3 frame, no tag before it
        QVERIFY(!first.startsWith("ID3") && !first.contains("Lavf5") && !first.contains("Lavc5")); // no tag, no version
    }

    void builtSetAgreesWithItsCatalogues()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        const QString served = root + QStringLiteral("/sample_audio");
        if (root.isEmpty() || !QFileInfo::exists(served + QStringLiteral("/services.json")))
            QSKIP("sample assets not built (scripts/test builds them)");
        qint64 total = 0;
        QDirIterator files(served, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            total += QFileInfo(files.next()).size();
        QVERIFY2(total < 30LL * 1024 * 1024, qPrintable(QString::number(total)));

        const QString defaultId = QString::fromUtf16(sq::qaloon_defaults::kRows[0].id);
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
        QCOMPARE(surahs.value(QStringLiteral("1")).toArray().size(), 7);
        QCOMPARE(surahs.value(QStringLiteral("1")).toArray().at(0).toArray().at(1).toInt(), kLeadInMs);

        // The maker's catalogue publishes the identities of the very files served.
        const QJsonObject own = QJsonDocument::fromJson(
            readFile(root + QStringLiteral("/assets/data/quran_audio/catalog/self_hosted_reciters.json"))).object();
        QCOMPARE(own, QJsonDocument::fromJson(readFile(served + QStringLiteral("/audio/api/v3/reciters/index.json"))).object());
        const QJsonObject edition = own.value(QStringLiteral("reciters")).toArray().at(0).toObject()
                                        .value(QStringLiteral("moshaf")).toArray().at(0).toObject();
        const QString identities = edition.value(QStringLiteral("surah_audio")).toString();
        QCOMPARE(identities.count(u','), 113);
        const QStringList first = identities.section(u',', 0, 0).split(u':');
        const QByteArray mp3 = readFile(defaultFolder + QStringLiteral("001.mp3"));
        QCOMPARE(first.value(1).toLongLong(), mp3.size());
        QCOMPARE(first.value(2), QString::fromLatin1(QCryptographicHash::hash(mp3, QCryptographicHash::Md5).toHex().left(6)));

        const QJsonArray services = QJsonDocument::fromJson(readFile(served + QStringLiteral("/services.json"))).array();
        QCOMPARE(services.size(), 3);
    }
};

QTEST_APPLESS_MAIN(SampleRecitationsTest)
#include "tst_sample_recitations.moc"
