/*
 * Drives the support chat's message composer, its voice recorder, its video check and its voice
 * playback through Qt Test, with scripted parts standing in for the microphone, the clock and the
 * audio player. Tables pin the exact texts, sizes and limits. The asynchronous tests hold a
 * QPromise open, act while the answer is pending, then finish it and let QTRY macros spin the
 * event loop until the composer settles. Files are made in a QTemporaryDir, so what is left on
 * disk shows who deleted what. Injected clocks, factories and loaders must be set before the
 * recording, attaching or playing that uses them.
 */
#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/ready_future.h"
#include "packages/app_support/chat/support_composer_state.h"
#include "core/audio/testing/fake_audio_player.h"
#include "packages/app_support/chat/support_media_rules.h"
#include "packages/app_support/chat/support_voice_playback.h"
#include "packages/app_support/chat/support_video.h"
#include "packages/app_support/chat/support_voice_backend_qt.h"
#include "packages/app_support/chat/support_voice_recorder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QMediaDevices>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;

namespace {

// A platform recorder whose permission answer waits until the test gives it, counting what
// it was asked to do.
class ScriptedRecorder final : public VoiceRecorderBackend
{
public:
    // Kept apart from the recorder and shared, because the code under test owns the backend
    // through a unique_ptr; the test can still read the counts after that backend is gone.
    struct Log
    {
        int starts = 0;
        int stops = 0;
        int cancels = 0;
        int disposes = 0;
        bool allowed = true;
        // While this is set, the permission answer comes from the promise and the allowed flag is
        // not read.
        std::shared_ptr<QPromise<bool>> permission; // pending while set
    };
    explicit ScriptedRecorder(std::shared_ptr<Log> log)
        : m_log(std::move(log))
    {
    }
    QFuture<bool> hasPermission() override
    {
        if (m_log->permission)
            return m_log->permission->future();
        return readyFuture(m_log->allowed);
    }
    QFuture<void> start(const QString&, const SupportVoiceFormat& format) override
    {
        // Counted before the format check, so a start with a wrong format still shows in the
        // count, but its future fails.
        ++m_log->starts;
        if (format.bitRate != 64'000 || format.sampleRate != 44'100 || format.channels != 1 || format.processing)
            return failedFuture(Error(QStringLiteral("not the voice format")));
        return doneFuture();
    }
    QFuture<std::optional<QString>> stop() override
    {
        ++m_log->stops;
        return readyFuture(std::optional<QString>(QStringLiteral("/nowhere/voice.m4a")));
    }
    QFuture<void> cancel() override
    {
        ++m_log->cancels;
        return doneFuture();
    }
    QFuture<void> dispose() override
    {
        ++m_log->disposes;
        return doneFuture();
    }

private:
    std::shared_ptr<Log> m_log;
};

// Reads an outcome without blocking: result() on an unfinished future would wait, and on a failed
// one would throw. Both cases give -1 instead, which makes the comparison in the test fail
// plainly.
SupportVoiceStart startOutcome(const QFuture<SupportVoiceStart>& future)
{
    return future.isFinished() && future.resultCount() > 0 ? future.result() : SupportVoiceStart(-1);
}

// Gives a file of an exact size by resizing instead of writing, so the limits near 100 MB can be
// tested without producing that much data. It aborts through qFatal because the QVERIFY macros
// return without a value and cannot be used in a function that returns one.
QString sparseFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

// Lists finished and half-made recordings by the name pattern that recordingPath gives; a
// sample.m4a in the same folder does not match and is not counted.
QStringList voiceFiles(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("support-voice-*")}, QDir::Files);
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot ending in _data fills the
// table for the slot it is named after, which then runs once for each row.
class TestSupportComposer : public QObject
{
    Q_OBJECT

private slots:
    void videoClocks_data();
    void videoClocks();
    void videoBubbleSizes_data();
    void videoBubbleSizes();
    void mainButtonCases();
    void pickedNames_data();
    void pickedNames();

    void twoQuickStartsShareOneStart();
    void startOutcomes_data();
    void startOutcomes();
    void disposeDiscardsARecording();

