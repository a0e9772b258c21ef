// The files the support chat's samples pick and record, all synthetic: "voice.m4a", a 3 s tone
// in the voice recorder's own format (AAC-LC in MPEG-4, 64 kb/s, 44.1 kHz, mono) that the
// file-fed recorder copies on a stop; "pattern.mp4", a 3 s 640 × 360 test pattern; and
// "picture.png", drawn stripes. Written under "sample_support/" by ffmpeg's own sources and
// encoders with bit-exact flags on one thread, so equal runs give equal bytes.

#include "tools/sample_assets/asset_build.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <stdexcept>

namespace sq::sample_assets {

namespace {

// Runs ffmpeg once and returns the file it wrote. The caller gives only the input and the codec
// options; the options for repeatable output and the target are added here, after them, so that
// they apply to the output. The result goes through a real file because the MP4 muxer has to seek
// back in its output.
QByteArray runEncoder(const QString& ffmpeg, const QStringList& arguments)
{
    if (ffmpeg.isEmpty())
        throw std::runtime_error("ffmpeg not found (scripts/setup installs it)");
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for the encoder");
    const QString target = dir.filePath(QStringLiteral("out"));
    // Only errors reach standard error, so the text in the exception below is the reason for the
    // failure and not progress output.
    QStringList all{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                    QStringLiteral("error")};
    // The target "out" has no extension to tell the format from, hence the explicit "-f mp4",
    // which serves the .m4a as well.
    all << arguments << QStringLiteral("-threads") << QStringLiteral("1") << QStringLiteral("-fflags")
        << QStringLiteral("+bitexact") << QStringLiteral("-flags") << QStringLiteral("+bitexact")
        << QStringLiteral("-map_metadata") << QStringLiteral("-1") << QStringLiteral("-f") << QStringLiteral("mp4")
        << QStringLiteral("-y") << target;
    QProcess process;
    process.start(ffmpeg, all);
    if (!process.waitForStarted(30000))
        throw std::runtime_error("cannot start " + ffmpeg.toStdString());
    // The limit is five minutes. A crash and a nonzero exit code are both failures, even if a
    // partial file exists.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + process.readAllStandardError().toStdString());
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("ffmpeg wrote nothing");
    return file.readAll();
}

QByteArray stripesPng()
{
    // Eight stripes 30 pixels wide start every 60 pixels, so the last covers x = 420 to 449 and 30
    // pixels of background remain at the right. The three colours repeat: stripe 7 takes colours[7
    // % 3], the second.
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(QColor(0xf6, 0xf4, 0xee));
    QPainter painter(&image);
    const QColor colours[] = {QColor(0x2e, 0x6b, 0x5a), QColor(0x8a, 0x6d, 0x2f), QColor(0x6a, 0x6f, 0x6b)};
    for (int i = 0; i < 8; ++i)
        painter.fillRect(QRect(i * 60, 0, 30, 320), colours[i % 3]);
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void writeSampleSupportFiles(AssetBuild& build, const OutputFolder& out)
{
    const QString ffmpeg = build.sources.ffmpeg;
    out.write(QStringLiteral("sample_support/voice.m4a"),
              runEncoder(ffmpeg, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("sine=frequency=440:sample_rate=44100:duration=3"), QStringLiteral("-ac"),
                                  QStringLiteral("1"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-profile:a"),
                                  QStringLiteral("aac_low"), QStringLiteral("-b:a"), QStringLiteral("64k")}));
    // 25 frames a second for 3 s make 75 frames. The fixed quantizer sets the quality, and the
    // size of the file follows from it.
    out.write(QStringLiteral("sample_support/pattern.mp4"),
              runEncoder(ffmpeg, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("testsrc=size=640x360:rate=25:duration=3"), QStringLiteral("-c:v"),
                                  QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("6"), QStringLiteral("-pix_fmt"),
                                  QStringLiteral("yuv420p")}));
    out.write(QStringLiteral("sample_support/picture.png"), stripesPng());
}

} // namespace sq::sample_assets
