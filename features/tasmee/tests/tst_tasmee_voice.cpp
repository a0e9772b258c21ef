/*
 * Follows a sitting's sound from recorder to playback: a recorder leaves raw samples in one file
 * per sitting, the store cuts a clip out of that file into a WAV scratch file, and the player
 * opens the scratch file. The store's folder is what they share, so the tests check the files on
 * disk as well as the returned values. No sound device is needed, as a scripted audio player, a
 * hand-fed stream and a null audio device stand in for the hardware. Sample bytes follow a
 * numbered pattern, so a wrong offset, a lost byte or a changed order shows up in a plain
 * comparison. Each test, and each row of a table, starts in a fresh temporary folder.
 */
#include "core/audio/testing/fake_audio_player.h"
#include "features/tasmee/voice/tasmee_microphone_recorder.h"
#include "features/tasmee/voice/tasmee_voice_player.h"
#include "features/tasmee/voice/tasmee_voice_recorder.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cstring>

using namespace sq;
using sq::testing::FakeAudioPlayer;

namespace {

// Samples whose bytes tell their offset: byte i is i % 251.
QByteArray numberedBytes(qint64 count)
{
    // Left uninitialized because the loop sets each byte. As 251 does not divide the round sizes
    // used here, a shift is visible: byte 32000 is 123, where a period of 256 would give 0 again.
    // A shorter result is also a prefix of a longer one, which the microphone test relies on.
    QByteArray bytes(count, Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// A failed check in here marks the test as failed but returns only from this helper. The file is
// closed on return, so the bytes can be read back straight away.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so callers compare a size or contents that would
// not match, or check existence separately.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A WAV file of any format, for the recorder's check.
QByteArray wavOf(quint16 channels, quint32 rate, quint16 bits, const QByteArray& data, quint16 format = 1)
{
    // Starts from the voice header and overwrites the format tag (20), channels (22), rate (24)
    // and bits per sample (34). The derived byte rate and block size keep the voice format's
    // values, so a row tests the fields named in its arguments.
    QByteArray header = tasmeeWavHeader(quint32(data.size()));
    qToLittleEndian<quint16>(format, header.data() + 20);
    qToLittleEndian<quint16>(channels, header.data() + 22);
    qToLittleEndian<quint32>(rate, header.data() + 24);
    qToLittleEndian<quint16>(bits, header.data() + 34);
    return header + data;
}

QString pythonWaveFacts(const QString& path)
{
    QProcess python;
    // Prints channels, rate, bytes per sample and frames. If python3 cannot run, the output is
    // empty and the caller's comparison fails.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, wave\nw = wave.open(sys.argv[1])\n"
                                 "print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes())"),
                  path});
    python.waitForFinished(10000);
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

QString ffprobeFacts(const QString& path)
{
    QProcess probe;
    // The values come out in ffprobe's own field order, not in the order asked for: codec, rate,
    // channels. The csv option p=0 leaves out the section name.
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=codec_name,channels,sample_rate"),
                                            QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    probe.waitForFinished(10000);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

// An audio input's stream as the microphone recorder reads it: bytes handed over piece by
// piece, each announced by readyRead unless held back.
class FeedStream final : public QIODevice
{
public:
    // Opened at once, since QIODevice refuses reads on a device that is not open.
    FeedStream() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // The base class may already have moved bytes into its own buffer, so they are counted along
    // with the pending ones.
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }
    void feed(const QByteArray& bytes, bool announce = true)
    {
        // Appended before the signal, because a directly connected reader takes the bytes while
        // readyRead is still being emitted.
        m_pending += bytes;
        if (announce)
            emit readyRead();
    }

protected:
    // Hands out at most what is pending and removes it, so a byte is delivered once. With nothing
    // pending it returns 0, which for a sequential device means no data yet, where -1 would mean
    // the end.
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 count = std::min<qint64>(max, m_pending.size());
        std::memcpy(data, m_pending.constData(), size_t(count));
        m_pending.remove(0, count);
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row.
class TestTasmeeVoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void onlySafeIdsNameAFile_data();
    void onlySafeIdsNameAFile();
    void aLinkOutOfTheFolderNamesNoFile();
    void clipsAreCutToTheFile_data();
    void clipsAreCutToTheFile();
    void theWavIsReadByOtherPrograms();
    void discardAllSweepsEveryFile();
    void thePlayerTogglesAndCompletes();
    void anotherClipWhilePreparingWins();
    void aMissingFileOrAFailedOpenReturnsToIdle();
    void disposeDeletesOnlyItsOwnScratchFile();
    void theRecorderTakesOnlyVoiceWavFiles_data();
    void theRecorderTakesOnlyVoiceWavFiles();
    void theRecorderHonoursTheKeepSetting();
    void theRecorderChoiceWithNoAudioInput_data();
    void theRecorderChoiceWithNoAudioInput();
    void theMicrophoneRecorderKeepsWholeSamples_data();
    void theMicrophoneRecorderKeepsWholeSamples();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // A sub-folder of the temporary one, which leaves room beside it for files that the store must
    // not touch.
    QString voiceFolder() const { return m_dir->filePath(QStringLiteral("voice")); }
};

// Qt Test calls this slot by its name before each test function and each data row. Replacing the
// pointer removes the previous folder, so no file carries over.
void TestTasmeeVoice::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTasmeeVoice::onlySafeIdsNameAFile_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("names");
    QTest::newRow("plain") << QStringLiteral("2025-03-07T10.15_a-b") << true;
    // With ".pcm" added, this id would reach x.pcm beside the voice folder, the very file the test
    // below puts there.
    QTest::newRow("up a folder") << QStringLiteral("../x") << false;
    QTest::newRow("a sub-folder") << QStringLiteral("a/b") << false;
    QTest::newRow("a back-slash") << QStringLiteral("a\\b") << false;
    QTest::newRow("hidden") << QStringLiteral(".hidden") << false;
    QTest::newRow("only dots") << QStringLiteral("..") << false;
    // Joined from pieces with an explicit QChar(0), so the NUL sits inside the string and does not
    // end it.
    QTest::newRow("a NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a space") << QStringLiteral("a b") << false;
    // This row and the next pin the limit: 128 characters are accepted and 129 are not.
    QTest::newRow("128 long") << QString(128, u'a') << true;
    QTest::newRow("129 long") << QString(129, u'a') << false;
    QTest::newRow("Arabic letters") << QStringLiteral("جلسة") << false;
}