    void attachChecksSizeAndTypeByTable_data();
    void attachChecksSizeAndTypeByTable();
    void removingDeletesOnlyOwnFiles();
    void videoCheckBoundary();
    void videosAreCheckedInTurnAndCancelDropsTheRest();
    void recordingLength_data();
    void recordingLength();
    void recordingStopsItselfAtFiveMinutes();
    void twoMicPressesLeaveOneTicker();
    void closingWhileRecordingLeavesNothing();
    void deniedMicrophoneShowsItsNotice();
    void voiceBackendByMachine_data();
    void voiceBackendByMachine();
    void microphoneRecorderWithoutAnInputIsDenied();
    void aVoiceMessagePlaysAgainFromItsStart();
    void aVoiceMessageThatCannotPlayIsLogged();
};

void TestSupportComposer::videoClocks_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00";
    // 1,500 ms is 1.5 seconds, and the half rounds up to 2.
    QTest::newRow("rounded up") << qint64(1'500) << "0:02";
    QTest::newRow("a minute five") << qint64(65'000) << "1:05";
    // 3,599.4 seconds rounds down to 3,599, which is 59 minutes and 59 seconds, so the text stays
    // in the form without hours.
    QTest::newRow("just under an hour") << qint64(3'599'400) << "59:59";
    // 3,725 seconds is 3,600 + 120 + 5; once there are hours, the minutes are padded to two
    // digits.
    QTest::newRow("an hour two five") << qint64(3'725'000) << "1:02:05";
}

void TestSupportComposer::videoClocks()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(supportVideoClock(ms), text);
}

void TestSupportComposer::videoBubbleSizes_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QSizeF>("size");
    // The width stops at 220 although 300 is available, and the height follows the video's shape:
    // 220 × 1080 / 1920 = 123.75.
    QTest::newRow("landscape in 300") << 300.0 << qint64(1920) << qint64(1080) << QSizeF(220, 123.75);
    // Zero dimensions must not lead to a division by zero; the bubble falls back to the 16:9
    // shape.
    QTest::newRow("no dimensions") << 300.0 << qint64(0) << qint64(0) << QSizeF(220, 123.75);
    // 220 × 1920 / 1080 is about 391, which is cut to the greatest height, 300.
    QTest::newRow("portrait clamped from 391") << 300.0 << qint64(1080) << qint64(1920) << QSizeF(220, 300);
    // Both lower bounds at once: 80 available is raised to a width of 120, and the height 120 ×
    // 100 / 1000 = 12 is raised to 110. The bubble may therefore be wider than the space offered.
    QTest::newRow("narrow and wide") << 80.0 << qint64(1000) << qint64(100) << QSizeF(120, 110);
    // An infinite width, as from a layout without a bound, still has to give the finite 220.
    QTest::newRow("unbounded") << qInf() << qint64(640) << qint64(360) << QSizeF(220, 123.75);
}

