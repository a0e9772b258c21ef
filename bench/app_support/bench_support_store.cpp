// The support store over a conversation of 2,000 messages: a whole save (snapshot, encoding in a
// worker, atomic write) beside writeFileAtomically of the same bytes (its anchor), and the merge
// of 20 fetched messages, which runs after every poll of an open chat (goal: under 1 ms).
// Run: build/bench/app_support/bench_support_store
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/folders/atomic_file.h"
#include "packages/app_support/support_store.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

using namespace sq;

namespace {

constexpr int kMessages = 2000;

// Builds a message from its number alone, so the stored conversation and the fetched batch have
// the same shape. Each tenth carries an image, which makes 200 attachments in 2,000 messages.
SupportMessage message(qint64 seq)
{
    SupportMessage m;
    m.seq = seq;
    m.id = QStringLiteral("m%1").arg(seq);
    m.fromStaff = seq % 2 == 0;
    m.text = QStringLiteral("عيّنة: رسالة رقم %1 في محادثة الدعم، بطول سطر أو سطرين من الكلام العادي.").arg(seq);
    m.atMs = 1'700'000'000'000 + seq * 60'000;
    if (seq % 10 == 0) {
        SupportAttachment a;
        a.id = QStringLiteral("u%1").arg(seq);
        a.name = QStringLiteral("picture.png");
        a.type = QStringLiteral("image/png");
        a.size = 120'000;
        a.kind = SupportFileKind::image;
        m.attachments = {a};
    }
    return m;
}

SupportState conversation()
{
    SupportState state;
    state.token = QStringLiteral("token-of-the-thread");
    state.threadId = QStringLiteral("t1");
    for (int i = 1; i <= kMessages; ++i)
        state.messages.append(message(i));
    state.seq = kMessages;
    state.readSeq = kMessages;
    return state;
}

// The wait is inside the timed loop on purpose: save() returns before its work is done, so timing
// the call alone would miss the encoding and the write.
void BM_SaveConversation(benchmark::State& state)
{
    // Declared before the store, so the folder is removed only after the store is gone.
    QTemporaryDir dir;
    SupportStore store(dir.path());
    store.state() = conversation();
    for (auto _ : state) {
        QFuture<void> saved = store.save();
        if (!bench::waitFor([&saved] { return saved.isFinished(); })) {
            state.SkipWithError("the save did not finish");
            return;
        }
    }
}
BENCHMARK(BM_SaveConversation)->Unit(benchmark::kMillisecond);

void BM_AtomicWriteSameBytes(benchmark::State& state)
{
    QTemporaryDir dir;
    // Encoded once, outside the loop, so the anchor times the write alone.
    const QByteArray bytes = encodeSupportState(conversation());
    for (auto _ : state)
        benchmark::DoNotOptimize(writeFileAtomically(dir.filePath(QStringLiteral("state.json")), bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_AtomicWriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_MergeTwentyFetched(benchmark::State& state)
{
    // Nothing here saves, so the folder need not exist; the merge works on the state in memory.
    SupportStore store(QStringLiteral("/nonexistent"));
    const SupportState base = conversation();
    QList<SupportMessage> fetched;
    // Numbers 2001 to 2020, just past the 2,000 in base, so each fetched message is new to the
    // conversation.
    for (int i = 1; i <= 20; ++i)
        fetched.append(message(kMessages + i));
    for (auto _ : state) {
        // Puts the state back untimed. Without it, rounds after the first would merge messages
        // already there, a different case from new ones arriving.
        state.PauseTiming();
        store.state() = base;
        state.ResumeTiming();
        store.merge(fetched);
        benchmark::DoNotOptimize(store.state().messages.size());
    }
}
BENCHMARK(BM_MergeTwentyFetched)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, as the save is awaited through Qt's event handling.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Only the save has an anchor to be divided by; the merge is judged by its own time.
    reporter.printRatio("BM_SaveConversation", "BM_AtomicWriteSameBytes");
    benchmark::Shutdown();
    return 0;
}