void TestTasmeeVoice::onlySafeIdsNameAFile()
{
    QFETCH(QString, id);
    QFETCH(bool, names);
    TasmeeVoiceStore store(voiceFolder());
    const std::optional<QString> path = store.fileFor(id);
    QCOMPARE(path.has_value(), names);
    if (path)
        QCOMPARE(*path, QDir(voiceFolder()).filePath(id + QStringLiteral(".pcm")));
    // Nothing outside the folder is touched by the other operations either.
    const QString outside = m_dir->filePath(QStringLiteral("x.pcm"));
    writeFile(outside, numberedBytes(64000));
    // Runs for accepted ids as well: "x.pcm" outside must survive whichever id is discarded.
    store.discard(id);
    QVERIFY(QFile::exists(outside));
    // The clip and the scratch name are fine in themselves. For "../x" a file of 64000 bytes even
    // exists at that path, so only the check of the id can refuse it.
    if (!names)
        QVERIFY(!store.wavFor(id, {QStringLiteral("1:1"), 0, 16000}, QStringLiteral("p.wav")));
}

void TestTasmeeVoice::aLinkOutOfTheFolderNamesNoFile()
{
    TasmeeVoiceStore store(voiceFolder());
    const QString outside = m_dir->filePath(QStringLiteral("secret.pcm"));
    writeFile(outside, numberedBytes(32000));
    // The name "evil" has only permitted characters, so the store has to look at where the file
    // leads as well as at the id. The link is made through folder(), which creates the folder if
    // it is not there yet.
    QVERIFY(QFile::link(outside, QDir(store.folder()).filePath(QStringLiteral("evil.pcm"))));
    QVERIFY(!store.fileFor(QStringLiteral("evil")));
    // Discarding through the link must leave its target in place.
    store.discard(QStringLiteral("evil"));
    QVERIFY(QFile::exists(outside));
    QVERIFY(!store.wavFor(QStringLiteral("evil"), {QStringLiteral("1:1"), 0, 16000}, QStringLiteral("p.wav")));
    // A scratch name is a file name in the folder, nothing else.
    writeFile(*store.fileFor(QStringLiteral("ok")), numberedBytes(32000));
    QVERIFY(!store.wavFor(QStringLiteral("ok"), {QStringLiteral("1:1"), 0, 16000}, QStringLiteral("../p.wav")));
}