void TestSupportComposer::videoBubbleSizes()
{
    QFETCH(double, available);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QSizeF, size);
    QCOMPARE(supportVideoBubbleSize(available, width, height), size);
    // Without a known duration the caption is the size alone, with no separator; 2,048 bytes is 2
    // KB at 1,024 bytes each.
    QCOMPARE(supportVideoCaption(std::nullopt, 2'048), QStringLiteral("2 KB"));
    QCOMPARE(supportVideoCaption(65'000, 2'048), QStringLiteral("1:05 · 2 KB"));
    QCOMPARE(supportVideoAccessibleName(65'000), QStringLiteral("فيديو مدته 1:05، اضغط للتشغيل"));
}

void TestSupportComposer::mainButtonCases()
{
    // Recording wins over text: while a recording runs the button stops it, even if there is
    // something to send.
    QCOMPARE(supportMainButton(true, true), SupportMainButton::stop);
    QCOMPARE(supportMainButton(false, true), SupportMainButton::send);
    QCOMPARE(supportMainButton(false, false), SupportMainButton::mic);

    SupportComposerState composer;
    // Spaces and line breaks alone do not count as text, so the button stays a microphone.
    QCOMPARE(composer.mainButton(QStringLiteral("   \n ")), int(SupportComposerState::Mic));
    QCOMPARE(composer.mainButton(QStringLiteral(" سلام ")), int(SupportComposerState::Send));
    QCOMPARE(supportRecordingText(65'400), QStringLiteral("يُسجَّل… 1:05"));
    // The share is cut, not rounded: 37.6 percent shows as 37.
    QCOMPARE(supportExaminingText(0.376), QStringLiteral("جارٍ ضغط الفيديو… 37٪"));
}

void TestSupportComposer::pickedNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("kind");
    // The backslash path has to be split on every platform, so the name is not the whole string.
    // The extension is matched without regard to case, while the name keeps the case it had.
    QTest::newRow("windows path, upper-case extension") << "C:\\Users\\x\\Song.M4A" << "Song.M4A" << "audio/mp4" << "audio";
    QTest::newRow("posix path") << "/home/x/shot.png" << "shot.png" << "image/png" << "image";
    QTest::newRow("video") << "/v/clip.MOV" << "clip.MOV" << "video/quicktime" << "video";
    QTest::newRow("unknown extension") << "/d/notes.xyz" << "notes.xyz" << "application/octet-stream" << "file";
    QTest::newRow("no extension") << "/d/README" << "README" << "application/octet-stream" << "file";
    // A type outside the table falls back to a plain file, even for an extension as well known as
    // html.
    QTest::newRow("a claimed type is not asked") << "/d/page.html" << "page.html" << "application/octet-stream" << "file";
}

void TestSupportComposer::pickedNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, kind);
    // The draft is worked out from the path alone; the rows name files that need not exist.
    const SupportDraftFile draft = SupportComposerState::pickedDraft(path);
    QCOMPARE(draft.name, name);
    QCOMPARE(draft.type, type);
    QCOMPARE(supportFileKindName(draft.kind), kind);
    // A picked file belongs to the user, so it must not carry the flag that lets removeDraft
    // delete it.
    QVERIFY(!draft.temporary);
}

void TestSupportComposer::twoQuickStartsShareOneStart()
{
    auto log = std::make_shared<ScriptedRecorder::Log>();
    // Holding the permission answer back keeps the first start in flight, so that the second one
    // arrives in the middle of it.
    log->permission = std::make_shared<QPromise<bool>>();
    log->permission->start();
    // The recorder gets its three dependencies as functions: the platform backend, the temporary
    // folder and the time in milliseconds. The fixed time and the shared log make the run
    // repeatable.
    SupportVoiceRecorder recorder([log] { return std::make_unique<ScriptedRecorder>(log); },
                                  [] { return readyFuture(QDir::tempPath()); }, [] { return qint64(1000); });
    const QFuture<SupportVoiceStart> first = recorder.start();
    const QFuture<SupportVoiceStart> second = recorder.start();
    QVERIFY(!first.isFinished());
    log->permission->addResult(true);
    log->permission->finish();
    QTRY_VERIFY(first.isFinished() && second.isFinished());
    QCOMPARE(startOutcome(first), SupportVoiceStart::started);
    QCOMPARE(startOutcome(second), SupportVoiceStart::started);
    // Both callers are told that recording started, yet the backend was started only once.
    QCOMPARE(log->starts, 1);
    // Already recording: another start is abandoned.
    QCOMPARE(startOutcome(recorder.start()), SupportVoiceStart::abandoned);
    // The time becomes part of the file name; voiceFiles relies on this prefix.
    QCOMPARE(SupportVoiceRecorder::recordingPath(QStringLiteral("/t"), 1000), QStringLiteral("/t/support-voice-1000.m4a"));
}

void TestSupportComposer::startOutcomes_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("disposeWhileAsking");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("starts");
    QTest::newRow("allowed") << true << false << int(SupportVoiceStart::started) << 1;
    QTest::newRow("refused") << false << false << int(SupportVoiceStart::denied) << 0;
    // Disposing outranks the answer: a refusal that comes after it is reported as abandoned, not
    // denied.
    QTest::newRow("refused after the screen went") << false << true << int(SupportVoiceStart::abandoned) << 0;
    // Permission granted too late must not open the microphone, hence no backend start.
    QTest::newRow("allowed after the screen went") << true << true << int(SupportVoiceStart::abandoned) << 0;
}

void TestSupportComposer::startOutcomes()
{
    QFETCH(bool, allowed);
    QFETCH(bool, disposeWhileAsking);
    QFETCH(int, outcome);
    QFETCH(int, starts);
    auto log = std::make_shared<ScriptedRecorder::Log>();
    log->permission = std::make_shared<QPromise<bool>>();
    log->permission->start();
    SupportVoiceRecorder recorder([log] { return std::make_unique<ScriptedRecorder>(log); },
                                  [] { return readyFuture(QDir::tempPath()); }, [] { return qint64(1000); });
    const QFuture<SupportVoiceStart> started = recorder.start();
    QFuture<void> disposed;
    // The dispose has to fall between the question and the answer, so it comes before the promise
    // is finished below.
    if (disposeWhileAsking)
        disposed = recorder.dispose();
    log->permission->addResult(allowed);
    log->permission->finish();
    QTRY_VERIFY(started.isFinished());
    QCOMPARE(int(startOutcome(started)), outcome);
    QCOMPARE(log->starts, starts);
    if (disposeWhileAsking) {
        QTRY_VERIFY(disposed.isFinished());
        QCOMPARE(log->disposes, 1);
        QVERIFY(!recorder.recording());
    }
}

void TestSupportComposer::disposeDiscardsARecording()
{
    auto log = std::make_shared<ScriptedRecorder::Log>();
    SupportVoiceRecorder recorder([log] { return std::make_unique<ScriptedRecorder>(log); },
                                  [] { return readyFuture(QDir::tempPath()); }, [] { return qint64(1000); });
    // No promise is set, so permission and folder are ready at once and start() must finish before
    // it returns; startOutcome does not wait and would give -1 otherwise.
    QCOMPARE(startOutcome(recorder.start()), SupportVoiceStart::started);
    QVERIFY(recorder.recording());
    const QFuture<void> disposed = recorder.dispose();
    QTRY_VERIFY(disposed.isFinished());
    // A running recording is cancelled, not stopped: stopping would hand back a file that nobody
    // wants any more.
    QCOMPARE(log->cancels, 1);
    QCOMPARE(log->disposes, 1);
    QCOMPARE(log->stops, 0);
    // Once only; nothing starts after.
    recorder.dispose();
    QCOMPARE(log->disposes, 1);
    // Abandoned is the answer after a dispose too, the same as for a start during a recording.
    QCOMPARE(startOutcome(recorder.start()), SupportVoiceStart::abandoned);
}

void TestSupportComposer::attachChecksSizeAndTypeByTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("notice");
    // 20 × 1,024 × 1,024 = 20,971,520 bytes; the limit itself is still accepted.
    QTest::newRow("picture at its limit") << "a.png" << qint64(20'971'520) << true << "";
    // One byte over the limit is refused. The notice rounds the size up to 21, since "20, but no
    // more than 20" would make no sense to the reader.
    QTest::newRow("picture a byte over") << "a.png" << qint64(20'971'521) << false
                                         << "الصورة كبيرة (21 ميغابايت). أرسل صورة لا تتجاوز 20 ميغابايت.";
    // 30,000,000 bytes is over the picture limit but under the audio one, so this row passes only
    // if the upper-case extension is recognised as audio or the file is at least not held to the
    // picture limit.
    QTest::newRow("upper-case audio under 40 MiB") << "talk.M4A" << qint64(30'000'000) << true << "";
    // 40 × 1,048,576 + 1 bytes; the notice again rounds up, to 41.
    QTest::newRow("audio over 40 MiB") << "talk.mp3" << qint64(41'943'041) << false
                                       << "المقطع الصوتي كبير (41 ميغابايت). أرسل مقطعًا أقصر لا يتجاوز 40 ميغابايت، أو ضع رابطه في رسالة.";
    QTest::newRow("unknown file at 40 MiB") << "data.bin" << qint64(41'943'040) << true << "";
    QTest::newRow("empty file") << "empty.txt" << qint64(0) << true << "";
}

