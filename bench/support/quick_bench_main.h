#pragma once

// The main of a benchmark that shows Qt Quick views: offscreen with the software renderer
// unless the caller chose a platform, the assets from SQ_ASSET_DIR, else the test runs'
// sample folder, else the build's own.

#include "bench/support/ratio_reporter.h"

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace sq::bench {

// The platform, renderer and asset folder of a Quick benchmark, before its application exists.
inline void prepareQuickBenchEnvironment(const char* defaultAssetDir)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR")) {
        const QByteArray samples = qgetenv("SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", samples.isEmpty() ? QByteArray(defaultAssetDir) : samples);
    }
}

inline int runQuickBenchmarks(int argc, char** argv, const char* defaultAssetDir,
                              Qt::LayoutDirection direction = Qt::LeftToRight)
{
    prepareQuickBenchEnvironment(defaultAssetDir);
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(direction);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The reader's frame benchmarks: test mode, the software renderer on every platform (so the
// figures compare), right to left; then `measured`'s time over `anchor`'s is printed, and
// `done` runs before the application goes.
inline int runReaderFrameBenchmarks(int argc, char** argv, const char* defaultAssetDir, const char* measured,
                                    const char* anchor, const std::function<void()>& done = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    prepareQuickBenchEnvironment(defaultAssetDir);
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio(measured, anchor);
    if (done)
        done();
    benchmark::Shutdown();
    return 0;
}

} // namespace sq::bench