void TestTasmeeVoice::clipsAreCutToTheFile_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("expected"); // bytes written, -1 for no file
    // The sitting's file holds 40000 bytes.
    QTest::newRow("inside") << qint64(3200) << qint64(16000) << qint64(16000);
    // 40000 - 30000 = 10000 bytes remain, so the clip is shortened rather than refused.
    QTest::newRow("runs past the end") << qint64(30000) << qint64(20000) << qint64(10000);
    // Nothing remains to be played, and that gives no file instead of a WAV with a header and no
    // samples.
    QTest::newRow("starts at the end") << qint64(40000) << qint64(10) << qint64(-1);
    QTest::newRow("starts beyond the end") << qint64(50000) << qint64(10) << qint64(-1);
    // Refused outright; the start is not moved up to 0.
    QTest::newRow("negative start") << qint64(-2) << qint64(100) << qint64(-1);
    QTest::newRow("empty") << qint64(0) << qint64(0) << qint64(-1);
    // Start plus length would overflow a qint64, so the length has to be compared with what
    // remains: 40000 - 100 = 39900.
    QTest::newRow("a sum past 64 bits") << qint64(100) << std::numeric_limits<qint64>::max() << qint64(39900);
}

void TestTasmeeVoice::clipsAreCutToTheFile()
{
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    QFETCH(qint64, expected);
    TasmeeVoiceStore store(voiceFolder());
    const QByteArray voice = numberedBytes(40000);
    writeFile(*store.fileFor(QStringLiteral("s1")), voice);
    const std::optional<QString> wav = store.wavFor(QStringLiteral("s1"), {QStringLiteral("2:3"), start, length},
                                                    QStringLiteral("playback-test.wav"));
    QCOMPARE(wav.has_value(), expected >= 0);
    if (!wav)
        return;
    const QByteArray written = readFile(*wav);
    // For the row starting at 30000 the file is the header plus 10000 bytes, the first of them
    // 30000 % 251 = 131. The header must state the length after the cut, not the 20000 asked for,
    // or other programs would expect samples that are not there.
    QCOMPARE(written.size(), TasmeeVoiceStore::kWavHeaderBytes + expected);
    QCOMPARE(written.left(TasmeeVoiceStore::kWavHeaderBytes), tasmeeWavHeader(quint32(expected)));
    QCOMPARE(written.mid(TasmeeVoiceStore::kWavHeaderBytes), voice.mid(start, expected));
}

void TestTasmeeVoice::theWavIsReadByOtherPrograms()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffprobe is not installed");
    TasmeeVoiceStore store(voiceFolder());
    writeFile(*store.fileFor(QStringLiteral("s1")), numberedBytes(40000));
    // The short read: the header states the 10000 bytes that exist.
    const QString wav = *store.wavFor(QStringLiteral("s1"), {QStringLiteral("2:3"), 30000, 20000}, QStringLiteral("p.wav"));
    // One channel, 16000 Hz, 2 bytes a sample, and 10000 / 2 = 5000 frames.
    QCOMPARE(pythonWaveFacts(wav), QStringLiteral("1 16000 2 5000"));
    QCOMPARE(ffprobeFacts(wav), QStringLiteral("pcm_s16le,16000,1"));
}