void TestSupportComposer::attachChecksSizeAndTypeByTable()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, added);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    SupportComposerState composer;
    // The spy must exist before the files are attached, because the refusal is signalled during
    // that call and the count is compared straight after it.
    QSignalSpy notices(&composer, &SupportComposerState::notice);
    composer.attachFiles(QVariantList{QUrl::fromLocalFile(sparseFile(dir, name, size))});
    QCOMPARE(composer.draftFiles().size(), added ? 1 : 0);
    QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(notices.first().first().toString(), notice);
    // A file that is not there is dropped without a word; an address of another scheme too.
    composer.attachFiles(QVariantList{QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png"))),
                                      QUrl(QStringLiteral("https://example.org/a.png"))});
    QCOMPARE(composer.draftFiles().size(), added ? 1 : 0);
    QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
}

void TestSupportComposer::removingDeletesOnlyOwnFiles()
{
    QTemporaryDir dir;
    SupportComposerState composer;
    const QString own = sparseFile(dir, QStringLiteral("mine.pdf"), 10);
    const QString made = sparseFile(dir, QStringLiteral("made.m4a"), 10);
    // Built like a picked file and then marked temporary by hand, so the flag is the only thing
    // that sets apart the file to be deleted.
    SupportDraftFile recording = SupportComposerState::pickedDraft(made);
    recording.temporary = true;
    composer.attach({SupportComposerState::pickedDraft(own), recording});
    QCOMPARE(composer.draftFiles().size(), 2);
    // The later index goes first; removing index 0 first would move the recording to index 0.
    composer.removeDraft(1);
    QVERIFY(!QFile::exists(made));
    composer.removeDraft(0);
    QVERIFY(QFile::exists(own));
    QVERIFY(composer.draftFiles().isEmpty());
    composer.removeDraft(0); // nothing there: nothing happens
}

