/*
 * Turns a surah's word counts into a timeline of tones, renders that timeline as PCM samples, and
 * has ffmpeg encode the samples as MP3. The plan is the shared reference: rendering takes its
 * sample positions from the same millisecond values a caller can publish as timings, so sound and
 * timings agree. Encoding works on whole batches through files in a temporary folder, and the
 * single-surah form is a batch of one. Failures in the encoding step are thrown as
 * std::runtime_error.
 */
#include "tools/sample_assets/recitation_plan.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sq::sample_assets {

PlannedSurah planSurah(const QalunSurah& surah, double pace)
{
    PlannedSurah plan;
    plan.surah = surah.number;
    qint64 at = kLeadInMs;
    for (const QalunAyah& ayah : surah.ayahs) {
        const int words = int(ayah.words.size());
        // The clamp comes before the pace: up to 5 words give 350 ms and 48 or more give 1200 ms.
        // Ten words at pace 0.8 give 450 * 0.8 = 360 ms.
        const qint64 tone = std::llround(std::clamp(250 + 20 * words, 350, 1200) * pace);
        const qint64 gap = std::llround(180 * pace);
        // Tone and gap are already whole milliseconds, so each end equals the next start exactly
        // and no rounding drift builds up.
        plan.ayahs.append({ayah.ayah, words, at, at + tone, at + tone + gap});
        at += tone + gap;
    }
    // The tail reuses the lead-in length; neither is scaled by the pace.
    plan.duration = at + kLeadInMs;
    return plan;
}

QByteArray renderSurahPcm(const PlannedSurah& plan)
{
    const qint64 samples = plan.duration * kSampleRate / 1000;
    // Zero bytes are silence, so the lead-in, gaps and tail need no further writing.
    QByteArray pcm(samples * 2, '\0');
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    constexpr double kNotes[] = {440.0, 554.37, 659.25};
    constexpr int kFadeSamples = kSampleRate / 100; // 10 ms
    for (const PlannedAyah& ayah : plan.ayahs) {
        const qint64 first = ayah.start * kSampleRate / 1000;
        const qint64 last = std::min(samples, ayah.toneEnd * kSampleRate / 1000);
        // Ayah numbers must start at 1, since 0 would give index -1.
        const double step = 2.0 * std::numbers::pi * kNotes[(ayah.ayah - 1) % 3] / kSampleRate;
        for (qint64 i = first; i < last; ++i) {
            const qint64 k = i - first;
            // The gain climbs from 0 over 80 samples and falls to 1/80 at the last one, which
            // avoids clicks at the tone's edges.
            const double fade = std::min({1.0, double(k) / kFadeSamples, double(last - i) / kFadeSamples});
            const auto value = qint16(std::lround(9000.0 * fade * std::sin(step * double(k))));
            out[i] = qToLittleEndian(value);
        }
    }
    return pcm;
}

QList<QByteArray> encodeMp3s(const QString& ffmpeg, const QList<QByteArray>& pcms)
{
    if (ffmpeg.isEmpty())
        throw std::runtime_error("ffmpeg not found (scripts/setup installs it)");
    // Declared before the process, so on a timeout the process is destroyed, and ffmpeg killed,
    // before the folder is removed.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for the encoder");
    // One process for the batch (its start costs more than a short surah's encoding); every
    // output has its own encoder. Constant 8 kb/s at 8 kHz mono, no tags, no encoder
    // version: bit-exact across runs.
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                          QStringLiteral("error")};
    for (qsizetype i = 0; i < pcms.size(); ++i) {
        const QString source = dir.filePath(QStringLiteral("%1.pcm").arg(i));
        QFile input(source);
        // The flush brings out write errors here, before ffmpeg could read a truncated file.
        if (!input.open(QIODevice::WriteOnly) || input.write(pcms[i]) != pcms[i].size() || !input.flush())
            throw std::runtime_error("cannot write the encoder's input");
        arguments << QStringLiteral("-f") << QStringLiteral("s16le") << QStringLiteral("-ar") << QString::number(kSampleRate)
                  << QStringLiteral("-ac") << QStringLiteral("1") << QStringLiteral("-i") << source;
    }
    // ffmpeg applies options to the next output only, so the full set is repeated; "%1:a" ties
    // output i to input i, which keeps the results in order.
    for (qsizetype i = 0; i < pcms.size(); ++i) {
        arguments << QStringLiteral("-map") << QStringLiteral("%1:a").arg(i) << QStringLiteral("-c:a")
                  << QStringLiteral("libmp3lame") << QStringLiteral("-b:a") << QStringLiteral("8k")
                  << QStringLiteral("-threads") << QStringLiteral("1") << QStringLiteral("-fflags")
                  << QStringLiteral("+bitexact") << QStringLiteral("-flags:a") << QStringLiteral("+bitexact")
                  << QStringLiteral("-map_metadata") << QStringLiteral("-1") << QStringLiteral("-id3v2_version")
                  << QStringLiteral("0") << QStringLiteral("-write_xing") << QStringLiteral("1") << QStringLiteral("-f")
                  << QStringLiteral("mp3") << QStringLiteral("-y") << dir.filePath(QStringLiteral("%1.mp3").arg(i));
    }
    QProcess process;
    process.start(ffmpeg, arguments);
    if (!process.waitForStarted(30000))
        throw std::runtime_error("cannot start " + ffmpeg.toStdString());
    if (!process.waitForFinished(900000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + process.readAllStandardError().toStdString());
    QList<QByteArray> mp3s;
    for (qsizetype i = 0; i < pcms.size(); ++i) {
        QFile file(dir.filePath(QStringLiteral("%1.mp3").arg(i)));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("ffmpeg wrote nothing");
        mp3s << file.readAll();
    }
    return mp3s;
}

QByteArray encodeMp3(const QString& ffmpeg, const QByteArray& pcm)
{
    return encodeMp3s(ffmpeg, {pcm}).first();
}

} // namespace sq::sample_assets