void TestTasmeeVoice::discardAllSweepsEveryFile()
{
    TasmeeVoiceStore store(voiceFolder());
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")})
        writeFile(*store.fileFor(id), numberedBytes(100));
    // Scratch files are put there directly, without a player, to show that the sweep also takes
    // WAV files that no sitting id names.
    writeFile(QDir(store.folder()).filePath(QStringLiteral("playback.wav")), "RIFF");
    writeFile(QDir(store.folder()).filePath(QStringLiteral("playback-1-2.wav")), "RIFF");
    store.discard(QStringLiteral("a"));
    // Discarding one sitting must leave the other's file alone.
    QVERIFY(!QFile::exists(*store.fileFor(QStringLiteral("a"))));
    QVERIFY(QFile::exists(*store.fileFor(QStringLiteral("b"))));
    QCOMPARE(store.discardAll(), QStringList());
    // Hidden files are counted too, as a plain listing would pass over them.
    QCOMPARE(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    // Deleted with its parent, the folder comes back on the next access.
    QVERIFY(QDir(voiceFolder()).removeRecursively());
    // The call to folder() itself makes the missing folder again, so a store that lives on after a
    // clean-up can still be written to.
    QVERIFY(QFileInfo(store.folder()).isDir());
}

void TestTasmeeVoice::thePlayerTogglesAndCompletes()
{
    TasmeeVoiceStore store(voiceFolder());
    writeFile(*store.fileFor(QStringLiteral("s1")), numberedBytes(64000));
    // Points at the object the player owns, so it is only for use while the player lives. It and
    // the counter are declared before the player because the lambdas hold references to them.
    FakeAudioPlayer* fake = nullptr;
    int beforePlays = 0;
    TasmeeVoicePlayer player(
        store,
        [&beforePlays] {
            ++beforePlays;
            return QtFuture::makeReadyFuture();
        },
        [&fake] {
            auto made = std::make_unique<FakeAudioPlayer>();
            // Matches the first clip: 32000 bytes at 32000 bytes a second are 1000 ms.
            made->defaultDuration = std::chrono::milliseconds(1000);
            fake = made.get();
            return made;
        });
    const TasmeeVoiceClip first{QStringLiteral("2:5"), 0, 32000};
    const TasmeeVoiceClip second{QStringLiteral("2:6"), 32000, 16000};
    player.toggle(QStringLiteral("s1"), first);
    // Still null until here if the factory has not run. The hook's future is already finished, so
    // the whole chain from toggle to play completes inside the call and needs no event loop.
    QVERIFY(fake);
    QCOMPARE(beforePlays, 1);
    QVERIFY(player.isPlaying(QStringLiteral("2:5")));
    QVERIFY(!player.preparing());
    QCOMPARE(fake->log.last(), QStringLiteral("play"));
    QVERIFY(fake->lastSource.path.endsWith(player.scratchName()));

    fake->tick(std::chrono::milliseconds(250));
    // 250 of 1000 ms is a progress of 0.25; the next line allows a margin for floating point.
    QCOMPARE(player.positionMs(), 250);
    QVERIFY(player.progress() > 0.2 && player.progress() < 0.3);

    // The same clip again stops it; another clip replaces it.
    player.toggle(QStringLiteral("s1"), first);
    QVERIFY(!player.isPlaying(QStringLiteral("2:5")));
    QCOMPARE(player.progress(), 0.0);
    player.toggle(QStringLiteral("s1"), first);
    player.toggle(QStringLiteral("s1"), second);
    QVERIFY(player.isPlaying(QStringLiteral("2:6")));
    QVERIFY(!player.isPlaying(QStringLiteral("2:5")));
    // The scratch file must hold the second clip alone: its 16000 bytes and a header, with nothing
    // left from the longer first one.
    QCOMPARE(readFile(fake->lastSource.path).size(), TasmeeVoiceStore::kWavHeaderBytes + 16000);

    // The end of the clip returns to idle.
    fake->complete();
    QVERIFY(player.currentKey().isEmpty());
    // Four toggles but three plays: the hook runs for the first clip, its restart and the second
    // clip, and not for the toggle that stops.
    QCOMPARE(beforePlays, 3);
}

void TestTasmeeVoice::anotherClipWhilePreparingWins()
{
    TasmeeVoiceStore store(voiceFolder());
    writeFile(*store.fileFor(QStringLiteral("s1")), numberedBytes(64000));
    FakeAudioPlayer* fake = nullptr;
    TasmeeVoicePlayer player(store, {}, [&fake] {
        auto made = std::make_unique<FakeAudioPlayer>();
        // The hang applies to the first open only. The second clip can play because the player
        // keeps using the same fake; a newly made one would hang again.
        made->scriptOpen(FakeAudioPlayer::hangs());
        fake = made.get();
        return made;
    });
    player.toggle(QStringLiteral("s1"), {QStringLiteral("2:5"), 0, 32000});
    QVERIFY(player.preparing());
    // The length is known while the open is still pending, so it comes from the clip: 32000 bytes
    // are 1000 ms.
    QCOMPARE(player.lengthMs(), 1000);
    player.toggle(QStringLiteral("s1"), {QStringLiteral("2:6"), 0, 16000});
    QVERIFY(player.isPlaying(QStringLiteral("2:6")));
    QVERIFY(!player.preparing());
    // One play in total, so the abandoned first clip did not start as well.
    QCOMPARE(fake->log.count(QStringLiteral("play")), 1);
}

void TestTasmeeVoice::aMissingFileOrAFailedOpenReturnsToIdle()
{
    TasmeeVoiceStore store(voiceFolder());
    FakeAudioPlayer* fake = nullptr;
    TasmeeVoicePlayer player(store, {}, [&fake] {
        auto made = std::make_unique<FakeAudioPlayer>();
        made->scriptOpen(FakeAudioPlayer::fails(std::make_exception_ptr(AudioPlayerException(2, QStringLiteral("bad")))));
        fake = made.get();
        return made;
    });
    QSignalSpy changes(&player, &TasmeeVoicePlayer::changed);
    // No sitting of this id has a file, so the attempt ends before the factory is called and the
    // scripted failure is not used yet.
    player.toggle(QStringLiteral("nothing"), {QStringLiteral("2:5"), 0, 32000});
    QVERIFY(player.currentKey().isEmpty());
    QCOMPARE(changes.size(), 2); // preparing, then idle
    QVERIFY(!fake); // nothing was opened

    writeFile(*store.fileFor(QStringLiteral("s1")), numberedBytes(64000));
    player.toggle(QStringLiteral("s1"), {QStringLiteral("2:5"), 0, 32000});
    // This time the file exists, so the player gets as far as opening it. The failed open must
    // clear the current key and must not be followed by a play.
    QVERIFY(fake);
    QVERIFY(player.currentKey().isEmpty());
    QVERIFY(!fake->log.contains(QStringLiteral("play")));
}

void TestTasmeeVoice::disposeDeletesOnlyItsOwnScratchFile()
{
    TasmeeVoiceStore store(voiceFolder());
    writeFile(*store.fileFor(QStringLiteral("s1")), numberedBytes(64000));
    const auto fakes = [] { return std::make_unique<FakeAudioPlayer>(); };
    // The empty hook is written with its type because make_unique cannot deduce one from a bare
    // pair of braces.
    auto one = std::make_unique<TasmeeVoicePlayer>(store, TasmeeVoicePlayer::BeforePlay(), fakes);
    TasmeeVoicePlayer other(store, {}, fakes);
    // Both players write into the same store folder, so a shared name would let one overwrite or
    // delete the clip the other is playing.
    QVERIFY(one->scratchName() != other.scratchName());
    one->toggle(QStringLiteral("s1"), {QStringLiteral("2:5"), 0, 32000});
    other.toggle(QStringLiteral("s1"), {QStringLiteral("2:6"), 0, 32000});
    const QString oneScratch = QDir(store.folder()).filePath(one->scratchName());
    const QString otherScratch = QDir(store.folder()).filePath(other.scratchName());
    QVERIFY(QFile::exists(oneScratch));
    // Destroying the player removes its scratch file, while the other keeps both its file and its
    // playing state.
    one.reset();
    QVERIFY(!QFile::exists(oneScratch));
    QVERIFY(QFile::exists(otherScratch));
    QVERIFY(other.isPlaying(QStringLiteral("2:6")));
}

void TestTasmeeVoice::theRecorderTakesOnlyVoiceWavFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("taken");
    const QByteArray samples = numberedBytes(8000);
    QTest::newRow("mono 16 kHz 16 bit") << wavOf(1, 16000, 16, samples) << true;
    QTest::newRow("stereo 44.1 kHz") << wavOf(2, 44100, 16, samples) << false;
    QTest::newRow("8 bit") << wavOf(1, 16000, 8, samples) << false;
    // Format tag 3 is floating point. Rate, channels and bits are all acceptable here, so the tag
    // alone must cause the refusal.
    QTest::newRow("float") << wavOf(1, 16000, 16, samples, 3) << false;
    // The length of 16 is given because the literal contains NUL bytes, at which the constructor
    // would otherwise stop.
    QTest::newRow("no WAVE") << QByteArray("RIFF\x10\0\0\0AVIfxxxx", 16) << false;
    // The header still promises 8000 bytes of samples that are not there; such a file is refused
    // whole, not taken in part.
    QTest::newRow("cut short") << wavOf(1, 16000, 16, samples).left(1000) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestTasmeeVoice::theRecorderTakesOnlyVoiceWavFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, taken);
    const QString wavPath = m_dir->filePath(QStringLiteral("in.wav"));
    writeFile(wavPath, file);
    TasmeeVoiceStore store(voiceFolder());
    WavFileVoiceRecorder recorder(store, wavPath);
    const std::optional<qint64> kept = recorder.record(QStringLiteral("s1")).result();
    // The refusal text, the returned value and the file must agree: a refused input has a reason,
    // no count and no file left behind.
    QCOMPARE(recorder.refusal().isEmpty(), taken);
    QCOMPARE(kept.has_value(), taken);
    QCOMPARE(QFile::exists(*store.fileFor(QStringLiteral("s1"))), taken);
    if (taken) {
        QCOMPARE(*kept, 8000);
        // Only the samples are kept; the header of the input does not reach the sitting's file.
        QCOMPARE(readFile(*store.fileFor(QStringLiteral("s1"))), numberedBytes(8000));
    }
}