void TestSupportComposer::videoCheckBoundary()
{
    QTemporaryDir dir;
    const auto check = [&](qint64 size) {
        // The size is part of the name, so the two checks work on separate files.
        const QString path = sparseFile(dir, QStringLiteral("v%1.mp4").arg(size), size);
        const QFuture<SupportVideoOutcome> done = prepareSupportVideo(path, [] { return false; }, QStringLiteral("v.mp4"), QStringLiteral("video/mp4"));
        // result() blocks this thread without running its event loop, so the check must be able to
        // finish without events delivered here.
        return done.result();
    };
    // 95 × 1,048,576 = 99,614,720 bytes, the largest size that passes; the next check is one byte
    // more.
    const SupportVideoOutcome at = check(99'614'720);
    QVERIFY(std::holds_alternative<SupportVideoReady>(at));
    QCOMPARE(std::get<SupportVideoReady>(at).name, QStringLiteral("v.mp4"));
    QVERIFY(!std::get<SupportVideoReady>(at).temporary);
    const SupportVideoOutcome over = check(99'614'721);
    QVERIFY(std::holds_alternative<SupportVideoTooLarge>(over));
    QCOMPARE(std::get<SupportVideoTooLarge>(over).size, qint64(99'614'721));
    // A missing file is not one of the outcomes: the future fails with an Error, which
    // waitForFinished throws again here.
    QVERIFY_THROWS_EXCEPTION(Error, prepareSupportVideo(dir.filePath(QStringLiteral("none.mp4")), {}, {}, {}).waitForFinished());
}

