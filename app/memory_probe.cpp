/*
 * Measures the memory and page-turn speed of the reader in the running application, when an
 * environment variable names a report file. A Probe polls until the reader has drawn its page,
 * then turns pages with real key events, timing each turn and sampling the resident size, and
 * writes one JSON report. The free functions gather the figures: the process's own /proc files,
 * the allocator's counters, a walk of the window's items and the page caches. Everything runs on
 * the UI thread, and the waits process events themselves so that the application stays alive under
 * measurement. The end of the probe also ends the application, with exit code 0 only for a full
 * report that was written.
 */
#include "app/memory_probe.h"
#include "app/scene_graph_atlas.h"

#include "core/async/allocator_arenas.h"
#include "data/mushaf/mushaf_page_source.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/page_view/libyan_mushaf_vector_page.h"
#include "features/quran/page_view/mushaf_page_raster.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <algorithm>
#include <cstdio>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sq {

namespace {

// The fields in the status and smaps files are in kB and are divided by 1024 instead, so every _MB
// value in the report has the same unit.
constexpr double kMB = 1024.0 * 1024.0;
// The default end of the run and also its upper bound: a larger page asked for falls back to this
// one.
constexpr int kLastPage = 602;

// Processes events in slices of at most 2 ms until pred holds or the time is up. It does not sleep
// between slices, so a change is noticed quickly at the price of a busy thread. pred runs many
// times and once more at the end, so it must bear repeated calls; that last call also catches a
// condition met in the final slice.
template <class Pred>
bool waitFor(Pred pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return pred();
}

// A pause that keeps the application working: the predicate never holds, so timers, frames and
// queued calls run for the whole time, where a plain sleep would hold them back.
void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

// The second field of statm is the resident size in pages, counted here as 4096 bytes each: 51200
// pages give 200 MB. Where the file cannot be opened the result is 0, which means unknown.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / kMB : 0;
}

// The high-water mark of the resident size (VmHWM), the true peak between samples.
double peakResidentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For "VmHWM:  204800 kB" the six characters of the label are dropped, the first word left
        // is 204800, and the result is 200 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The resident memory by kind of mapping, from /proc/self/smaps, and the largest files.
QJsonObject mappedMemory()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, double> byKind;
    QHash<QString, double> byFile;
    // Carried from one line to the next: the fields after a header belong to the mapping it named,
    // until the next header replaces it.
    QString name;
    for (const QByteArray& raw : smaps.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A mapping's first line, "start-end perms offset dev inode [name]"; then its fields,
        // each "Key: value".
        const QList<QByteArray> f = line.simplified().split(' ');
        if (!f.first().endsWith(':')) {
            // The name starts at the sixth word and is joined again, since a path may hold spaces.
            // A mapping without a name has five words and leaves this empty, which counts as
            // anonymous below.
            name = f.size() >= 6 ? QString::fromUtf8(f.mid(5).join(' ')) : QString();
            continue;
        }
        if (!line.startsWith("Rss:"))
            continue;
        const double mb = line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024;
        // The order of these tests matters. "[anon" and "[heap]" must come before the general '['
        // test, which takes the rest, such as "[stack]". A path with ".so" in it is a library even
        // under a fonts folder, and every memfd counts as graphics whoever made it.
        QString kind;
        if (name.isEmpty() || name.startsWith(QLatin1String("[anon")))
            kind = QStringLiteral("anonymous");
        else if (name == QLatin1String("[heap]"))
            kind = QStringLiteral("heap");
        else if (name.startsWith(QLatin1Char('[')))
            kind = QStringLiteral("other");
        else if (name.contains(QLatin1String("/dev/dri")) || name.startsWith(QLatin1String("/memfd:")))
            kind = QStringLiteral("graphics");
        else if (name.contains(QLatin1String(".so")))
            kind = QStringLiteral("libraries");
        else if (name.endsWith(QLatin1String(".ttf")) || name.endsWith(QLatin1String(".otf"))
                 || name.contains(QLatin1String("/fonts/")))
            kind = QStringLiteral("fonts");
        else
            kind = QStringLiteral("files");
        // One file is often mapped in several parts, so the sizes add up: parts of 1.5 and 0.25 MB
        // count as 1.75 MB.
        byKind[kind] += mb;
        if (kind != QLatin1String("anonymous") && kind != QLatin1String("heap"))
            byFile[name] += mb;
    }
    QJsonObject out;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        out.insert(it.key() + QStringLiteral("_MB"), it.value());
    // A hash has no order, so the entries are copied out and sorted, the largest first, before the
    // first twelve are kept.
    std::vector<std::pair<double, QString>> files;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it)
        files.emplace_back(it.value(), it.key());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QJsonArray top;
    for (size_t i = 0; i < files.size() && i < 12; ++i)
        top.append(QJsonObject{{QStringLiteral("file"), files[i].second}, {QStringLiteral("MB"), files[i].first}});
    out.insert(QStringLiteral("largest_files"), top);
    return out;
}

