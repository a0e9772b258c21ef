/*
 * Tests the compression room by packing known data and inflating it again through the one-shot
 * call, an Inflater fed in small steps, and a pair of devices. Most tests are table driven: a
 * _data slot fills rows of format, path and payload, and the slot of the same name fetches one row
 * per run. inflateBy() turns a Path into the matching call, and expectError() checks the kind of a
 * failure. The payloads come from fixed seeds or literals, so a failing row can be run again with
 * the same input.
 */
#include "core/compression/compression.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

using sq::CompressionError;
using sq::CompressionFormat;

// QFETCH and addColumn carry values through the meta-type system, which has to know these enums.
Q_DECLARE_METATYPE(CompressionFormat)
Q_DECLARE_METATYPE(CompressionError::Kind)

namespace {

QByteArray compress(CompressionFormat format, const QByteArray& data)
{
    return format == CompressionFormat::Gzip ? sq::gzipCompress(data) : sq::brotliCompress(data, 9);
}

// JSON-like text with enough variety that the encoders emit several blocks.
QByteArray sampleText(int records)
{
    QByteArray out = "[";
    // The fixed seed gives the same text on each run, so sizes and cut points derived from it stay
    // stable.
    QRandomGenerator rng(7);
    for (int i = 0; i < records; ++i) {
        out += "{\"surah\":" + QByteArray::number(rng.bounded(1, 115)) + ",\"ayah\":"
            + QByteArray::number(rng.bounded(1, 287)) + ",\"text\":\""
            + QStringLiteral("بِسْمِ ٱللَّهِ %1").arg(rng.generate()).toUtf8() + "\"},";
    }
    // Every record ends in a comma, so an empty object closes the list; with 0 records the text is
    // [{}].
    out += "{}]";
    return out;
}

// Feeds the data in pieces of `step` bytes, so every state boundary gets crossed.
QByteArray inflateInSteps(CompressionFormat format, const QByteArray& data, qint64 cap, int step)
{
    sq::Inflater inflater(format, cap);
    QByteArray out;
    // The last piece may be shorter: 10000 bytes in steps of 4093 go in as 4093, 4093 and 1814.
    for (qsizetype i = 0; i < data.size(); i += step)
        inflater.feed(QByteArrayView(data).sliced(i, std::min<qsizetype>(step, data.size() - i)), [&out](QByteArrayView p) { out += p; });
    // Needed to notice truncation, since feed() just waits for more input. With empty data the
    // loop does not run and this call alone throws.
    inflater.finish();
    return out;
}

QByteArray inflateThroughDevices(CompressionFormat format, const QByteArray& data, qint64 cap)
{
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const qint64 written = sq::inflateDevice(in, out, format, cap);
    // Checks the returned count against the bytes that really arrived. The exception is not a
    // CompressionError, so expectError() cannot mistake a miscount for the failure it waits for.
    if (written != out.data().size())
        throw std::runtime_error("inflateDevice miscounted");
    return out.data();
}

enum class Path { OneShot, ByteSteps, OddSteps, Devices };

QByteArray inflateBy(Path path, CompressionFormat format, const QByteArray& data, qint64 cap)
{
    switch (path) {
    case Path::OneShot: return sq::inflate(data, format, cap);
    case Path::ByteSteps: return inflateInSteps(format, data, cap, 1);
    // 4093 is odd, so the chunk borders drift against power-of-two sizes such as the 64 KiB
    // working buffer.
    case Path::OddSteps: return inflateInSteps(format, data, cap, 4093);
    case Path::Devices: return inflateThroughDevices(format, data, cap);
    }
    return {};
}

} // namespace

// Has to stand at global scope, outside the unnamed namespace, and ahead of the class that uses
// Path as a test column.
Q_DECLARE_METATYPE(Path)

class CompressionTest : public QObject
{
    Q_OBJECT

private:
    static void addPaths(const char* name, CompressionFormat format, const QByteArray& payload)
    {
        const QByteArray f = format == CompressionFormat::Gzip ? "gzip" : "brotli";
        QTest::addRow("%s %s one-shot", f.constData(), name) << format << Path::OneShot << payload;
        // Byte steps cost one feed() per packed byte, so large payloads skip them: the 300000-byte
        // noise gets three rows per format, the smaller payloads four.
        if (payload.size() < 200000)
            QTest::addRow("%s %s byte steps", f.constData(), name) << format << Path::ByteSteps << payload;
        QTest::addRow("%s %s odd steps", f.constData(), name) << format << Path::OddSteps << payload;
        QTest::addRow("%s %s devices", f.constData(), name) << format << Path::Devices << payload;
    }