void TestTasmeeVoice::theRecorderHonoursTheKeepSetting()
{
    const QString wavPath = m_dir->filePath(QStringLiteral("in.wav"));
    // Three full pieces and 10 bytes more, so the copy has to handle a short last piece.
    writeFile(wavPath, wavOf(1, 16000, 16, numberedBytes(WavFileVoiceRecorder::kPieceBytes * 3 + 10)));
    TasmeeVoiceStore store(voiceFolder());
    bool keep = false;
    // Held by reference, as the same recorder must ask again for each recording: the setting
    // changes between the two below.
    WavFileVoiceRecorder recorder(store, wavPath, [&keep] { return keep; });
    QVERIFY(!recorder.record(QStringLiteral("off")).result());
    QVERIFY(!QFile::exists(*store.fileFor(QStringLiteral("off"))));
    keep = true;
    QCOMPARE(recorder.record(QStringLiteral("on")).result().value_or(-1), qint64(WavFileVoiceRecorder::kPieceBytes * 3 + 10));
    // An id that names no file records nothing.
    QVERIFY(!recorder.record(QStringLiteral("../on")).result());
    // After a finished, a declined and a refused recording alike, the recorder is idle.
    QVERIFY(!recorder.recording());
}

// Without an audio input a sitting's recorder is the WAV file's, driven like the microphone's;
// the microphone's own recorder, asked anyway, refuses rather than pretending to record.
void TestTasmeeVoice::theRecorderChoiceWithNoAudioInput_data()
{
    QTest::addColumn<QString>("wavName");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("label");
    QTest::newRow("a voice file") << QStringLiteral("voice.wav") << wavOf(1, 16000, 16, numberedBytes(6402)) << QString()
                                  << QStringLiteral("لا ميكروفون على هذا الجهاز: التسجيل من الملف voice.wav");
    QTest::newRow("no file named") << QString() << QByteArray() << QStringLiteral("تعذّر فتح ملف الصوت")
                                   << QStringLiteral("لا ميكروفون على هذا الجهاز ولا ملف صوتي بديل: لا يُسجَّل صوت");
    // The label still names the file although its format is refused; the reason is given by
    // refusal() alone.
    QTest::newRow("a file of another format") << QStringLiteral("stereo.wav") << wavOf(2, 44100, 16, numberedBytes(6402))
                                              << QStringLiteral("يلزم صوت أحادي بتردد 16000 هرتز و16 بت")
                                              << QStringLiteral("لا ميكروفون على هذا الجهاز: التسجيل من الملف stereo.wav");
}

