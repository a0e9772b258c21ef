// Inflate throughput on a 5 MB gzip file and a 5 MB Brotli file of JSON-like text, beside
// the system's `gzip -dc` and `brotli -dc` on the same files. The ratios printed at the end
// are our time divided by the tool's (the tools' times include starting a process).
//   build/bench/compression/bench_inflate [--benchmark_min_time=1]

#include "bench/support/ratio_reporter.h"
#include "core/compression/compression.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The aim is for the compressed file, not the text: makeSample works back from this to a raw
// length.
constexpr qint64 kTargetCompressed = 5 * 1024 * 1024;
constexpr qint64 kCap = 1LL << 30;

// Records shaped like the packaged study assets: ids, ayah addresses, Arabic text drawn
// from a small vocabulary, some free numbers.
QByteArray jsonLikeText(qint64 approxBytes, quint32 seed)
{
    static const char* const words[] = {
        "ٱلْحَمْدُ", "لِلَّهِ", "رَبِّ", "ٱلْعَٰلَمِينَ", "ٱلرَّحْمَٰنِ", "ٱلرَّحِيمِ", "مَٰلِكِ", "يَوْمِ",
        "ٱلدِّينِ", "إِيَّاكَ", "نَعْبُدُ", "وَإِيَّاكَ", "نَسْتَعِينُ", "تفسير", "قال", "أي", "معنى",
        "الآية", "وهو", "في", "من", "على", "إلى", "الذين", "كتاب", "باب", "قوله"};
    // A fixed seed gives the same sequence each time, so equal size and seed always produce the
    // same bytes.
    QRandomGenerator rng(seed);
    QByteArray out;
    // The loop tests the size only between records, so the last one can run past approxBytes; the
    // extra 4096 bytes leave room for it and the closing lines.
    out.reserve(approxBytes + 4096);
    out += "[\n";
    for (int id = 1; out.size() < approxBytes; ++id) {
        // The upper bound of bounded() is exclusive: surah is 1 to 114 and ayah 1 to 286, drawn
        // independently, so a pair need not be a real address.
        out += "  {\"id\": " + QByteArray::number(id) + ", \"surah\": "
            + QByteArray::number(rng.bounded(1, 115)) + ", \"ayah\": " + QByteArray::number(rng.bounded(1, 287))
            + ", \"score\": " + QByteArray::number(rng.generateDouble() * 100, 'f', 3) + ", \"text\": \"";
        const int n = rng.bounded(6, 30);
        for (int w = 0; w < n; ++w) {
            if (w)
                out += ' ';
            out += words[rng.bounded(int(std::size(words)))];
        }
        out += "\", \"source\": \"book-" + QByteArray::number(rng.bounded(1, 40)) + "\"},\n";
    }
    // Every record above ends in a comma, so an empty object has to come last to keep the array
    // valid JSON.
    out += "  {}\n]\n";
    return out;
}

// One text in the three forms the runs need: raw for counting output bytes, packed for the
// in-memory run, path for the file and command-line runs.
struct Sample
{
    QByteArray raw;
    QByteArray packed;
    QString path;
};

// Grows the text until its compressed form is about kTargetCompressed.
Sample makeSample(sq::CompressionFormat format, const QString& dir)
{
    const auto pack = [format](const QByteArray& raw) {
        return format == sq::CompressionFormat::Gzip ? sq::gzipCompress(raw, 6) : sq::brotliCompress(raw, 6, 22);
    };
    Sample s;
    // The first guess assumes the text packs four to one, so round one makes about 20 MiB.
    qint64 rawSize = kTargetCompressed * 4;
    for (int round = 0; round < 3; ++round) {
        s.raw = jsonLikeText(rawSize, 11);
        s.packed = pack(s.raw);
        // Scales the length by how far the packed size missed. If 20 MiB packs to 4 MiB, the next
        // round makes 25 MiB. Each round rebuilds the text from the start, and the third round's
        // result is the one kept.
        rawSize = qint64(double(rawSize) * double(kTargetCompressed) / double(s.packed.size()));
    }
    s.path = QDir(dir).filePath(format == sq::CompressionFormat::Gzip ? "sample.json.gz" : "sample.json.br");
    QFile f(s.path);
    if (!f.open(QIODevice::WriteOnly) || f.write(s.packed) != s.packed.size())
        std::abort();
    return s;
}