void TestSupportComposer::videosAreCheckedInTurnAndCancelDropsTheRest()
{
    QTemporaryDir dir;
    SupportComposerState composer;
    // Promises in the order in which the composer asked. The indexes run on through all three
    // batches: 0 and 1 for the first, 2 for the second, 3 and 4 for the third.
    QList<std::shared_ptr<QPromise<SupportVideoOutcome>>> checks;
    QStringList asked;
    // Replaces the real check with one that records the name and stays pending until finish() is
    // called, which makes the order of the checks visible.
    composer.setVideoPreparer([&](const SupportDraftFile& video, std::function<bool()> cancelled) {
        asked.append(video.name);
        auto promise = std::make_shared<QPromise<SupportVideoOutcome>>();
        promise->start();
        checks.append(promise);
        Q_UNUSED(cancelled);
        return promise->future();
    });
    const auto finish = [&](int i, SupportVideoOutcome outcome) {
        checks[i]->addResult(outcome);
        checks[i]->finish();
    };
    const QString a = sparseFile(dir, QStringLiteral("a.mp4"), 10);
    const QString b = sparseFile(dir, QStringLiteral("b.webm"), 10);
    const QString c = sparseFile(dir, QStringLiteral("c.mp4"), 10);
    QSignalSpy notices(&composer, &SupportComposerState::notice);

    // Two videos: the second waits for the first.
    composer.attachFiles(QVariantList{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    QVERIFY(composer.examining());
    QCOMPARE(asked, QStringList{QStringLiteral("a.mp4")});
    // Text alone would be enough to send; the pending examination is what blocks it.
    QVERIFY(!composer.canSend(QStringLiteral("text")));
    finish(0, SupportVideoReady{a, QStringLiteral("a.mp4"), QStringLiteral("video/mp4"), false});
    QTRY_COMPARE(asked.size(), 2);
    QCOMPARE(asked.last(), QStringLiteral("b.webm"));
    QCOMPARE(composer.draftFiles().size(), 1);
    // A video that is too large costs one notice and adds no draft, so the count stays at the one
    // from a.mp4.
    finish(1, SupportVideoTooLarge{99'614'721});
    QTRY_VERIFY(!composer.examining());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(composer.draftFiles().size(), 1);

    // A cancel during the first drops the ones behind it; the first ends as its outcome says.
    composer.attachFiles(QVariantList{QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)});
    // The new batch asks for b.webm at once, while c.mp4 waits behind it.
    QCOMPARE(asked.size(), 3);
    composer.cancelExamination();
    QVERIFY(composer.cancelRequested());
    finish(2, SupportVideoCancelled{});
    QTRY_VERIFY(!composer.examining());
    // Still three: c.mp4 was dropped without being asked about, and the cancelled b.webm added no
    // draft.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(composer.draftFiles().size(), 1);

    // A check that fails skips its video and goes on.
    composer.attachFiles(QVariantList{QUrl::fromLocalFile(a), QUrl::fromLocalFile(c)});
    // The failure must not stall the queue; the wait for a fifth question shows that c.mp4 is
    // still examined.
    checks[3]->setException(std::make_exception_ptr(Error(QStringLiteral("broken"))));
    checks[3]->finish();
    QTRY_COMPARE(asked.size(), 5);
    finish(4, SupportVideoReady{c, QStringLiteral("c.mp4"), QStringLiteral("video/mp4"), false});
    QTRY_VERIFY(!composer.examining());
    // One draft from the first batch and c.mp4 from this one; the failed a.mp4 is not added again.
    QCOMPARE(composer.draftFiles().size(), 2);
    QCOMPARE(composer.draftFiles().last().kind, SupportFileKind::video);
}

void TestSupportComposer::recordingLength_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("draft");
    // Too short to be a message: the recording gives no draft, and its file must be gone from the
    // folder as well.
    QTest::newRow("under a second") << qint64(600) << "";
    QTest::newRow("a minute five") << qint64(65'000) << "voice-65s.m4a";
}

void TestSupportComposer::recordingLength()
{
    QFETCH(qint64, ms);
    QFETCH(QString, draft);
    QTemporaryDir dir;
    const QString sample = sparseFile(dir, QStringLiteral("sample.m4a"), 2000);
    // Time moves only when advance() is called, so lengths are exact however slowly the test runs.
    // The clock is declared before the composer because the composer holds a pointer to it and
    // must be destroyed first.
    ManualClock clock(1'000'000);
    SupportComposerState composer;
    composer.setClock(&clock);
    composer.setTemporaryFolder(dir.path());
    // The file-fed recorder supplies the sample as the recording, so no microphone is needed.
    composer.setRecorderFactory([sample] { return std::make_unique<FileFedVoiceRecorder>(sample); });
    composer.startRecording();
    // Starting is asynchronous; advancing the clock before the recording runs would not count
    // towards its length.
    QTRY_VERIFY(composer.recording());
    QCOMPARE(composer.mainButton(QString()), int(SupportComposerState::Stop));
    clock.advance(ms);
    QCOMPARE(composer.recordingText(), supportRecordingText(ms));
    composer.stopRecording();
    QTRY_VERIFY(!composer.recording());
    QCOMPARE(composer.draftFiles().size(), draft.isEmpty() ? 0 : 1);
    if (draft.isEmpty()) {
        QVERIFY(voiceFiles(dir).isEmpty());
        return;
    }
    const SupportDraftFile voice = composer.draftFiles().first();
    QCOMPARE(voice.name, draft);
    QCOMPARE(voice.type, QStringLiteral("audio/mp4"));
    QCOMPARE(voice.kind, SupportFileKind::voice);
    QVERIFY(voice.temporary);
    QVERIFY(QFile::exists(voice.file));
    // The same 2,000 bytes as the sample, which shows that its content reached the draft's file.
    QCOMPARE(QFileInfo(voice.file).size(), qint64(2000));
}

void TestSupportComposer::recordingStopsItselfAtFiveMinutes()
{
    QTemporaryDir dir;
    const QString sample = sparseFile(dir, QStringLiteral("sample.m4a"), 100);
    ManualClock clock(0);
    SupportComposerState composer;
    composer.setClock(&clock);
    composer.setTemporaryFolder(dir.path());
    composer.setRecorderFactory([sample] { return std::make_unique<FileFedVoiceRecorder>(sample); });
    composer.startRecording();
    QTRY_VERIFY(composer.recording());
    // 299 seconds is one short of the limit, so the recording must go on and show 4:59.
    clock.advance(299'000);
    QVERIFY(composer.recording());
    QCOMPARE(composer.recordingText(), QStringLiteral("يُسجَّل… 4:59"));
    // This reaches 300,000 ms exactly. The composer then stops by itself and keeps the result as a
    // draft, unlike a cancel.
    clock.advance(1'000);
    QTRY_VERIFY(!composer.recording());
    QCOMPARE(composer.draftFiles().size(), 1);
    QCOMPARE(composer.draftFiles().first().name, QStringLiteral("voice-300s.m4a"));
    // A ticker left running after the automatic stop would show up here as a pending timer.
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestSupportComposer::twoMicPressesLeaveOneTicker()
{
    QTemporaryDir dir;
    const QString sample = sparseFile(dir, QStringLiteral("sample.m4a"), 100);
    auto log = std::make_shared<ScriptedRecorder::Log>();
    log->permission = std::make_shared<QPromise<bool>>();
    log->permission->start();
    ManualClock clock(0);
    SupportComposerState composer;
    composer.setClock(&clock);
    composer.setRecorderFactory([log] { return std::make_unique<ScriptedRecorder>(log); });
    // Both presses land while the permission question is open, so both later receive the answer
    // that recording started.
    composer.startRecording();
    composer.startRecording();
    log->permission->addResult(true);
    log->permission->finish();
    QTRY_VERIFY(composer.recording());
    QTest::qWait(20); // both answers delivered
    QCOMPARE(log->starts, 1);
    // Each answer could set up its own ticker; a second one would stay behind after the recording
    // ends.
    QCOMPARE(clock.pendingTimers(), 1);
    composer.cancelRecording();
    QTRY_VERIFY(!composer.recording());
    QCOMPARE(clock.pendingTimers(), 0);
    QVERIFY(composer.draftFiles().isEmpty());
}

void TestSupportComposer::closingWhileRecordingLeavesNothing()
{
    QTemporaryDir dir;
    const QString sample = sparseFile(dir, QStringLiteral("sample.m4a"), 100);
    ManualClock clock(0);
    {
        // Lives in its own scope, so the checks after it also cover what the destructor does.
        SupportComposerState composer;
        composer.setClock(&clock);
        composer.setTemporaryFolder(dir.path());
        composer.setRecorderFactory([sample] { return std::make_unique<FileFedVoiceRecorder>(sample); });
        // A recording made before, still a draft when the screen goes.
        composer.startRecording();
        QTRY_VERIFY(composer.recording());
        clock.advance(3'000);
        composer.stopRecording();
        QTRY_COMPARE(composer.draftFiles().size(), 1);
        QCOMPARE(voiceFiles(dir).size(), 1);
        composer.startRecording();
        QTRY_VERIFY(composer.recording());
        clock.advance(2'000);
        // Has to clear away two things: the finished draft with its file, and the recording still
        // running.
        composer.close();
        QVERIFY(composer.draftFiles().isEmpty());
        QVERIFY(!composer.recording());
        // A closed composer ignores further starts; otherwise a new recording could leave a file
        // behind.
        composer.startRecording();
        QVERIFY(!composer.recording());
    }
    QVERIFY(voiceFiles(dir).isEmpty());
    QCOMPARE(clock.pendingTimers(), 0);
    // The sample is the recorder's source, not the composer's own file, so the clean-up must leave
    // it alone.
    QVERIFY(QFile::exists(sample));
}

void TestSupportComposer::deniedMicrophoneShowsItsNotice()
{
    SupportComposerState composer;
    QSignalSpy notices(&composer, &SupportComposerState::notice);
    // No sample recording and no microphone.
    composer.setRecorderFactory([] { return std::make_unique<FileFedVoiceRecorder>(QString()); });
    composer.startRecording();
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first().toString(), QStringLiteral("اسمح للتطبيق باستعمال الميكروفون لتسجيل رسالة صوتية."));
    QVERIFY(!composer.recording());
}

void TestSupportComposer::voiceBackendByMachine_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("hasInput");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<bool>("fileFed");
    // Test mode decides first, so a test run does not depend on the machine's hardware.
    QTest::newRow("test runner, even with a microphone") << true << true << false << true;
    QTest::newRow("no input, a sample named") << false << false << true << true;
    QTest::newRow("no input, no sample: the microphone answers denied") << false << false << false << false;
    // A real input is preferred to a sample; the sample counts only where there is no input.
    QTest::newRow("a microphone, a sample too") << false << true << true << false;
}

void TestSupportComposer::voiceBackendByMachine()
{
    QFETCH(bool, testMode);
    QFETCH(bool, hasInput);
    QFETCH(bool, sample);
    QFETCH(bool, fileFed);
    QCOMPARE(supportVoiceBackendKind(testMode, hasInput, sample) == SupportVoiceBackendKind::fileFed, fileFed);
}

// The Qt Multimedia recorder itself, on a machine without an audio input: the composer shows the
// denied notice, and a start asked anyway fails rather than pretending to record.
void TestSupportComposer::microphoneRecorderWithoutAnInputIsDenied()
{
    if (!QMediaDevices::defaultAudioInput().isNull())
        QSKIP("this machine has an audio input");
    QTemporaryDir dir;
    SupportComposerState composer;
    composer.setTemporaryFolder(dir.path());
    QSignalSpy notices(&composer, &SupportComposerState::notice);
    composer.setRecorderFactory([] { return std::make_unique<QtMultimediaVoiceRecorder>(); });
    composer.startRecording();
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first().toString(), QStringLiteral("اسمح للتطبيق باستعمال الميكروفون لتسجيل رسالة صوتية."));
    QVERIFY(!composer.recording());

    QtMultimediaVoiceRecorder recorder;
    // Called directly, without asking for permission first as the composer does.
    QFuture<void> started = recorder.start(dir.filePath(QStringLiteral("support-voice-1.m4a")), SupportVoiceFormat());
    QTRY_VERIFY(started.isFinished());
    bool failed = false;
    try {
        // A failed future throws here; the flag turns that into something QVERIFY can check.
        started.waitForFinished();
    } catch (...) {
        failed = true;
    }
    QVERIFY(failed);
    // Nothing was recorded, so stop() gives an empty optional and not a path.
    QCOMPARE(recorder.stop().result(), std::optional<QString>());
    QVERIFY(voiceFiles(dir).isEmpty());
}

void TestSupportComposer::aVoiceMessagePlaysAgainFromItsStart()
{
    // The playback owns the player; a QPointer lets the test reach it without owning it and turns
    // null if it is deleted.
    QPointer<testing::FakeAudioPlayer> fake;
    SupportVoicePlayback::setPlayerFactory([&fake] {
        auto player = std::make_unique<testing::FakeAudioPlayer>();
        fake = player.get();
        return player;
    });
    int asked = 0;
    SupportVoicePlayback playback;
    playback.setAttachmentId(QStringLiteral("att1"));
    playback.setAddressLoader([&asked](const QString& id) {
        ++asked;
        return readyFuture(QUrl(QStringLiteral("https://files.example.org/") + id));
    });
    playback.toggle();
    // The player may not exist yet when the wait begins, so the pointer is tested before it is
    // used.
    QTRY_VERIFY(fake && fake->playing());
    QVERIFY(playback.playing());
    QCOMPARE(fake->lastSource.url, QUrl(QStringLiteral("https://files.example.org/att1")));
    playback.toggle();
    // The visible state changes at once, while the player itself pauses a little later and is
    // waited for.
    QVERIFY(!playback.playing());
    QTRY_VERIFY(!fake->playing());
    playback.toggle();
    QTRY_VERIFY(fake->playing());
    fake->complete();
    QTRY_VERIFY(!playback.playing());
    // Reaching the end rewinds to zero, so that the next toggle plays from the start without
    // opening the source again.
    QTRY_COMPARE(fake->seeks.size(), 1);
    QCOMPARE(fake->seeks.first(), AudioTime(0));
    playback.toggle();
    QTRY_VERIFY(fake->playing());
    // The source was set once, from one address.
    QCOMPARE(asked, 1);
    QCOMPARE(fake->log.filter(QStringLiteral("open ")).size(), 1);
    // The factory is static and captures a local variable by reference, so it must not outlive
    // this test.
    SupportVoicePlayback::setPlayerFactory({});
}

void TestSupportComposer::aVoiceMessageThatCannotPlayIsLogged()
{
    SupportVoicePlayback::setPlayerFactory([] { return std::make_unique<testing::FakeAudioPlayer>(); });
    SupportVoicePlayback playback;
    playback.setAttachmentId(QStringLiteral("att2"));
    playback.setAddressLoader([](const QString&) {
        return QtFuture::makeExceptionalFuture<QUrl>(Error(QStringLiteral("address refused")));
    });
    // Must be registered before the toggle. Qt Test fails the test if the message does not come,
    // and the pattern also asks for the error's own text in it.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("voice message play failed: .*address refused")));
    playback.toggle();
    // After the failure the control must go back to not playing, or it would show a message that
    // makes no sound.
    QTRY_VERIFY(!playback.playing());
    SupportVoicePlayback::setPlayerFactory({});
}

// Supplies main() with an application object, which the QTRY waits need for their event loop. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestSupportComposer)
#include "tst_support_composer.moc"