// The state of the heap. The glibc figures need mallinfo2, there from 2.33 on; elsewhere those
// keys are absent and only the arena count is reported, so a reader of the report must not rely on
// them.
QJsonObject allocator()
{
    QJsonObject out;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    // Blocks mapped on their own are included here and reported again as mmapped_MB, so the two
    // must not be added: 80 MB in arenas and 20 MB mapped give 100 and 20.
    out.insert(QStringLiteral("in_use_MB"), double(m.uordblks + m.hblkhd) / kMB);
    // Memory the program has freed but the allocator still keeps for later use.
    out.insert(QStringLiteral("free_held_MB"), double(m.fordblks) / kMB);
    out.insert(QStringLiteral("mmapped_MB"), double(m.hblkhd) / kMB);
#endif
    out.insert(QStringLiteral("arenas"), allocatorArenaCount());
    return out;
}

// Lists the item and everything below it, parents first, hidden items too. It follows the visual
// tree, so it reaches items whose QObject parent lies elsewhere. The item must not be null.
void collectItems(QQuickItem* item, QList<QQuickItem*>& out)
{
    out.append(item);
    for (QQuickItem* child : item->childItems())
        collectItems(child, out);
}

// The items of the window: how many, by type, how many Loaders hold an item, the images
// shown (their decoded size, four bytes a pixel), and the page views: how many, how many hold
// a picture, and of those how many are hidden (a pooled leaf, a tab not shown); the textures
// they hold (the bytes of the images made into them), and how many of those lie outside the
// window.
QJsonObject scene(QQuickWindow* window, bool withTypes)
{
    QList<QQuickItem*> items;
    collectItems(window->contentItem(), items);
    QHash<QString, int> byType;
    int loaders = 0;
    int loadersHolding = 0;
    int images = 0;
    double imageMB = 0;
    int pageViews = 0;
    int pageViewsHolding = 0;
    int pageViewsHiddenHolding = 0;
    int textures = 0;
    int texturesOutside = 0;
    double textureMB = 0;
    for (QQuickItem* item : items) {
        if (auto* view = qobject_cast<LibyanMushafVectorPage*>(item)) {
            ++pageViews;
            if (view->hasPicture()) {
                ++pageViewsHolding;
                if (!view->isVisible())
                    ++pageViewsHiddenHolding;
            }
            // Counted for hidden views as well, and whether or not the view holds a picture, since
            // textures are tallied separately from pictures.
            textures += view->textureCount();
            if (!view->inWindow())
                texturesOutside += view->textureCount();
            textureMB += double(view->textureBytes()) / kMB;
        }
        // The QML engine adds a suffix to the class names of its types. "Card_QMLTYPE_7" becomes
        // "Card", so that all instances of one type share a counter.
        const QString type = QString::fromLatin1(item->metaObject()->className()).section(QLatin1String("_QML"), 0, 0);
        ++byType[type];
        // Loader and image classes are private to Qt Quick, so they are told by class name and
        // read through their properties instead of a cast.
        if (item->inherits("QQuickLoader")) {
            ++loaders;
            if (item->property("item").value<QObject*>())
                ++loadersHolding;
        } else if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 1) {
            // Status 1 is Ready; images still loading or failed are left out.
            ++images;
            const QSize size = item->property("sourceSize").toSize();
            // The width becomes a double first, so the product cannot overflow an int. An image of
            // 1000 by 500 counts as about 1.9 MB. Two items showing the same source are counted
            // twice.
            imageMB += double(size.width()) * size.height() * 4 / kMB;
        }
    }
    // "items" follows the visual tree and "objects" the QObject ownership tree, so neither number
    // contains the other.
    QJsonObject out{{QStringLiteral("items"), items.size()},
                    {QStringLiteral("objects"), window->findChildren<QObject*>().size()},
                    {QStringLiteral("loaders"), loaders},
                    {QStringLiteral("loaders_holding"), loadersHolding},
                    {QStringLiteral("images_ready"), images},
                    {QStringLiteral("images_MB"), imageMB},
                    {QStringLiteral("page_views"), pageViews},
                    {QStringLiteral("page_views_holding"), pageViewsHolding},
                    {QStringLiteral("page_views_hidden_holding"), pageViewsHiddenHolding},
                    {QStringLiteral("page_textures"), textures},
                    {QStringLiteral("page_textures_outside"), texturesOutside},
                    {QStringLiteral("page_textures_MB"), textureMB}};
    if (withTypes) {
        std::vector<std::pair<int, QString>> types;
        for (auto it = byType.cbegin(); it != byType.cend(); ++it)
            types.emplace_back(it.value(), it.key());
        std::sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // A QJsonObject orders its keys by name, so the fifteen most frequent types are chosen by
        // count but written alphabetically.
        QJsonObject top;
        for (size_t i = 0; i < types.size() && i < 15; ++i)
            top.insert(types[i].second, types[i].first);
        out.insert(QStringLiteral("item_types"), top);
    }
    return out;
}

