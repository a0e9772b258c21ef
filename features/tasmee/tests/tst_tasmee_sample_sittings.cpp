// The sample sittings over a small geometry (four ayahs a page) and a short sample voice: a
// dozen sittings, only into an empty history, with repeated slips and ayahs due for revision,
// and the voices of the sittings that keep one.

#include "core/async/ready_future.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "features/tasmee/history/tasmee_sample_sittings.h"
#include "features/tasmee/tasmee_portion_builder.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Every ayah gets the same small outline, so the number and the page are what tell two of them
// apart.
LibyanAyahRegion sampleAyah(int ayah, int page)
{
    LibyanAyahRegion region;
    region.surah = 2;
    region.ayah = ayah;
    region.page = page;
    region.regions << LibyanPageRegion{page, {LibyanRegionSegment({QPointF(0.1, 0.5), QPointF(0.6, 0.5), QPointF(0.6, 0.55)})}};
    return region;
}

// Eleven pages of four make 44 ayahs numbered without a gap: page 2 holds 1 to 4, page 12 holds
// (12 - 2) * 4 + 1 = 41 to 44.
TasmeePortionBuilder::Sources fourAyahsAPage()
{
    QList<LibyanAyahRegion> all;
    for (int page = 2; page <= 12; ++page)
        for (int i = 0; i < 4; ++i)
            all << sampleAyah((page - 2) * 4 + i + 1, page);
    TasmeePortionBuilder::Sources sources;
    // Both lambdas capture the list by value, because the sources are used after this function has
    // returned.
    sources.ayahsInOrder = [all] { return readyFuture(all); };
    sources.ayahsOnPage = [all](int page) {
        QList<LibyanAyahRegion> on;
        for (const LibyanAyahRegion& region : all)
            if (region.page == page)
                on << region;
        return readyFuture(on);
    };
    return sources;
}

} // namespace

class TestTasmeeSampleSittings : public QObject
{
    Q_OBJECT

private slots:
    void aDozenSittingsIntoAnEmptyHistoryOnly();
    void aFileOfAnotherFormatSeedsNothing();
};

void TestTasmeeSampleSittings::aDozenSittingsIntoAnEmptyHistoryOnly()
{
    // Declared first and so destroyed last: the folder goes only after the history and the voices
    // kept in it.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("voice.wav"));
    {
        // The inner scope closes the file, so the samples are on disk before the seeding reads
        // them.
        QFile file(wav);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tasmeeWavHeader(64000) + QByteArray(64000, '\x01'));
    }
    // A fixed time keeps the day counts below (age, streak, revision due) independent of the day
    // the test runs.
    ManualClock clock(QDateTime(QDate(2025, 3, 20), QTime(18, 0)).toMSecsSinceEpoch());
    TasmeeHistoryRepository history(dir.filePath(QStringLiteral("h.db")), clock);
    TasmeeVoiceStore voices(dir.filePath(QStringLiteral("voice")));
    TasmeePortionBuilder portions(fourAyahsAPage());
    QFuture<int> seeded = TasmeeSampleSittings::seedIfEmpty(wav, portions, history, voices, clock);
    // Waits with the event loop turning; calling result() on an unfinished future would block this
    // thread instead.
    QTRY_VERIFY(seeded.isFinished());
    QCOMPARE(seeded.result(), TasmeeSampleSittings::kSittings);

    const QList<TasmeeSittingRecord> recent = history.recent().result();
    QCOMPARE(recent.size(), TasmeeSampleSittings::kSittings);
    QVERIFY(recent.first().startedAt > recent.last().startedAt);
    QVERIFY(recent.last().startedAt.daysTo(clock.now()) <= 21);
    int withVoice = 0;
    for (const TasmeeSittingRecord& sitting : recent) {
        QCOMPARE(sitting.subtitle, TasmeeSampleSittings::kSubtitle);
        QCOMPARE(sitting.units, 4);
        // Checked in both directions: a sitting marked as having audio needs its file, and one
        // without must not have left any.
        QCOMPARE(sitting.hasAudio, QFile::exists(*voices.fileFor(sitting.id)));
        if (!sitting.hasAudio)
            continue;
        ++withVoice;
        // At 16 kHz, 16 bit, mono, 8000 bytes are a quarter of a second. The first half of the
        // condition guards the dereference in the second.
        for (const TasmeeUnitRecord& unit : history.unitsFor(sitting.id).result())
            QVERIFY(unit.clip() && unit.clip()->length >= 8000);
    }
    // Both kinds must occur, or the loop above would have tested only one side of hasAudio.
    QVERIFY(withVoice > 0 && withVoice < TasmeeSampleSittings::kSittings);
    const QList<TasmeeTroubleSpot> spots = history.troubleSpots().result();
    QVERIFY(!spots.isEmpty());
    QVERIFY(spots.first().occasions >= 2);
    QVERIFY(!history.stale().result().isEmpty());
    QVERIFY(history.stats().result().streakDays >= 2);

    // A second start writes nothing.
    QFuture<int> again = TasmeeSampleSittings::seedIfEmpty(wav, portions, history, voices, clock);
    QTRY_VERIFY(again.isFinished());
    // The returned count and the stored count are both checked, so rows added without being
    // reported would show too.
    QCOMPARE(again.result(), 0);
    QCOMPARE(history.stats().result().sittings, TasmeeSampleSittings::kSittings);
}

void TestTasmeeSampleSittings::aFileOfAnotherFormatSeedsNothing()
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("voice.wav"));
    {
        QFile file(wav);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the low byte of the channel count, at offset 22, is changed. The rest stays a valid
        // voice header, so the refusal must come from the channels.
        QByteArray header = tasmeeWavHeader(64000);
        header[22] = 2; // stereo
        file.write(header + QByteArray(64000, '\x01'));
    }
    TasmeeHistoryRepository history(dir.filePath(QStringLiteral("h.db")));
    TasmeeVoiceStore voices(dir.filePath(QStringLiteral("voice")));
    TasmeePortionBuilder portions(fourAyahsAPage());
    // Has to be set before the seeding starts, and it is also a check: Qt Test fails the test if
    // the expected message does not arrive.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("sample voice refused")));
    QFuture<int> seeded = TasmeeSampleSittings::seedIfEmpty(wav, portions, history, voices);
    QTRY_VERIFY(seeded.isFinished());
    QCOMPARE(seeded.result(), 0);
    QCOMPARE(history.recent().result().size(), 0);
}

QTEST_GUILESS_MAIN(TestTasmeeSampleSittings)
#include "tst_tasmee_sample_sittings.moc"
