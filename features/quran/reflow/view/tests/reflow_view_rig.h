#pragma once

// The reflow view's test rig: a scripted world of pages and words (surah 1 on page 1, surah 2
// over pages 2..11, every later surah on a page of its own, four words an ayah), a layout that
// puts two words in a row below zoom 2, loads answered at once or held, and a 500 × 900
// window holding the view.

#include "core/theme/mushaf_palettes.h"
#include "features/quran/reflow/view/reflow_reader_view.h"

#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace sq::reflow_test {


// Surah 1 on page 1 (7 words), surah 2 over pages 2..11 (20 words each), every later surah s
// on page s + 9 (8 words). A surah's first page opens with its header (no header for 1).
// Words are 900 × 200 units with their writing line 150 down, headers 2000 × 250.
struct World
{
    std::map<int, ReflowPageGeomPtr> pages;
    std::map<int, QList<int>> pagesOf;

    World()
    {
        add(1, 1, 7, false);
        for (int p = 2; p <= 11; ++p)
            add(2, p, 20, p == 2);
        for (int s = 3; s <= 114; ++s)
            add(s, s + 9, 8, true);
    }
    void add(int surah, int page, int words, bool header)
    {
        auto geom = std::make_shared<ReflowPageGeom>();
        geom->page = page;
        int before = 0;
        for (int p : pagesOf[surah])
            before += int(std::count_if(pages[p]->units.cbegin(), pages[p]->units.cend(),
                                        [](const ReflowUnitGeom& u) { return u.kind == ReflowUnitKind::word; }));
        if (header) {
            ReflowUnitGeom h;
            h.kind = ReflowUnitKind::header;
            h.surah = surah;
            h.left = 0;
            h.right = 2000;
            h.top = 0;
            h.bottom = 250;
            geom->units.append(h);
        }
        for (int i = 0; i < words; ++i) {
            ReflowUnitGeom u;
            u.kind = ReflowUnitKind::word;
            u.surah = surah;
            const int n = before + i; // 4 words an ayah
            u.ayah = n / 4 + 1;
            u.word = n % 4 + 1;
            u.wordIndex = i;
            u.left = 0;
            u.right = 900;
            u.top = 0;
            u.bottom = 200;
            u.baseline = 150;
            geom->units.append(u);
        }
        pages[page] = geom;
        pagesOf[surah].append(page);
    }
    QList<ReflowItem> itemsOf(int surah, int fromPage = 0, int toPage = 1000) const
    {
        QList<ReflowItem> items;
        for (int p : pagesOf.at(surah)) {
            if (p < fromPage || p > toPage)
                continue;
            const ReflowPageGeomPtr& g = pages.at(p);
            for (int u = 0; u < g->units.size(); ++u)
                items.append({g, u, false, false, items.isEmpty()});
        }
        return items;
    }
};

inline const World& world()
{
    static const World w;
    return w;
}

// Headers alone in 300-unit rows; words two to a 400-unit row below zoom 2, else one, 1000
// units apart from x 200, their boxes from 100 to 300 down the row.
inline QList<ReflowRow> scriptedLayout(const QList<ReflowItem>& items, double zoom)
{
    QList<ReflowRow> rows;
    const int perRow = zoom >= 2 ? 1 : 2;
    for (const ReflowItem& item : items) {
        const bool header = item.geom().kind == ReflowUnitKind::header;
        if (header || item.partStart || rows.isEmpty() || rows.last().kind != ReflowRowKind::text
            || rows.last().placed.size() >= perRow) {
            ReflowRow row;
            row.kind = header ? ReflowRowKind::header : ReflowRowKind::text;
            row.height = header ? 300 : 400;
            row.baseline = header ? 0 : 250;
            rows.append(row);
        }
        const double x = header ? 0 : 200 + 1000 * rows.last().placed.size();
        rows.last().placed.append({item, x, 0, 1});
    }
    return rows;
}

// Loads answered at once, or held until the test releases them; surahs can be made to fail.
struct Script
{
    bool holdPages = false;
    bool holdSurahs = false;
    bool holdParts = false;
    QSet<int> failing;
    QList<int> surahCalls;
    QList<int> pageCalls;
    std::deque<std::function<void()>> held;

    template <class T>
    QFuture<T> answer(bool hold, std::function<T()> value, std::function<bool()> fails = {})
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        auto settle = [promise, value, fails] {
            if (fails && fails())
                promise->setException(std::make_exception_ptr(QUnhandledException()));
            else
                promise->addResult(value());
            promise->finish();
        };
        if (hold)
            held.push_back(settle);
        else
            settle();
        return promise->future();
    }
    void releaseAll()
    {
        while (!held.empty()) {
            auto next = held.front();
            held.pop_front();
            next();
        }
    }
    void releaseLast()
    {
        auto last = held.back();
        held.pop_back();
        last();
    }

    ReflowLoadPorts ports()
    {
        ReflowLoadPorts p;
        p.page = [this](int page) {
            pageCalls.append(page);
            return answer<ReflowPageGeomPtr>(holdPages, [page] {
                const auto it = world().pages.find(page);
                return it == world().pages.end() ? ReflowPageGeomPtr() : it->second;
            });
        };
        // Surah 2 comes in parts of the page and its neighbours.
        p.part = [this](int surah, int page, ReflowTarget) {
            return answer<ReflowPart>(holdParts, [surah, page] {
                if (surah != 2)
                    return ReflowPart{world().itemsOf(surah), true};
                return ReflowPart{world().itemsOf(2, page - 1, page + 1), false};
            });
        };
        p.surah = [this](int surah) {
            surahCalls.append(surah);
            return answer<QList<ReflowItem>>(
                holdSurahs, [surah] { return world().itemsOf(surah); },
                [this, surah] { return failing.contains(surah); });
        };
        p.layout = scriptedLayout;
        return p;
    }
};

class TestView : public ReflowReaderView
{
public:
    using ReflowReaderView::ReflowReaderView;
    using ReflowReaderView::componentComplete;
    using ReflowReaderView::updatePolish;
};

inline MushafPalette lightPalette()
{
    for (const MushafPalette& p : MushafPalettes::builtIn())
        if (!p.isDark())
            return p;
    return MushafPalettes::defaultLight();
}

inline MushafPalette darkPalette()
{
    for (const MushafPalette& p : MushafPalettes::builtIn())
        if (p.isDark())
            return p;
    return MushafPalettes::defaultLight();
}

// A window of 500 × 900 with the view filling it, text top 60.
struct Rig
{
    Script script;
    QQuickWindow window;
    std::unique_ptr<TestView> view;

    explicit Rig(int page, std::function<void(Script&)> before = {})
    {
        if (before)
            before(script);
        window.resize(500, 900);
        view = std::make_unique<TestView>(script.ports());
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(500, 900));
        view->setTextTop(60);
        view->setTopInset(60);
        view->setBottomInset(20);
        view->setZoom(1.6);
        view->setMushafPalette(lightPalette());
        view->setPage(page);
        view->componentComplete();
        view->updatePolish();
    }
    ~Rig() { view.reset(); }
    double rowTop(int s, int a, int w) const { return view->rowTopOf(s, a, w); }
};


} // namespace sq::reflow_test
