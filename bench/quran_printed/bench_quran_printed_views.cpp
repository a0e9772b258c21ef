// The printed views over the sample assets, their ink already built: the long ayah 2:282 laid
// out in 30-pixel rows and painted word by word, and a strip of twenty of its words laid out
// and painted on one 46-pixel line. Beside each, as the anchor measured in the same run, the
// same words laid out with QTextLayout and painted as typed text in the Quran font.
//   build/bench/quran_printed/bench_quran_printed_views [--benchmark_filter=...]
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/printed_services.h"
#include "features/quran/printed/views/mushaf_ayah_line_model.h"
#include "features/quran/printed/views/printed_ayah_layout.h"
#include "features/quran/printed/views/printed_word_item.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

// Compares drawing the mushaf's own word shapes with drawing typed text, once for a whole wrapped
// ayah and once for a single line. world() prepares the shared input on first use: it installs the
// ready services, warms the baselines, loads the ayah's words, then reads the text and the font.
// haveWorld() triggers that before any timed loop and stops a benchmark whose input is missing.
// Inside the loops a new layout is made, filled and painted to an image that is reused, so layout
// and painting are timed together.
constexpr int kSurah = 2;
constexpr int kAyah = 282;
constexpr double kRow = 30;
constexpr double kWidth = 600;
constexpr int kStripWords = 20;

QString assetPath(const QString& key)
{
    return bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR) + u'/' + key;
}

QByteArray readAsset(const QString& key)
{
    QFile file(assetPath(key));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns an empty string when the database can't be opened, the query fails or no row matches;
// haveWorld() then refuses to run the benchmarks.
QString ayahText(int surah, int ayah)
{
    sqlite3* db = nullptr;
    QString text;
    const QByteArray path = assetPath(QStringLiteral("assets/data/quran.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT text_ar FROM verses WHERE surah_num = ? AND ayah_num = ?", -1,
                               &statement, nullptr) == SQLITE_OK) {
            // Bound parameters count from 1, while the result column read below counts from 0.
            sqlite3_bind_int(statement, 1, surah);
            sqlite3_bind_int(statement, 2, ayah);
            if (sqlite3_step(statement) == SQLITE_ROW)
                text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            // The text was copied into a QString first, because SQLite's pointer dies with the
            // statement. The statement must also be finalized before the connection can close.
            sqlite3_finalize(statement);
        }
    }
    // Reached after a failed open as well, since SQLite may still have allocated a handle; closing
    // a null one does nothing.
    sqlite3_close(db);
    return text;
}

// Serves a word asset that is already parsed, so load() and loaded() give the same object with
// nothing to wait for. indexFor() does its join on the calling thread and keeps no result, so
// every call joins again.
class ReadyWords : public MushafWordRepository
{
public:
    explicit ReadyWords(std::shared_ptr<const MushafWordAsset> asset)
        : MushafWordRepository(MushafWordStore())
        , m_asset(std::move(asset))
    {
    }
    QFuture<std::shared_ptr<const MushafWordAsset>> load() override { return QtFuture::makeReadyFuture(m_asset); }
    std::shared_ptr<const MushafWordAsset> loaded() const override { return m_asset; }
    QFuture<MushafWordIndexPtr> indexFor(int page, MushafInkMapPtr map) override
    {
        return QtFuture::makeReadyFuture(MushafWordIndex::join(m_asset->page(page), map));
    }

private:
    std::shared_ptr<const MushafWordAsset> m_asset;
};

// Geometry and ink maps built before the run, answered at once.
class ReadyInk : public PrintedServices
{
public:
    ReadyInk(std::shared_ptr<const MushafWordAsset> asset, LibyanMushafMap geometry)
        : m_words(std::move(asset))
        , m_geometry(std::move(geometry))
    {
    }
    MushafWordRepository* words() override { return &m_words; }
    bool hasGeometry() override { return true; }
    bool hasInk() override { return true; }
    int inkPoolSize() override { return 1; }
    QFuture<std::optional<LibyanAyahRegion>> ayahRegion(int surah, int ayah) override
    {
        const LibyanAyahRegion* region = m_geometry.find(surah, ayah);
        // The region is copied into the optional; an ayah that isn't in the map becomes nullopt
        // instead of a null pointer.
        return QtFuture::makeReadyFuture(region ? std::optional<LibyanAyahRegion>(*region) : std::nullopt);
    }
    QFuture<QList<LibyanAyahRegion>> ayahsOnPage(int page) override
    {
        return QtFuture::makeReadyFuture(m_geometry.ayahsOnPage(page));
    }
    // Builds a page's map on the calling thread at the first request and answers later ones from
    // m_maps. The regions passed therefore matter only the first time, and the flag is ignored.
    QFuture<MushafInkMapPtr> inkMap(int page, const QList<LibyanAyahRegion>& regions, bool) override
    {
        if (!m_maps.contains(page)) {
            const MushafInkRuns runs = MushafInkRepository::inkRunsFor(page, regions);
            const std::optional<MushafInkPayload> payload = buildInkPayload(
                {page, readAsset(MushafInkRepository::assetFor(page)), runs.regions, runs.ayahKeys});
            // A failed build is stored as null. Because the test above is contains() and not the
            // value, that page isn't read and built again.
            m_maps.insert(page, payload ? payload->toMap() : nullptr);
        }
        return QtFuture::makeReadyFuture(m_maps.value(page));
    }
    void promoteInk(int) override {}
    QFuture<void> warmInk() override { return QtFuture::makeReadyFuture(); }

private:
    ReadyWords m_words;
    LibyanMushafMap m_geometry;
    QHash<int, MushafInkMapPtr> m_maps;
};