// These figures are for the whole process, not for one window.
QJsonObject pageCaches()
{
    const LibyanMushafSvg::Stats svg = LibyanMushafSvg::stats();
    const MushafRasterBudgetStats raster = mushafRasterBudgetStats();
    return {{QStringLiteral("pictures"), svg.residentKeys.size()},
            {QStringLiteral("streams_MB"), double(svg.compiledBytes) / kMB},
            {QStringLiteral("snapshots"), raster.live},
            {QStringLiteral("snapshots_MB"), double(raster.bytes) / kMB}};
}

// One measurement from start to end: poll() waits for the reader, run() does the work once,
// finish() writes the report and quits. It is a child of the engine, so the engine outlives it and
// the raw pointer to it stays valid.
class Probe : public QObject
{
public:
    Probe(QQmlApplicationEngine* engine, QString path)
        : QObject(engine)
        , m_engine(engine)
        , m_path(std::move(path))
    {
        // Started before the timer, since poll() measures its 90 s limit from here.
        m_started.start();
        connect(&m_poll, &QTimer::timeout, this, &Probe::poll);
        m_poll.start(200);
    }

private:
    // The first root object that is a window, or null while the root view has not been loaded;
    // poll() then simply tries again.
    QQuickWindow* window() const
    {
        for (QObject* root : m_engine->rootObjects())
            if (auto* w = qobject_cast<QQuickWindow*>(root))
                return w;
        return nullptr;
    }

    void poll()
    {
        if (m_started.elapsed() > 90000) {
            m_poll.stop();
            finish(QStringLiteral("the reader did not appear within 90 s"));
            return;
        }
        QQuickWindow* w = window();
        if (!w)
            return;
        // Done once, when the window first appears, and before drawn() is called, which walks
        // m_window. A size such as "400x800" is applied only with two positive numbers; otherwise
        // the window keeps its own.
        if (!m_window) {
            m_window = w;
            const QList<QByteArray> size = qgetenv("SQ_MEMORY_PROBE_SIZE").split('x');
            if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
                w->resize(size[0].toInt(), size[1].toInt());
        }
        for (auto* state : w->findChildren<MushafReaderScreenState*>()) {
            // A reader counts as ready only when its current page is drawn, so loading the first
            // page does not enter the measurements.
            if (state->controller() && drawn(state->controller()->currentPage())) {
                m_state = state;
                break;
            }
        }
        if (!m_state)
            return;
        // Stopped before run() is scheduled: run() processes events, and a timer still ticking
        // would call poll() again inside it and schedule a second run.
        m_poll.stop();
        QTimer::singleShot(0, this, &Probe::run);
    }

