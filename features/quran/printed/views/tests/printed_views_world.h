#pragma once

// The printed test world with what the views also read: ayah keys and end roundels on every
// page (a page's first ayah has its roundel at the start of the next line), and page 70 whose
// first ayah has six words on one line with its roundel after them, and page 71 whose first
// ayah's three words are spread along a line.

#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/tests/printed_test_world.h"

#include <QtTest/QTest>

namespace sq::testing {

inline constexpr int kLongPage = 70;
inline constexpr int kWidePage = 71;

inline QMap<int, WorldPage> makeViewsWorld()
{
    QMap<int, WorldPage> world = makeWorld();
    WorldPage page{kLongPage, {}};
    for (int w = 1; w <= 6; ++w) {
        const double right = 0.95 - 0.12 * (w - 1);
        page.words.append({{kLongPage, 1, w}, 0, {right - 0.1, 0.1, right, 0.15}});
    }
    world.insert(kLongPage, page);
    // A short line stretched across the page: its three words 0.1 of the page apart.
    WorldPage wide{kWidePage, {}};
    for (int w = 1; w <= 3; ++w) {
        const double right = 0.95 - 0.2 * (w - 1);
        wide.words.append({{kWidePage, 1, w}, 0, {right - 0.1, 0.1, right, 0.15}});
    }
    world.insert(kWidePage, wide);
    return world;
}

inline MushafRoundelPiece roundelPiece(int ayah, MushafInkRect bounds, bool gold)
{
    MushafRoundelPiece piece;
    piece.contour.bounds = bounds;
    piece.contour.kind = MushafInkKind::other;
    piece.contour.ayah = ayah;
    piece.gold = gold;
    return piece;
}

inline MushafInkMapPtr withRoundels(const MushafInkMapPtr& base)
{
    if (!base)
        return base;
    auto map = std::make_shared<MushafPageInkMap>(*base);
    const int p = map->page;
    if (p == kLongPage) {
        map->ayahKeys = {QStringLiteral("70:1")};
        map->roundelPieces = {roundelPiece(0, {0.20, 0.10, 0.23, 0.15}, true)};
    } else {
        map->ayahKeys = {QStringLiteral("%1:1").arg(p), QStringLiteral("%1:2").arg(p)};
        // Ayah (p, 1) ends on line 0; its roundel is printed at the start of line 1.
        map->roundelPieces = {roundelPiece(0, {0.96, 0.20, 0.99, 0.25}, true),
                              roundelPiece(0, {0.965, 0.21, 0.985, 0.24}, false)};
    }
    return map;
}

class ViewsPrintedServices : public FakePrintedServices
{
public:
    ViewsPrintedServices()
        : FakePrintedServices(makeViewsWorld())
    {
    }
    QFuture<MushafInkMapPtr> inkMap(int page, const QList<LibyanAyahRegion>& regions, bool urgent) override
    {
        return FakePrintedServices::inkMap(page, regions, urgent).then([](MushafInkMapPtr map) {
            return withRoundels(map);
        });
    }
};

// Installs the services and an empty baselines table for each test; puts everything back after.
struct PrintedViewsFixture
{
    std::unique_ptr<ViewsPrintedServices> services;

    void init()
    {
        services = std::make_unique<ViewsPrintedServices>();
        PrintedServices::installForTesting(services.get());
        PrintedBaselines::resetForTesting([] { return QtFuture::makeReadyFuture(PrintedBaselineTablePtr()); });
        PrintedAyahSource::resetForTesting();
    }

    void cleanup()
    {
        services->releaseInk();
        QTest::qWait(0);
        PrintedAyahSource::resetForTesting();
        PrintedBaselines::resetForTesting();
        PrintedServices::installForTesting(nullptr);
    }

    void useTable()
    {
        const QByteArray gzipped = tableOf(services->world());
        PrintedBaselines::resetForTesting(
            [gzipped] { return QtFuture::makeReadyFuture(PrintedBaselineTable::decode(gzipped)); });
        const QFuture<void> warm = PrintedBaselines::warmUp();
        QTRY_VERIFY(warm.isFinished());
    }

    // Loads the ayah with its ink given at once.
    bool resolve(int surah, int ayah)
    {
        const bool held = services->holdInk;
        services->holdInk = false;
        const QFuture<PrintedAyahWordsPtr> future = PrintedAyahSource::load(surah, ayah);
        services->holdInk = held;
        bool done = false;
        [&] { QTRY_VERIFY(future.isFinished()); done = true; }();
        return done && PrintedAyahSource::peek(surah, ayah) != nullptr;
    }
};

} // namespace sq::testing
