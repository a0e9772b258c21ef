/*
 * Rearranges a drawing stream for storage and restores it. Both directions walk the commands with
 * packedCommandAt, which gives a command's length and the number of point words after it, so they
 * split the stream at the same places. Packing copies the commands together and turns coordinates
 * into differences, written as four byte planes behind them; unpacking weaves the two back. Sizes
 * are checked before copying, and a mismatch throws through refusePacked.
 */
#include "packages/vector_stream/vector_stream_pack.h"

#include "packages/vector_stream/internal/stream_format.h"
#include "packages/vector_stream/vector_stream_error.h"

#include <QtCore/QtEndian>

#include <cstring>
#include <vector>

namespace sq {

namespace {

using namespace vector_stream;

constexpr char kPackedMagic[4] = {'S', 'Q', 'V', 'P'};
constexpr int kPackedHeader = 16;

[[noreturn]] void refusePacked(const char* what)
{
    throw VectorStreamError(QStringLiteral("packed vector stream: ") + QLatin1StringView(what));
}

quint32 packedU32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

// The length of the command at `at` without its points, and how many point words follow it.
// Both -1 when the command is truncated or unknown.
struct PackedCommand
{
    qint64 bytes = -1;
    qint64 pointWords = 0;
};

// Lengths include the tag byte. The draw cases return a fixed length without looking at `left`, so
// callers must compare `bytes` with what remains.
PackedCommand packedCommandAt(const char* at, qint64 left)
{
    if (left < 1)
        return {};
    auto has = [left](qint64 n) { return left >= n; };
    switch (quint8(*at)) {
    case TagPaint:
        if (!has(10))
            return {};
        // The style byte sits at 5, after the tag and the 4-byte id; 1 is a stroke, whose pen
        // fields add 10 bytes.
        return {quint8(at[5]) == 1 ? 20 : 10, 0};
    case TagPath: {
        if (!has(14))
            return {};
        const qint64 verbs = packedU32(at + 6);
        const qint64 points = packedU32(at + 10);
        return {14 + verbs, points * 2};
    }
    case TagDrawPath:
        return {9, 0};
    case TagImage:
        if (!has(9))
            return {};
        return {9 + qint64(packedU32(at + 5)), 0};
    case TagDrawImage:
        return {45, 0};
    default:
        return {};
    }
}

} // namespace

bool isPackedVectorStream(QByteArrayView bytes)
{
    return bytes.size() >= kPackedHeader && std::memcmp(bytes.data(), kPackedMagic, 4) == 0;
}

QByteArray packVectorStream(QByteArrayView stream)
{
    if (stream.size() < kHeaderSize || std::memcmp(stream.data(), kMagic, 4) != 0)
        refusePacked("not a vector stream");
    const char* s = stream.data();
    const qint64 n = stream.size();
    QByteArray commands;
    commands.reserve(n / 8);
    commands.append(s, kHeaderSize);
    std::vector<quint32> words;
    words.reserve(size_t(n / 4));
    for (qint64 i = kHeaderSize; i < n;) {
        const PackedCommand c = packedCommandAt(s + i, n - i);
        // Checks the command first and then its points, all in 64 bits, so that neither the append
        // nor the word loop reads past the end.
        if (c.bytes < 0 || c.bytes > n - i || c.pointWords * 4 > n - i - c.bytes)
            refusePacked("the stream does not parse");
        commands.append(s + i, c.bytes);
        i += c.bytes;
        // Index 0 holds the last x and 1 the last y. They restart at zero for each command, as
        // unpacking does.
        quint32 before[2] = {0, 0};
        for (qint64 k = 0; k < c.pointWords; ++k, i += 4) {
            const quint32 bits = packedU32(s + i);
            // Unsigned subtraction wraps, and the addition in unpacking wraps back, so any bit
            // pattern survives. For x values 1.0 and then 2.0, 0x3F800000 and 0x40000000, the
            // words stored are 0x3F800000 and 0x00800000.
            words.push_back(bits - before[k & 1]);
            before[k & 1] = bits;
        }
    }
    QByteArray packed(kPackedHeader, Qt::Uninitialized);
    std::memcpy(packed.data(), kPackedMagic, 4);
    qToLittleEndian(quint32(n), packed.data() + 4);
    qToLittleEndian(quint32(commands.size()), packed.data() + 8);
    qToLittleEndian(quint32(words.size()), packed.data() + 12);
    packed.append(commands);
    const qsizetype planes = packed.size();
    packed.resize(planes + qsizetype(words.size()) * 4);
    char* out = packed.data() + planes;
    // Lowest bytes first: the words 0x3F800000 and 0x00800000 become 00 00, 00 00, 80 80, 3F 00.
    for (int plane = 0; plane < 4; ++plane)
        for (quint32 w : words)
            *out++ = char(w >> (8 * plane));
    return packed;
}

QByteArray unpackVectorStream(QByteArrayView packed, qint64 maxOutput)
{
    if (!isPackedVectorStream(packed))
        refusePacked("not a packed stream");
    const char* p = packed.data();
    const qint64 size = packedU32(p + 4);
    const qint64 commandBytes = packedU32(p + 8);
    const qint64 wordCount = packedU32(p + 12);
    if (size > maxOutput)
        refusePacked("too large");
    // Ties the three sizes to each other and to the real length, so the output allocated below
    // cannot exceed the input, and its length is exactly commands plus points.
    if (commandBytes < kHeaderSize || kPackedHeader + commandBytes + wordCount * 4 != packed.size()
        || commandBytes + wordCount * 4 != size)
        refusePacked("sizes do not match");
    const char* commands = p + kPackedHeader;
    const uchar* planes = reinterpret_cast<const uchar*>(commands + commandBytes);
    QByteArray stream(size, Qt::Uninitialized);
    char* out = stream.data();
    std::memcpy(out, commands, kHeaderSize);
    out += kHeaderSize;
    qint64 word = 0;
    for (qint64 i = kHeaderSize; i < commandBytes;) {
        const PackedCommand c = packedCommandAt(commands + i, commandBytes - i);
        if (c.bytes < 0 || c.bytes > commandBytes - i || c.pointWords > wordCount - word)
            refusePacked("damaged commands");
        std::memcpy(out, commands + i, size_t(c.bytes));
        out += c.bytes;
        i += c.bytes;
        quint32 before[2] = {0, 0};
        for (qint64 k = 0; k < c.pointWords; ++k, ++word) {
            // Byte p of a word lies at p * wordCount + word, one byte from each plane.
            const quint32 delta = quint32(planes[word]) | quint32(planes[wordCount + word]) << 8
                | quint32(planes[2 * wordCount + word]) << 16 | quint32(planes[3 * wordCount + word]) << 24;
            const quint32 bits = before[k & 1] + delta;
            before[k & 1] = bits;
            qToLittleEndian(bits, out);
            out += 4;
        }
    }
    // Unused words would mean that the end of the uninitialised output was never written.
    if (word != wordCount)
        refusePacked("points left over");
    return stream;
}

} // namespace sq