struct World
{
    // Held on the heap so that the raw pointer given to PrintedServices stays valid when the World
    // is returned from the lambda that fills it.
    std::unique_ptr<ReadyInk> services;
    PrintedAyahWordsPtr words;
    QString text;
    QString stripText;
    QFont font;
};

// The order inside matters: the services are installed before anything that may ask them for words
// or ink, and the baselines are warmed before the ayah is loaded. The result is static, so the
// installed services last through all the benchmarks.
const World& world()
{
    static World all = [] {
        World w;
        const QByteArray wordBytes = readAsset(QStringLiteral("assets/data/mushaf_libya_words.bin.br"));
        const QByteArray regions = readAsset(QStringLiteral("assets/data/mushaf_libya_ayah_regions.json.gz"));
        // Leaving early keeps words null and the text empty, and haveWorld() rejects both.
        if (wordBytes.isEmpty() || regions.isEmpty())
            return w;
        w.services = std::make_unique<ReadyInk>(MushafWordAsset::parse(unbrotli(wordBytes, 64ll << 20)),
                                                parseLibyanMushafMap(regions));
        PrintedServices::installForTesting(w.services.get());
        PrintedBaselines::resetForTesting();
        QFuture<void> warm = PrintedBaselines::warmUp();
        while (!warm.isFinished())
            QCoreApplication::processEvents();
        QFuture<PrintedAyahWordsPtr> load = PrintedAyahSource::load(kSurah, kAyah);
        // Events are processed while waiting so that work queued to this thread can finish the
        // load.
        while (!load.isFinished())
            QCoreApplication::processEvents();
        // The future serves only to tell when loading is over; the words are then taken from what
        // the source holds.
        w.words = PrintedAyahSource::peek(kSurah, kAyah);
        if (w.words)
            for (int page : PrintedBaselines::pagesOfAyahNow(kSurah, kAyah))
                PrintedBaselines::load(page).waitForFinished();
        w.text = ayahText(kSurah, kAyah);
        // Empty parts are dropped, so a double space doesn't use up one of the twenty places. A
        // shorter text simply gives fewer words.
        w.stripText = w.text.split(u' ', Qt::SkipEmptyParts).mid(0, kStripWords).join(u' ');
        const int id = QFontDatabase::addApplicationFont(assetPath(QStringLiteral("assets/fonts/AmiriQuran.ttf")));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A font that fails to load has no families, and the typed benchmarks then fall back to
        // the generic serif.
        w.font = QFont(families.isEmpty() ? QStringLiteral("serif") : families.first());
        // 30 × 0.6 gives 18 pixels, which leaves room for marks above and below the letters within
        // a row.
        w.font.setPixelSize(int(kRow * 0.6));
        return w;
    }();
    return all;
}

// Both the printed words and the typed text are required, even by a benchmark that uses one of
// them, so a run never has one side without its anchor.
bool haveWorld(benchmark::State& state)
{
    return bench::requireSamplePages(state, world().words != nullptr && !world().text.isEmpty());
}

// Paints the words of a finished layout at the top left of their boxes. The baseline and ink scale
// belong to the layout as a whole, so they are the same for every word.
void paintLaidOut(QPainter& painter, const PrintedAyahLayout& layout)
{
    for (const PrintedAyahLayout::Item& item : layout.placed()) {
        // Items of another kind, and words without an index, have no ink to draw.
        if (item.kind != PrintedAyahLayout::Item::word || !item.index)
            continue;
        PrintedWordItem::Inputs in;
        in.index = item.index;
        in.word = item.position;
        in.base = item.base;
        in.baselineAt = layout.baselineAt();
        in.scale = layout.inkScale();
        in.colour = Qt::black;
        PrintedWordItem::paintWord(painter, in, item.box.topLeft());
    }
}

