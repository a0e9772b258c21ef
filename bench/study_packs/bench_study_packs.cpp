// The study packs over the sample content service served from loopback, each figure beside
// an anchor of the same run:
// - the whole install (catalogue, streamed download, digest, inflate, checks, swap) of the
//   word-info pack (/0) and the sayings pack (/1) beside the download of the same file alone
//   and inflateDevice of it alone; the longest time the UI thread spends in one pass of its
//   event loop during the install (goal < 16 ms);
// - `word` of one word, warm (goal < 1 ms), beside a bare query on the same connection;
// - the sayings of an ayah of 600 sayings (two batches of notes; goal < 5 ms), beside the
//   bare query.
//   build/bench/study_packs/bench_study_packs  (SQ_ASSET_DIR: another asset folder)

#include "bench/support/ratio_reporter.h"
#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/study_packs/sayings_pack.h"
#include "data/study_packs/word_info_pack.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

using namespace sq;
using sq::testing::LoopbackHttpServer;

// Reads the variable on each call, so main must have set its default before a benchmark runs.
QString contentFolder()
{
    return qEnvironmentVariable("SQ_ASSET_DIR") + QStringLiteral("/sample_server/content");
}

// Runs the event loop until the future is done; answers the longest single pass, in ms.
template <class T>
double settleTimingPasses(const QFuture<T>& future)
{
    qint64 longest = 0;
    QElapsedTimer pass;
    // A future that is already finished skips the loop and gives 0.
    while (!future.isFinished()) {
        pass.start();
        // The 1 ms limit stops further events from being taken, but can't cut short a handler
        // already running. A handler that blocks for 20 ms therefore shows up as a pass of at
        // least 20 ms, which is what the install benchmark looks for.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        longest = std::max(longest, pass.nsecsElapsed());
    }
    // Nanoseconds to milliseconds: 16,200,000 ns gives 16.2.
    return double(longest) / 1e6;
}

// A loopback server, the client that talks to it and a folder to install into. The ports capture
// this, so a pack made from them must not outlive its world, and the world must not move.
struct PackWorld
{
    LoopbackHttpServer server;
    QtHttpClient http;
    std::unique_ptr<QTemporaryDir> root = std::make_unique<QTemporaryDir>();

    PackWorld() { server.setFallback(LoopbackHttpServer::folderHandler(contentFolder())); }
    StudyPack::Ports ports()
    {
        StudyPack::Ports p;
        p.http = [this]() -> HttpClient& { return http; };
        p.host = [this] { return server.url(QString()); };
        // The path is copied now, so replace root first and call ports() afterwards; ports taken
        // earlier would still name the old folder.
        p.root = root->path();
        return p;
    }
    bool available() const { return QFile::exists(contentFolder() + QStringLiteral("/vererivoru/word_info/catalog.json")); }
};

// The packs the install benchmarks take by their argument: its StudyPackSpec and the served file.
StudyPackSpec benchSpec(qint64 pack)
{
    // 0 is the word-info pack and any other number the sayings pack. servedFile must make the same
    // choice, or an install would be set beside the wrong file.
    return pack == 0 ? wordInfoPackSpec() : sayingsPackSpec();
}

QString servedFile(qint64 pack)
{
    // The leading slash lets one string serve as the URL path on the loopback server and as the
    // tail of a path under contentFolder().
    return pack == 0 ? QStringLiteral("/vererivoru/word_info/word_info_v1.db.br") : QStringLiteral("/vererivoru/sayings/sayings_v1.db.br");
}