// The directory is made on first use and removed with its samples when the program exits.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

const Sample& sample(sq::CompressionFormat format)
{
    // The first call builds both samples, whichever format it asks for; later calls only return a
    // reference.
    static const Sample gz = makeSample(sq::CompressionFormat::Gzip, workDir().path());
    static const Sample br = makeSample(sq::CompressionFormat::Brotli, workDir().path());
    return format == sq::CompressionFormat::Gzip ? gz : br;
}

void inMemory(benchmark::State& state, sq::CompressionFormat format)
{
    const Sample& s = sample(format);
    for (auto _ : state) {
        QByteArray out = sq::inflate(s.packed, format, kCap);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts uncompressed bytes in all three kinds of run, so their rates compare
    // directly.
    state.SetBytesProcessed(state.iterations() * s.raw.size());
    // These are decimal megabytes, so a packed size of exactly 5 MiB shows as about 5.24.
    state.counters["packed_MB"] = double(s.packed.size()) / 1e6;
    state.counters["raw_MB"] = double(s.raw.size()) / 1e6;
}

// File to /dev/null, the same work the command-line tools do.
void fileToNull(benchmark::State& state, sq::CompressionFormat format)
{
    const Sample& s = sample(format);
    for (auto _ : state) {
        // Both files are reopened each time round, because the last pass left the input at its end
        // and the tool also opens its file on every run.
        QFile in(s.path);
        QFile out(QStringLiteral("/dev/null"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot open the sample");
            return;
        }
        benchmark::DoNotOptimize(sq::inflateDevice(in, out, format, kCap));
    }
    state.SetBytesProcessed(state.iterations() * s.raw.size());
}

void commandLine(benchmark::State& state, sq::CompressionFormat format)
{
    const Sample& s = sample(format);
    const QByteArray tool = format == sq::CompressionFormat::Gzip ? "gzip" : "brotli";
    const QByteArray command = tool + " -dc '" + QFile::encodeName(s.path) + "' > /dev/null";
    // Checked once before timing, so a missing tool is reported as such and not as a failed run.
    if (std::system(("command -v " + tool + " > /dev/null").constData()) != 0) {
        state.SkipWithError("the command-line tool is not installed");
        return;
    }
    for (auto _ : state) {
        // std::system waits for the shell to finish, so each iteration includes starting the shell
        // and the tool.
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("the command-line tool failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * s.raw.size());
}

void BM_GzipInMemory(benchmark::State& st) { inMemory(st, sq::CompressionFormat::Gzip); }
void BM_GzipFileToNull(benchmark::State& st) { fileToNull(st, sq::CompressionFormat::Gzip); }
void BM_GzipCommandLine(benchmark::State& st) { commandLine(st, sq::CompressionFormat::Gzip); }
void BM_BrotliInMemory(benchmark::State& st) { inMemory(st, sq::CompressionFormat::Brotli); }
void BM_BrotliFileToNull(benchmark::State& st) { fileToNull(st, sq::CompressionFormat::Brotli); }
void BM_BrotliCommandLine(benchmark::State& st) { commandLine(st, sq::CompressionFormat::Brotli); }

// Wall time is needed because the tools work in child processes, whose CPU time is not counted as
// this process's. It also adds the "/real_time" suffix that main uses in its lookups.
BENCHMARK(BM_GzipInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GzipFileToNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GzipCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrotliInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrotliFileToNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrotliCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Build both samples before any timing starts.
    sample(sq::CompressionFormat::Gzip);
    sample(sq::CompressionFormat::Brotli);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A ratio under 1 means our inflate took less time than the tool. The names must match the
    // registered ones, suffix included.
    reporter.printRatio("BM_GzipFileToNull/real_time", "BM_GzipCommandLine/real_time");
    reporter.printRatio("BM_GzipInMemory/real_time", "BM_GzipCommandLine/real_time");
    reporter.printRatio("BM_BrotliFileToNull/real_time", "BM_BrotliCommandLine/real_time");
    reporter.printRatio("BM_BrotliInMemory/real_time", "BM_BrotliCommandLine/real_time");
    benchmark::Shutdown();
    return 0;
}