    static void addFormats(const char* name, const QByteArray& payload)
    {
        addPaths(name, CompressionFormat::Gzip, payload);
        addPaths(name, CompressionFormat::Brotli, payload);
    }

    // Runs fn and passes only if it throws a CompressionError of the given kind with a message.
    // The check macros return from this helper, not from the caller, so after a failed check the
    // calling test is marked as failed but by default runs on to its next line. Other exception
    // types are not caught here.
    static void expectError(CompressionError::Kind kind, const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const CompressionError& e) {
            QCOMPARE(e.kind(), kind);
            QVERIFY(!e.message().isEmpty());
            return;
        }
        QFAIL("no CompressionError was thrown");
    }

private slots:
    void roundTripsThroughEveryPath_data()
    {
        QTest::addColumn<CompressionFormat>("format");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QByteArray>("payload");
        addFormats("empty", QByteArray());
        addFormats("one byte", QByteArray("x"));
        addFormats("json text", sampleText(300));
        // Starts uninitialized, so the fill must cover all of it: 300000 / 4 gives 75000 whole
        // words and no rest. A length that is not a multiple of 4 would leave stray bytes at the
        // end. The size also forces several rounds through the 64 KiB buffer.
        QByteArray noise(300000, Qt::Uninitialized);
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        addFormats("incompressible", noise);
    }

    void roundTripsThroughEveryPath()
    {
        QFETCH(CompressionFormat, format);
        QFETCH(Path, path);
        QFETCH(QByteArray, payload);
        const QByteArray packed = compress(format, payload);
        // The cap is exactly the payload size, so each row also shows that the last allowed byte
        // gets through; the empty payload runs with a cap of 0.
        QCOMPARE(inflateBy(path, format, packed, payload.size()), payload);
    }

    void rejectsTruncatedInput_data()
    {
        QTest::addColumn<CompressionFormat>("format");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QByteArray>("payload");
        const QByteArray text = sampleText(400);
        for (CompressionFormat format : {CompressionFormat::Gzip, CompressionFormat::Brotli}) {
            const QByteArray packed = compress(format, text);
            const QByteArray f = format == CompressionFormat::Gzip ? "gzip" : "brotli";
            // The cuts range from no input at all to a single missing byte. For gzip that last cut
            // falls in the trailer: the whole text is already decoded, yet the stream must still
            // count as unfinished.
            const QList<std::pair<const char*, qsizetype>> cuts = {
                {"nothing", 0}, {"first byte", 1}, {"half", packed.size() / 2},
                {"all but last byte", packed.size() - 1}};
            for (const auto& [name, keep] : cuts) {
                QTest::addRow("%s %s one-shot", f.constData(), name) << format << Path::OneShot << packed.left(keep);
                QTest::addRow("%s %s devices", f.constData(), name) << format << Path::Devices << packed.left(keep);
            }
        }
    }

    void rejectsTruncatedInput()
    {
        QFETCH(CompressionFormat, format);
        QFETCH(Path, path);
        QFETCH(QByteArray, payload);
        // The cap of 16 MiB is far above the size of the text, so TooLarge cannot get in ahead of
        // the expected kind.
        expectError(CompressionError::Kind::Truncated,
                    [&] { inflateBy(path, format, payload, 1 << 24); });
    }

    void rejectsCorruptInput_data()
    {
        QTest::addColumn<CompressionFormat>("format");
        QTest::addColumn<QByteArray>("payload");
        const QByteArray text = sampleText(400);
        const QByteArray gz = sq::gzipCompress(text);
        const QByteArray br = sq::brotliCompress(text, 9);

        // A gzip member ends with 4 bytes of CRC and 4 bytes of length. The sixth byte from the
        // end is thus inside the CRC, and the deflate data before it stays intact.
        QByteArray badCrc = gz;
        badCrc[badCrc.size() - 6] = char(badCrc[badCrc.size() - 6] ^ 0x55);
        // The length is stored low byte first, so flipping bit 0 of the last byte puts it wrong by
        // 2^24, while the CRC still matches.
        QByteArray badLength = gz;
        badLength[badLength.size() - 1] = char(badLength[badLength.size() - 1] ^ 0x01);
        // The third header byte names the compression method; gzip defines only 8, deflate.
        QByteArray badMethod = gz;
        badMethod[2] = 7;

        QTest::newRow("gzip not gzip") << CompressionFormat::Gzip << QByteArray("plain text, not gzip");
        QTest::newRow("gzip bad crc") << CompressionFormat::Gzip << badCrc;
        QTest::newRow("gzip bad length") << CompressionFormat::Gzip << badLength;
        QTest::newRow("gzip bad method") << CompressionFormat::Gzip << badMethod;
        QTest::newRow("gzip trailing garbage") << CompressionFormat::Gzip << gz + "junk";
        // The second member is valid in itself. It is refused because of the four zero bytes
        // before it; without them the two would decode as one output.
        QTest::newRow("gzip garbage after padding") << CompressionFormat::Gzip << gz + QByteArray(4, '\0') + gz;
        QTest::newRow("brotli trailing garbage") << CompressionFormat::Brotli << br + "junk";
        // Unlike gzip members, Brotli streams do not chain, so the first byte of the second copy
        // is already an error.
        QTest::newRow("brotli two streams") << CompressionFormat::Brotli << br + br;
        QTest::newRow("brotli bad window") << CompressionFormat::Brotli << QByteArray::fromHex("11ffffffff");
        QTest::newRow("brotli gzip bytes") << CompressionFormat::Brotli << gz;
    }

    void rejectsCorruptInput()
    {
        QFETCH(CompressionFormat, format);
        QFETCH(QByteArray, payload);
        expectError(CompressionError::Kind::Corrupt, [&] { sq::inflate(payload, format, 1 << 24); });
        // Fed one byte at a time, the same damage must give the same kind, although header and
        // trailer are now split over many calls.
        expectError(CompressionError::Kind::Corrupt, [&] { inflateInSteps(format, payload, 1 << 24, 1); });
    }

    void stopsDecompressionBombsAtTheCap_data()
    {
        QTest::addColumn<CompressionFormat>("format");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QByteArray>("payload");
        // 64 MiB of zeros packs into a few kilobytes; the cap below is 1 MiB.
        const QByteArray zeros(64 * 1024 * 1024, '\0');
        for (CompressionFormat format : {CompressionFormat::Gzip, CompressionFormat::Brotli}) {
            const QByteArray f = format == CompressionFormat::Gzip ? "gzip" : "brotli";
            const QByteArray packed = format == CompressionFormat::Gzip ? sq::gzipCompress(zeros, 9)
                                                                        : sq::brotliCompress(zeros, 5);
            // The first pair spells out its type so that the plain braces after it can convert to
            // it.
            for (auto [name, path] : {std::pair{"one-shot", Path::OneShot}, {"odd steps", Path::OddSteps},
                                      {"devices", Path::Devices}})
                QTest::addRow("%s %s", f.constData(), name) << format << path << packed;
        }
        // Each member inflates to 700 KiB, under the 1 MiB cap, but both make 1400 KiB. The row
        // fails if the count starts afresh with each member.
        const QByteArray member = sq::gzipCompress(QByteArray(700 * 1024, 'a'));
        QTest::newRow("gzip members that together pass the cap")
            << CompressionFormat::Gzip << Path::OneShot << member + member;
    }

    void stopsDecompressionBombsAtTheCap()
    {
        QFETCH(CompressionFormat, format);
        QFETCH(Path, path);
        QFETCH(QByteArray, payload);
        // Makes sure that the packed input is itself smaller than the cap, so that TooLarge can
        // only be about the inflated size.
        QVERIFY(payload.size() < 1024 * 1024);
        expectError(CompressionError::Kind::TooLarge, [&] { inflateBy(path, format, payload, 1024 * 1024); });
    }

    void capIsInclusive_data()
    {
        QTest::addColumn<CompressionFormat>("format");
        QTest::newRow("gzip") << CompressionFormat::Gzip;
        QTest::newRow("brotli") << CompressionFormat::Brotli;
    }

    void capIsInclusive()
    {
        QFETCH(CompressionFormat, format);
        const QByteArray text = sampleText(50);
        const QByteArray packed = compress(format, text);
        // A cap equal to the text size succeeds and one byte less fails, which pins the comparison
        // to "greater than". A cap of 0 means no output at all, not unlimited.
        QCOMPARE(sq::inflate(packed, format, text.size()), text);
        expectError(CompressionError::Kind::TooLarge, [&] { sq::inflate(packed, format, text.size() - 1); });
        expectError(CompressionError::Kind::TooLarge, [&] { sq::inflate(packed, format, 0); });
    }

    void decodesConcatenatedGzipMembersAndZeroPadding()
    {
        const QByteArray a = sampleText(20);
        const QByteArray b = "second member";
        // Two members back to back, then 16 zero bytes. In the byte-step run each zero comes in
        // its own feed(), so the end state must survive between calls.
        const QByteArray packed = sq::gzipCompress(a) + sq::gzipCompress(b) + QByteArray(16, '\0');
        QCOMPARE(sq::gunzip(packed, 1 << 20), a + b);
        QCOMPARE(inflateInSteps(CompressionFormat::Gzip, packed, 1 << 20, 1), a + b);
    }

    void failedInflaterStaysFailed()
    {
        // The 100 bytes overrun the cap of 16 on the first feed(). Later calls give Corrupt
        // instead of TooLarge, because they are turned away before any decoding.
        sq::Inflater inflater(CompressionFormat::Gzip, 16);
        const QByteArray packed = sq::gzipCompress(QByteArray(100, 'z'));
        const auto sink = [](QByteArrayView) {};
        expectError(CompressionError::Kind::TooLarge, [&] { inflater.feed(packed, sink); });
        expectError(CompressionError::Kind::Corrupt, [&] { inflater.feed(packed, sink); });
        expectError(CompressionError::Kind::Corrupt, [&] { inflater.finish(); });
    }

    void reportsDeviceFailures()
    {
        QBuffer in;
        in.setData(sq::gzipCompress("payload"));
        in.open(QIODevice::ReadOnly);
        QBuffer out;  // never opened: every write fails
        expectError(CompressionError::Kind::Io,
                    [&] { sq::inflateDevice(in, out, CompressionFormat::Gzip, 1024); });

        // The other direction: here the input is the device that was never opened, while the
        // output is ready, so the error has to come from reading.
        QBuffer closed;
        QBuffer sinkDevice;
        sinkDevice.open(QIODevice::WriteOnly);
        expectError(CompressionError::Kind::Io,
                    [&] { sq::inflateDevice(closed, sinkDevice, CompressionFormat::Gzip, 1024); });
    }

    void detectsFormat_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<CompressionFormat>("expected");
        QTest::newRow("empty") << QByteArray() << CompressionFormat::Brotli;
        QTest::newRow("1F only") << QByteArray::fromHex("1f") << CompressionFormat::Brotli;
        // The magic number alone is not enough: data must be longer than 2 bytes, so the format
        // changes to gzip only with the third byte in the next row.
        QTest::newRow("1F 8B, two bytes") << QByteArray::fromHex("1f8b") << CompressionFormat::Brotli;
        QTest::newRow("1F 8B 08") << QByteArray::fromHex("1f8b08") << CompressionFormat::Gzip;
        QTest::newRow("8B 1F swapped") << QByteArray::fromHex("8b1f08") << CompressionFormat::Brotli;
        QTest::newRow("1F 8C") << QByteArray::fromHex("1f8c08") << CompressionFormat::Brotli;
        QTest::newRow("real gzip") << sq::gzipCompress("x") << CompressionFormat::Gzip;
        QTest::newRow("real brotli") << sq::brotliCompress("x") << CompressionFormat::Brotli;
    }

    void detectsFormat()
    {
        QFETCH(QByteArray, data);
        QFETCH(CompressionFormat, expected);
        QCOMPARE(sq::detectCompressionFormat(data), expected);
    }

    void inflatesDetectedFormat()
    {
        const QByteArray text = sampleText(30);
        QCOMPARE(sq::inflateDetected(sq::gzipCompress(text), 1 << 20), text);
        QCOMPARE(sq::inflateDetected(sq::brotliCompress(text), 1 << 20), text);
    }
};

// Runs the slots without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(CompressionTest)
#include "tst_compression.moc"