void BM_PackInstall(benchmark::State& state)
{
    PackWorld world;
    if (!world.available()) {
        state.SkipWithError("no sample word-info pack (build the sample assets)");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new, empty folder for each iteration, so that no install finds the pack of the one
        // before. Removing the old folder happens here too, while the timer is paused.
        world.root = std::make_unique<QTemporaryDir>();
        auto pack = std::make_unique<StudyPack>(benchSpec(state.range(0)), world.ports());
        state.ResumeTiming();
        QFuture<bool> done = pack->download();
        // Keeps the worst pass over all iterations of the run, not an average.
        longest = std::max(longest, settleTimingPasses(done));
        if (!done.result()) {
            state.SkipWithError("the install failed");
            return;
        }
    }
    state.counters["longest_pass_ms"] = longest;
    state.counters["goal_pass_ms"] = 16;
}
BENCHMARK(BM_PackInstall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackDownloadAlone(benchmark::State& state)
{
    PackWorld world;
    if (!world.available()) {
        state.SkipWithError("no sample word-info pack (build the sample assets)");
        return;
    }
    for (auto _ : state) {
        HttpRequest request = HttpRequest::get(world.server.url(servedFile(state.range(0))));
        request.toFile(world.root->filePath(QStringLiteral("alone.db.br")), false);
        QFuture<HttpResult> done = world.http.send(std::move(request)).result();
        // Settled the same way as the install so both waits cost alike; the pass time it returns
        // is not needed here.
        settleTimingPasses(done);
        benchmark::DoNotOptimize(done.result());
    }
}
BENCHMARK(BM_PackDownloadAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackInflateAlone(benchmark::State& state)
{
    // Reads the compressed file straight from the asset folder, so neither server nor client takes
    // part in this figure.
    const QString source = contentFolder() + servedFile(state.range(0));
    QTemporaryDir scratch;
    if (!QFile::exists(source)) {
        state.SkipWithError("no sample word-info pack (build the sample assets)");
        return;
    }
    for (auto _ : state) {
        QFile in(source);
        QFile out(scratch.filePath(QStringLiteral("alone.db")));
        in.open(QIODevice::ReadOnly);
        // Truncate makes each iteration write the whole file afresh. Opening and closing both
        // files is part of the time.
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(inflateDevice(in, out, CompressionFormat::Brotli, StudyPack::kInflatedCap));
    }
}
BENCHMARK(BM_PackInflateAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One installed pack shared by the word benchmarks.
DownloadableWordInfoPack* installedPack(PackWorld& world)
{
    // Kept to the end of the process, as the server and client it reads through are.
    static DownloadableWordInfoPack* pack = [&world]() -> DownloadableWordInfoPack* {
        // Runs on the first call only. Later calls get the same pack whatever world they pass, and
        // a failed install is remembered as null, not tried again.
        auto* made = new DownloadableWordInfoPack(world.ports());
        QFuture<bool> done = made->download();
        settleTimingPasses(done);
        return done.result() ? made : nullptr;
    }();
    return pack;
}

PackWorld& wordWorld()
{
    // Allocated and never deleted, so the address the pack's ports captured stays good, and no
    // destructor runs after main has returned and the QCoreApplication is gone.
    static PackWorld* world = new PackWorld;
    return *world;
}

void BM_PackWord(benchmark::State& state)
{
    // Checks for the assets before installing. Whichever word benchmark runs first pays for the
    // install, ahead of its timed loop.
    DownloadableWordInfoPack* pack = wordWorld().available() ? installedPack(wordWorld()) : nullptr;
    if (!pack) {
        state.SkipWithError("no sample word-info pack (build the sample assets)");
        return;
    }
    for (auto _ : state) {
        QFuture<std::optional<WordInfo>> word = pack->word(2, 30, 3);
        settleTimingPasses(word);
        benchmark::DoNotOptimize(word.result());
    }
    state.counters["goal_ms"] = 1;
}
BENCHMARK(BM_PackWord)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PackBareQuery(benchmark::State& state)
{
    DownloadableWordInfoPack* pack = wordWorld().available() ? installedPack(wordWorld()) : nullptr;
    // Without a pack this is only an empty placeholder; the return below keeps it from being
    // waited on.
    QFuture<std::optional<Database>> opening = pack ? pack->pack().database() : QFuture<std::optional<Database>>();
    if (!pack) {
        state.SkipWithError("no sample word-info pack (build the sample assets)");
        return;
    }
    settleTimingPasses(opening);
    const std::optional<Database> db = opening.result();
    for (auto _ : state) {
        // Touches no table, so the time is that of the trip through rawQuery and its future: the
        // floor under any query made this way.
        QFuture<SqlRows> rows = db->rawQuery(QStringLiteral("SELECT 1"));
        settleTimingPasses(rows);
        benchmark::DoNotOptimize(rows.result());
    }
}
BENCHMARK(BM_PackBareQuery)->Unit(benchmark::kMicrosecond)->UseRealTime();

// An installed sayings pack whose Hafs 2:255 holds 600 sayings in 60 sections, three notes
// each, so that its notes come in two batches.
SayingsPack* manySayings()
{
    static QTemporaryDir* root = new QTemporaryDir;
    static SayingsPack* pack = [] {
        // The database is written directly under the root the pack is given, so the pack finds it
        // as if already installed.
        const QString folder = root->filePath(QStringLiteral("sayings"));
        QDir().mkpath(folder);
        sqlite3* db = nullptr;
        sqlite3_open((folder + QStringLiteral("/sayings.db")).toUtf8().constData(), &db);
        // The script opens a transaction at its end and COMMIT closes it after the loop, so the
        // 3,060 inserts are committed once instead of one by one.
        QByteArray sql = "CREATE TABLE saying_sections (id INTEGER PRIMARY KEY, title TEXT, kind TEXT);"
                         "CREATE TABLE sayings (id INTEGER PRIMARY KEY, text TEXT, section_id INTEGER);"
                         "CREATE TABLE sayings_by_ayah (saying_id INTEGER, surah INTEGER, ayah INTEGER);"
                         "CREATE TABLE saying_notes (saying_id INTEGER, n INTEGER, kind TEXT, text TEXT);"
                         "CREATE INDEX by_place ON sayings_by_ayah (surah, ayah);"
                         "CREATE INDEX notes_by_saying ON saying_notes (saying_id, n);BEGIN;";
        for (int i = 1; i <= 600; ++i) {
            const QByteArray id = QByteArray::number(i);
            // Integer division puts ten sayings in each section: 1 to 10 give 1, 11 gives 2, and
            // 600 gives 599 / 10 + 1 = 60.
            const QByteArray section = QByteArray::number((i - 1) / 10 + 1);
            // True for the first saying of each ten (1, 11, ... 591), so each section is inserted
            // once; a second insert would break its primary key.
            if (i % 10 == 1)
                sql += "INSERT INTO saying_sections VALUES (" + section + ", '\xef\xb4\xbf\xd8\xa7\xd9\x84\xd9\x84\xd9\x87 (\xd9\xa2)\xef\xb4\xbe', 'k');";
            sql += "INSERT INTO sayings VALUES (" + id + ", 'text " + id + " [^1]', " + section + ");";
            // All 600 sayings are placed on one ayah, so a single forAyah call has to bring back
            // all of them and their 1,800 notes.
            sql += "INSERT INTO sayings_by_ayah VALUES (" + id + ", 2, 255);";
            for (int n = 1; n <= 3; ++n)
                sql += "INSERT INTO saying_notes VALUES (" + id + ", " + QByteArray::number(n) + ", 'commentary', 'note');";
        }
        sql += "COMMIT;";
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        // Closed before the pack is made, so the pack opens a finished file.
        sqlite3_close(db);
        StudyPack::Ports ports;
        // Only the root is set. With no http or host port this pack can be read but must not be
        // asked to download.
        ports.root = root->path();
        return new SayingsPack(ports);
    }();
    return pack;
}

void BM_SayingsForAyah(benchmark::State& state)
{
    // Static, so the fixture is built once even though the library may call this function several
    // times to settle on an iteration count.
    static SayingsRepository* repository = new SayingsRepository(*manySayings());
    for (auto _ : state) {
        QFuture<QList<SayingSection>> sections = repository->forAyah(2, 255);
        settleTimingPasses(sections);
        // 600 sayings at ten to a section make 60. Any other count means the fixture was not
        // written or read as planned, and its time would mean nothing.
        if (sections.result().size() != 60) {
            state.SkipWithError("the fixture's sections did not come back");
            return;
        }
    }
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_SayingsForAyah)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SayingsBareQuery(benchmark::State& state)
{
    QFuture<std::optional<Database>> opening = manySayings()->database();
    // The open is finished before the loop, so that only the query is timed.
    settleTimingPasses(opening);
    const std::optional<Database> db = opening.result();
    if (!db) {
        state.SkipWithError("the fixture did not open");
        return;
    }
    for (auto _ : state) {
        QFuture<SqlRows> rows = db->rawQuery(QStringLiteral("SELECT 1"));
        settleTimingPasses(rows);
        benchmark::DoNotOptimize(rows.result());
    }
}
BENCHMARK(BM_SayingsBareQuery)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // An empty value counts as unset. contentFolder() reads this variable, so it is set before the
    // benchmarks run.
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", SQ_DEFAULT_ASSET_DIR);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* pack : {"0", "1"}) {
        // The argument becomes part of the name, followed by the suffix from UseRealTime():
        // "BM_PackInstall/0/real_time" for the word-info pack. Each install is set beside the
        // download and the inflate of the same pack.
        const std::string install = std::string("BM_PackInstall/") + pack + "/real_time";
        reporter.printRatio(install.c_str(), (std::string("BM_PackDownloadAlone/") + pack + "/real_time").c_str());
        reporter.printRatio(install.c_str(), (std::string("BM_PackInflateAlone/") + pack + "/real_time").c_str());
    }
    reporter.printRatio("BM_PackWord/real_time", "BM_PackBareQuery/real_time");
    reporter.printRatio("BM_SayingsForAyah/real_time", "BM_SayingsBareQuery/real_time");
    benchmark::Shutdown();
}