void BM_PrintedAyahLayoutAndPaint(benchmark::State& state)
{
    if (!haveWorld(state))
        return;
    // Allocated once outside the loop, so creating it isn't timed, though clearing it in each
    // iteration is.
    QImage image(int(kWidth), 1200, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    for (auto _ : state) {
        // A new layout each time, so that nothing held in the object carries over from the
        // previous iteration.
        PrintedAyahLayout layout;
        // The calls follow the order of the QML engine, which these benchmarks run without:
        // classBegin(), then the properties, then componentComplete().
        layout.classBegin();
        layout.setSurah(kSurah);
        layout.setAyah(kAyah);
        layout.setSize(kRow);
        layout.setAvailableWidth(kWidth);
        layout.componentComplete();
        image.fill(Qt::white);
        // Declared inside the loop so that it is closed before the next iteration fills the image
        // again.
        QPainter painter(&image);
        paintLaidOut(painter, layout);
        rows = layout.rowCount();
    }
    state.counters["rows"] = rows;
    state.counters["words"] = double(world().words->size());
}

void BM_TypedAyahLayoutAndPaint(benchmark::State& state)
{
    if (!haveWorld(state))
        return;
    QImage image(int(kWidth), 1200, QImage::Format_ARGB32_Premultiplied);
    int lines = 0;
    for (auto _ : state) {
        QTextLayout layout(world().text, world().font);
        QTextOption option(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        // createLine() gives an invalid line once the text is used up, which ends the loop.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the next
            // line is created.
            line.setLineWidth(kWidth);
            line.setPosition(QPointF(0, y));
            // The step is fixed at 30 × 1.18 = 35.4 pixels whatever the font's own line height:
            // lines start at 0, 35.4, 70.8 and so on.
            y += kRow * 1.18;
        }
        layout.endLayout();
        image.fill(Qt::white);
        QPainter painter(&image);
        layout.draw(&painter, QPointF(0, 0));
        lines = layout.lineCount();
    }
    state.counters["rows"] = lines;
}

void BM_WordStripLayoutAndPaint(benchmark::State& state)
{
    if (!haveWorld(state))
        return;
    // The strip takes a single index, so it is tied to the one the ayah's first word uses.
    const MushafWordIndexPtr index = world().words->first().index;
    QList<int> positions;
    for (const PrintedAyahWord& entry : *world().words)
        if (entry.index == index && positions.size() < kStripWords)
            positions.append(entry.word);
    QImage image(2400, 46, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        MushafAyahLineModel strip;
        strip.classBegin();
        strip.setWordIndex(index);
        strip.setWords(positions);
        // This is the count for the whole ayah, not the number of words placed in the strip.
        strip.setWordCount(int(world().words->size()));
        strip.componentComplete();
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const MushafAyahLineModel::Word& word : strip.placed()) {
            PrintedWordItem::Inputs in;
            in.index = index;
            in.word = word.position;
            in.base = word.base;
            in.baselineAt = strip.baselineAt();
            in.scale = strip.verticalScale();
            // Here the horizontal scale is set apart from the vertical one, which the wrapped
            // ayah's painting doesn't do.
            in.horizontalScale = strip.horizontalScale();
            in.colour = Qt::black;
            PrintedWordItem::paintWord(painter, in, QPointF(word.x, 0));
        }
    }
    state.counters["words"] = double(positions.size());
}

void BM_TypedStripLayoutAndPaint(benchmark::State& state)
{
    if (!haveWorld(state))
        return;
    QImage image(2400, 46, QImage::Format_ARGB32_Premultiplied);
    // A copy, because the shared font is sized for the 30-pixel rows. The 23 pixels set on it are
    // half the strip's height of 46.
    QFont font = world().font;
    font.setPixelSize(23);
    for (auto _ : state) {
        QTextLayout layout(world().stripText, font);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // With wrapping off one line takes the whole text, so there is no loop as in the ayah
        // benchmark.
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        image.fill(Qt::white);
        QPainter painter(&image);
        layout.draw(&painter, QPointF(0, 0));
    }
}

} // namespace

BENCHMARK(BM_PrintedAyahLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedAyahLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordStripLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedStripLayoutAndPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value already set is kept; otherwise offscreen lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Needed before any font is loaded; world() is first called from inside a benchmark, so it
    // runs after this.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after the run, when the reporter has seen both timings of a pair.
    reporter.printRatio("BM_PrintedAyahLayoutAndPaint", "BM_TypedAyahLayoutAndPaint");
    reporter.printRatio("BM_WordStripLayoutAndPaint", "BM_TypedStripLayoutAndPaint");
    benchmark::Shutdown();
    return 0;
}
