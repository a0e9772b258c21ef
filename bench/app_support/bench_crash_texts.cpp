// A crash's texts made from an 8 KB trace that holds Arabic text, addresses, paths and ids (the
// message scrubbed, the stack trimmed, the fingerprint and the signature), beside one
// QRegularExpression match over the same trace (its anchor). The texts are made in an error
// hook on the UI thread, so the goal is within 2 ms.
// Run: build/bench/app_support/bench_crash_texts
#include "bench/support/ratio_reporter.h"
#include "packages/app_support/crash_texts.h"

#include <benchmark/benchmark.h>

#include <QtCore/QRegularExpression>

using namespace sq;

namespace {

QString trace()
{
    QString text = QStringLiteral("TypeError: no page for «بسم الله الرحمن الرحيم» at https://content.example.org/p?x=1 "
                                  "(someone@example.org, /home/amina/notes)\n");
    for (int i = 0; text.size() < 8192; ++i) {
        text += i % 5 == 4 ? QStringLiteral("#%1 abs 000000000009e1f4 0123456789abcdef01234567\n").arg(i)
                           : QStringLiteral("#%1      Step%1::run (package:features/quran/reader/leaf_word_card.cpp:%2:7) "
                                            "id 123e4567-e89b-12d3-a456-426614174000 «سورة البقرة»\n")
                                 .arg(i)
                                 .arg(100 + i);
    }
    return text;
}

void BM_CrashTexts(benchmark::State& state)
{
    const QString text = trace();
    const qsizetype cut = text.indexOf(u'\n');
    for (auto _ : state) {
        const CaughtError error{std::nullopt, text};
        const QString type = crashType(error);
        const QString message = crashMessage(error);
        const QString stack = trimCrashStack(text.mid(cut + 1));
        benchmark::DoNotOptimize(crashFingerprint(type, stack, message));
        benchmark::DoNotOptimize(crashStackSignature(stack));
    }
}
BENCHMARK(BM_CrashTexts)->Unit(benchmark::kMillisecond);

void BM_OneRegexMatch(benchmark::State& state)
{
    const QString text = trace();
    static const QRegularExpression email(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}"));
    for (auto _ : state)
        benchmark::DoNotOptimize(email.match(text).hasMatch());
}
BENCHMARK(BM_OneRegexMatch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_CrashTexts", "BM_OneRegexMatch");
    benchmark::Shutdown();
    return 0;
}