void TestTasmeeVoice::theRecorderChoiceWithNoAudioInput()
{
    QFETCH(QString, wavName);
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    QFETCH(QString, label);
    // Stays empty when the row names no file, which is how the choice learns that there is no
    // substitute.
    QString wavPath;
    if (!wavName.isEmpty()) {
        wavPath = m_dir->filePath(wavName);
        writeFile(wavPath, file);
    }
    TasmeeVoiceStore store(voiceFolder());
    const std::unique_ptr<TasmeeVoiceRecorder> recorder = makeTasmeeVoiceRecorder(store, QAudioDevice(), wavPath);
    // A null audio device has to lead to the recorder that reads a file, even when no path was
    // given.
    QVERIFY(dynamic_cast<WavFileVoiceRecorder*>(recorder.get()));
    QCOMPARE(recorder->sourceLabel(), label);
    const bool started = recorder->start(QStringLiteral("s1"));
    QCOMPARE(started, refusal.isEmpty());
    QCOMPARE(recorder->refusal(), refusal);
    // Called right after the start, yet it must deliver all 6402 bytes. After a refused start it
    // yields no value instead of a count of 0.
    const std::optional<qint64> kept = recorder->stop().result();
    QCOMPARE(kept.value_or(-1), started ? qint64(6402) : qint64(-1));
    QCOMPARE(QFile::exists(*store.fileFor(QStringLiteral("s1"))), started);

    MicrophoneVoiceRecorder microphone(store, QAudioDevice());
    QVERIFY(!microphone.start(QStringLiteral("s2")));
    QCOMPARE(microphone.refusal(), QStringLiteral("لا يوجد ميكروفون على هذا الجهاز"));
    QVERIFY(!microphone.recording());
    QVERIFY(!microphone.stop().result());
    QVERIFY(!QFile::exists(*store.fileFor(QStringLiteral("s2"))));
}