    // Null once the reader's state is destroyed, as m_state is a guarded pointer.
    QuranController* controller() const { return m_state ? m_state->controller() : nullptr; }

    // Asked at every frame while a turn is timed, and every 200 ms at the start: a walk of the
    // whole window (some 4000 items) each time cost the UI thread more than the turn it timed.
    // The page views found are kept; the window is walked again only when none of them shows
    // the page's asset (a delegate made for it).
    bool drawn(int page)
    {
        const QString asset = mushafPageSvgAsset(page);
        const auto shows = [&](LibyanMushafVectorPage* view) {
            return view && view->asset() == asset && view->isVisible();
        };
        bool found = false;
        for (const QPointer<LibyanMushafVectorPage>& view : std::as_const(m_pageViews)) {
            if (shows(view)) {
                found = true;
                if (view->drawState() != LibyanMushafVectorPage::DrawState::Paper)
                    return true;
            }
        }
        // A view for the page exists but still shows only its paper, so walking the window again
        // would find nothing new.
        if (found)
            return false;
        QList<QQuickItem*> items;
        collectItems(m_window->contentItem(), items);
        // The list is rebuilt whole, and the loop below goes on after a match, so that later calls
        // find every page view here.
        m_pageViews.clear();
        bool drawnNow = false;
        for (QQuickItem* item : items) {
            if (auto* view = qobject_cast<LibyanMushafVectorPage*>(item)) {
                m_pageViews.append(view);
                drawnNow = drawnNow || (shows(view) && view->drawState() != LibyanMushafVectorPage::DrawState::Paper);
            }
        }
        return drawnNow;
    }

