// The sample voice of the recitation history, "tasmee/sample_voice.wav" beside the assets (not
// an asset: the start-up seed of sample sittings reads it in place of a microphone). Ninety
// seconds of 16-bit mono at 16000 Hz: a machine voice (espeak-ng, Arabic) saying only that
// this is a sample recording, then a tone that steps in pitch every few seconds over a little
// pink noise, mixed by ffmpeg and checked with ffprobe. Equal tools give equal bytes.

#include "tools/sample_assets/asset_build.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <stdexcept>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

constexpr int kVoiceSeconds = 90;

void runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        throw std::runtime_error("cannot start " + program.toStdString());
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QFileInfo(program).fileName().toStdString() + " failed: " +
                                 process.readAllStandardError().toStdString());
    if (output)
        *output = process.readAllStandardOutput();
}

} // namespace

void writeSampleVoice(AssetBuild& build, const OutputFolder& out)
{
    const QString ffmpeg = build.sources.ffmpeg;
    const QString espeak = build.sources.espeak;
    if (ffmpeg.isEmpty() || espeak.isEmpty())
        throw std::runtime_error("ffmpeg or espeak-ng not found (scripts/setup installs them)");
    const QString ffprobe = QStandardPaths::findExecutable(u"ffprobe"_s);
    if (ffprobe.isEmpty())
        throw std::runtime_error("ffprobe not found (scripts/setup installs ffmpeg)");
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("no temporary folder for the sample voice");
    const QString label = work.filePath(u"label.wav"_s);
    const QString mixed = work.filePath(u"voice.wav"_s);
    runTool(espeak, {u"-v"_s, u"ar"_s, u"-s"_s, u"150"_s, u"-p"_s, u"50"_s, u"-a"_s, u"100"_s, u"-w"_s, label,
                     u"عيّنة: تسجيل صوتي تجريبي لسجل التسميع"_s});
    // Six-second steps of pitch, as if ayah after ayah; the label first, then tone and noise.
    const QString tone = u"sine=frequency=220:sample_rate=16000:duration=%1,"
                         u"vibrato=f=0.1666:d=0.35,volume=0.18"_s.arg(kVoiceSeconds);
    const QString noise = u"anoisesrc=color=pink:sample_rate=16000:amplitude=0.04:seed=19:duration=%1"_s.arg(kVoiceSeconds);
    runTool(ffmpeg, {u"-nostdin"_s, u"-y"_s, u"-v"_s, u"error"_s, u"-i"_s, label, u"-f"_s, u"lavfi"_s, u"-i"_s, tone,
                     u"-f"_s, u"lavfi"_s, u"-i"_s, noise, u"-filter_complex"_s,
                     u"[0:a]aresample=16000,apad[l];[l][1:a][2:a]amix=inputs=3:duration=shortest:normalize=0[m]"_s,
                     u"-map"_s, u"[m]"_s, u"-t"_s, QString::number(kVoiceSeconds), u"-ac"_s, u"1"_s, u"-ar"_s,
                     u"16000"_s, u"-c:a"_s, u"pcm_s16le"_s, u"-map_metadata"_s, u"-1"_s, u"-fflags"_s, u"+bitexact"_s,
                     u"-flags:a"_s, u"+bitexact"_s, mixed});
    QByteArray facts;
    runTool(ffprobe, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_name,channels,sample_rate"_s, u"-of"_s,
                      u"csv=p=0"_s, mixed},
            &facts);
    if (facts.trimmed() != "pcm_s16le,16000,1")
        throw std::runtime_error("the sample voice is not 16-bit mono at 16000 Hz: " + facts.toStdString());
    QFile file(mixed);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("ffmpeg wrote no sample voice");
    out.write(u"tasmee/sample_voice.wav"_s, file.readAll());
}

} // namespace sq::sample_assets