// The input's stream may split a sample between two reads: the file gets whole samples in the
// order they came, what the stream still holds at the stop is taken, and a lone last byte is
// dropped. Nothing is written while recordings are not kept.
void TestTasmeeVoice::theMicrophoneRecorderKeepsWholeSamples_data()
{
    QTest::addColumn<QList<int>>("pieces");
    QTest::addColumn<int>("heldBack");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("kept");
    QTest::newRow("tenths of a second") << QList<int>{3200, 3200, 3200} << 0 << true << 9600;
    // 3 + 5 + 1 + 3199 + 7 = 3215 announced bytes and 1 held back make 3216, an even number, so
    // nothing is dropped although most reads end in the middle of a sample.
    QTest::newRow("samples split across reads") << QList<int>{3, 5, 1, 3199, 7} << 1 << true << 3216;
    // 4 + 1 = 5 bytes are two samples and half of a third; the half is left out.
    QTest::newRow("a lone last byte") << QList<int>{4, 1} << 0 << true << 4;
    QTest::newRow("only what the stop finds") << QList<int>{} << 640 << true << 640;
    // A kept recording without sound has 0 bytes and an empty file, unlike the next row, where
    // there is neither a count nor a file.
    QTest::newRow("nothing at all") << QList<int>{} << 0 << true << 0;
    QTest::newRow("not kept") << QList<int>{3200, 7} << 9 << false << -1;
}

void TestTasmeeVoice::theMicrophoneRecorderKeepsWholeSamples()
{
    QFETCH(QList<int>, pieces);
    QFETCH(int, heldBack);
    QFETCH(bool, keep);
    QFETCH(int, kept);
    TasmeeVoiceStore store(voiceFolder());
    // The null device does not matter here, because startFrom is handed the stream to read.
    MicrophoneVoiceRecorder recorder(store, QAudioDevice(), [keep] { return keep; });
    FeedStream stream;
    // A refused id must leave the recorder idle, or the start on the next line would fail.
    QVERIFY(!recorder.startFrom(QStringLiteral("../s1"), &stream));
    QVERIFY(recorder.startFrom(QStringLiteral("s1"), &stream));
    QVERIFY(recorder.recording());
    // One recording at a time: a second start is refused and the first goes on undisturbed.
    QVERIFY(!recorder.startFrom(QStringLiteral("s2"), &stream));
    int total = 0;
    for (int piece : pieces) {
        // Cuts the next stretch of the same pattern, so the pieces joined equal numberedBytes of
        // their sum. After a piece of 3, one of 5 carries bytes 3 to 7.
        stream.feed(numberedBytes(total + piece).mid(total));
        total += piece;
    }
    // Fed without readyRead, so these bytes reach the file only if the stop itself empties the
    // stream.
    stream.feed(numberedBytes(total + heldBack).mid(total), false);
    const std::optional<qint64> written = recorder.stop().result();
    QVERIFY(!recorder.recording());
    QCOMPARE(written.value_or(-1), qint64(kept));
    const QString path = *store.fileFor(QStringLiteral("s1"));
    QCOMPARE(QFile::exists(path), keep);
    if (keep)
        QCOMPARE(readFile(path), numberedBytes(kept));
    // The stream is no longer read once stopped.
    stream.feed(numberedBytes(10));
    // QFile gives a size of 0 for a file that does not exist, which covers the row where nothing
    // is kept.
    QCOMPARE(QFile(path).size(), keep ? qint64(kept) : qint64(0));
}

// Runs under a core application without a GUI. The .moc include below is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestTasmeeVoice)
#include "tst_tasmee_voice.moc"