    // Sends a press and its release straight to the window. sendEvent returns only after the event
    // is handled, which lets the caller time the handling, and leaves ownership here, so both
    // events can live on the stack.
    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &release);
    }

    // A full snapshot under a name. It walks the whole window and reads smaps, too costly for each
    // turn, so the turns sample only the resident size.
    QJsonObject point(const QString& name, bool withTypes = false)
    {
        return {{QStringLiteral("name"), name},
                {QStringLiteral("page"), controller() ? controller()->currentPage() : 0},
                {QStringLiteral("rss_MB"), residentMB()},
                {QStringLiteral("page_caches"), pageCaches()},
                {QStringLiteral("scene"), scene(m_window, withTypes)},
                {QStringLiteral("allocator"), allocator()},
                {QStringLiteral("mapped"), mappedMemory()}};
    }

    void run()
    {
        // Lets the work that follows the first drawn page settle, so that it does not count in the
        // starting figures.
        spin(3000);
        QJsonArray points;
        points.append(point(QStringLiteral("start"), true));
        const double start = residentMB();
        const int firstPage = controller()->currentPage();

        // The turns: a key each; the time from the key to the first frame swapped after the new
        // page is drawn; the resident size after each, its value at every 50th page kept.
        QJsonArray curve;
        std::vector<double> turnMs;
        std::vector<double> keyMs;
        int keysMissed = 0;
        QJsonArray missedAt;
        double sampledPeak = start;
        // The marks start at 50 whatever the first page is. A run that starts at page 120 records
        // 50 and 100 together after its first turn, with the same size.
        int nextMark = 50;
        bool ok = false;
        int lastPage = qEnvironmentVariableIntValue("SQ_MEMORY_PROBE_PAGES", &ok);
        if (!ok || lastPage <= 1 || lastPage > kLastPage)
            lastPage = kLastPage;
        // A reader's pause between turns (0: none), in which the idle work runs.
        const int pauseMs = std::max(0, qEnvironmentVariableIntValue("SQ_MEMORY_PROBE_PAUSE_MS"));
        // A reader already at or past the last page makes no turn; the timings are then reported
        // as 0.
        while (controller()->currentPage() < lastPage) {
            const int from = controller()->currentPage();
            QElapsedTimer since;
            since.start();
            key(Qt::Key_Left);
            // What the key's own handling took on the UI thread, before any frame.
            keyMs.push_back(double(since.nsecsElapsed()) / 1e6);
            if (!waitFor([&] { return controller()->currentPage() != from; }, 3000)) {
                // Where, for the report: in the spread, the key at 601 has no spread after it.
                ++keysMissed;
                missedAt.append(from);
                // Moves on without the key so that one unanswered key does not end the run. If the
                // page still does not change, the turns stop here, but the rest of the report is
                // made all the same.
                controller()->navigateToPage(from + 1);
                if (!waitFor([&] { return controller()->currentPage() != from; }, 3000))
                    break;
                // Marks the turn as not timed: its wait would measure the missed key. The time of
                // the key's own handling stays in keyMs.
                since.invalidate();
            }
            const int page = controller()->currentPage();
            // The turn ends at the first swapped frame that shows the page, checked as each
            // frame swaps (the reader benchmark's way): waiting for another frame once the page
            // was seen drawn counted a frame more, and a still window may draw none for long.
            double shownMs = -1;
            const QMetaObject::Connection atSwap = connect(m_window, &QQuickWindow::frameSwapped, this, [&] {
                // Only the first frame that qualifies sets the time; later swaps must not
                // overwrite it.
                if (shownMs < 0 && drawn(page))
                    shownMs = double(since.nsecsElapsed()) / 1e6;
            });
            // Asks for a frame, since a window in which nothing changes may not swap one.
            m_window->requestUpdate();
            const bool inTime = waitFor([&] { return shownMs >= 0; }, 5000);
            disconnect(atSwap);
            // A turn not seen drawn within 5 s is left out, so "turns" can be smaller than the
            // number of pages passed.
            if (inTime && since.isValid())
                turnMs.push_back(shownMs);
            const double rss = residentMB();
            sampledPeak = std::max(sampledPeak, rss);
            // A loop, not a single test, because one turn can pass a mark without landing on it:
            // from 49 to 51 still records 50.
            while (page >= nextMark) {
                curve.append(QJsonObject{{QStringLiteral("page"), nextMark}, {QStringLiteral("rss_MB"), rss}});
                nextMark += 50;
            }
            if (pauseMs > 0)
                spin(pauseMs);
        }
        // From here on the page really reached, which is lower than the one asked for when the
        // turns stopped early. The curve always ends with it, so a run ending at 600 has two
        // entries for that page.
        lastPage = controller()->currentPage();
        curve.append(QJsonObject{{QStringLiteral("page"), lastPage}, {QStringLiteral("rss_MB"), residentMB()}});
        points.append(point(QStringLiteral("after_turns")));

        // The three steps from here build on each other: rest, then a memory-pressure notice, then
        // a QML garbage collection. Each is followed by a spin, so that work queued by it can run
        // before its point is taken. Changing their order changes what each difference means.
        spin(2000);
        points.append(point(QStringLiteral("after_rest"), true));
        MushafMemoryPressure::instance()->simulate();
        spin(1000);
        points.append(point(QStringLiteral("after_pressure")));
        m_engine->collectGarbage();
        spin(1000);
        points.append(point(QStringLiteral("after_gc")));

        std::sort(turnMs.begin(), turnMs.end());
        std::sort(keyMs.begin(), keyMs.end());
        // The value at a fraction of the sorted times, the index kept within the list: of 10
        // turns, 0.5 takes index 5 and 0.9 index 9. It needs turnMs sorted, and gives 0 when it is
        // empty.
        const auto at = [&](double q) {
            return turnMs.empty() ? 0.0 : turnMs[std::min(turnMs.size() - 1, size_t(double(turnMs.size()) * q))];
        };
        QString backend;
        switch (m_window->rendererInterface()->graphicsApi()) {
        case QSGRendererInterface::Software:
            backend = QStringLiteral("software");
            break;
        case QSGRendererInterface::OpenGL:
            backend = QStringLiteral("opengl");
            break;
        default:
            backend = QStringLiteral("other");
        }
        // Filled only at the end, so a run that never found the reader reports nothing but its
        // error. The sampled peak covers the moments after each turn; rss_peak_MB is the system's
        // own mark since the process began, start-up included.
        m_report = QJsonObject{
            {QStringLiteral("window"), QStringLiteral("%1x%2").arg(m_window->width()).arg(m_window->height())},
            {QStringLiteral("backend"), backend},
            // Under a GPU backend: the scene graph's texture atlas (0: a side sized from the window).
            {QStringLiteral("atlas_width"), sceneGraphAtlasSize().width()},
            {QStringLiteral("atlas_height"), sceneGraphAtlasSize().height()},
            {QStringLiteral("first_page"), firstPage},
            {QStringLiteral("last_page"), lastPage},
            {QStringLiteral("turns"), int(turnMs.size())},
            {QStringLiteral("pause_ms"), pauseMs},
            {QStringLiteral("key_ms_median"), keyMs.empty() ? 0.0 : keyMs[keyMs.size() / 2]},
            {QStringLiteral("key_ms_p90"), keyMs.empty() ? 0.0 : keyMs[std::min(keyMs.size() - 1, keyMs.size() * 9 / 10)]},
            {QStringLiteral("keys_missed"), keysMissed},
            {QStringLiteral("keys_missed_at"), missedAt},
            {QStringLiteral("turn_ms_median"), at(0.5)},
            {QStringLiteral("turn_ms_p90"), at(0.9)},
            {QStringLiteral("turn_ms_max"), turnMs.empty() ? 0.0 : turnMs.back()},
            {QStringLiteral("rss_start_MB"), start},
            {QStringLiteral("rss_peak_sampled_MB"), sampledPeak},
            {QStringLiteral("rss_peak_MB"), peakResidentMB()},
            {QStringLiteral("curve"), curve},
            {QStringLiteral("points"), points}};
        finish({});
    }

    // Writes what there is, with the error if one is given, and says so on stderr. The exit code
    // is 1 when the file could not be written and also when an error was written successfully, so
    // a script can rely on it alone.
    void finish(const QString& error)
    {
        QJsonObject report = m_report;
        if (!error.isEmpty())
            report.insert(QStringLiteral("error"), error);
        QFile out(m_path);
        const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                             && out.write(QJsonDocument(report).toJson(QJsonDocument::Indented)) > 0;
        std::fprintf(stderr, "memory probe: %s %s%s%s\n", written ? "wrote" : "could not write", qPrintable(m_path),
                     error.isEmpty() ? "" : ": ", qPrintable(error));
        QCoreApplication::exit(written && error.isEmpty() ? 0 : 1);
    }

    QQmlApplicationEngine* m_engine;
    QString m_path;
    QElapsedTimer m_started;
    QTimer m_poll;
    // Guarded pointers, here and in the next two fields: the QML engine may destroy the window,
    // the reader or a page view while events are processed, and they then turn null.
    QPointer<QQuickWindow> m_window;
    QPointer<MushafReaderScreenState> m_state;
    QList<QPointer<LibyanMushafVectorPage>> m_pageViews;
    QJsonObject m_report;
};

} // namespace

// Does nothing unless SQ_MEMORY_PROBE holds the path for the report. The Probe starts itself and
// is deleted with the engine, its parent, so no pointer is kept here.
void MemoryProbe::installFromEnvironment(QQmlApplicationEngine* engine)
{
    const QString path = qEnvironmentVariable("SQ_MEMORY_PROBE");
    if (!path.isEmpty())
        new Probe(engine, path);
}

} // namespace sq
