#pragma once

// What a page leaf shows the guided tour: the page ("reader.page", its gesture area), one ayah
// and two ayahs with their outlines ("reader.ayah", "reader.ayahs"), a surah header
// ("reader.surahHeader"), and the action that opens a sample tray ("reader.openSampleTray",
// taken only by the leaf of the controller's current page). The tour's ayah is the one whose
// first ink line is nearest to 0.36 of the page image's height. Targets are window rectangles
// (none until the leaf has been laid out). UI thread only.

#include "core/guide/guide_targets.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtGui/QPainterPath>

#include <functional>
#include <optional>
#include <vector>

namespace sq {

class LeafGuideHooks : public QObject
{
    Q_OBJECT

public:
    static constexpr double kTourAyahAt = 0.36;
    static constexpr double kBandWiden = 2;
    static constexpr double kBandStretch = 1.4;
    static constexpr double kOutlineBridge = 0.5;
    static constexpr double kHeaderGap = 12;

    struct Ports
    {
        std::function<int()> page;
        std::function<const QList<LibyanAyahRegion>&()> regions;
        // The page image in leaf coordinates (empty before the first layout).
        std::function<QRectF()> imageRect;
        // The gesture area's window rectangle; none while it is not laid out.
        std::function<std::optional<QRectF>()> gestureArea;
        // A rectangle of the text body at frame amount 0, where the window shows it now.
        std::function<std::optional<QRectF>(QRectF)> toWindow;
        // The leaf shows the controller's current page.
        std::function<bool()> currentPage;
        std::function<bool()> trayOpen;
        // The tray's mode is compact and it shows a card after its first.
        std::function<bool()> compactPastFirstCard;
        std::function<void()> trayBack;
        // Selects the ayah with its tray open, the tray at its first card.
        std::function<void(const LibyanAyahRegion&)> selectAyah;
    };

    explicit LeafGuideHooks(Ports ports, QObject* parent = nullptr);
    ~LeafGuideHooks() override;

    // The rules on the page's regions, in leaf coordinates.
    static std::optional<LibyanAyahRegion> tourAyahOf(const QList<LibyanAyahRegion>& regions, const QRectF& image, int page);
    static QList<LibyanAyahRegion> tourAyahsOf(const QList<LibyanAyahRegion>& regions, const LibyanAyahRegion& tour, int count);
    // Each ink line widened by 2 on each side and made 1.4 times as high about its centre.
    static QList<QRectF> bandsOf(const QList<LibyanAyahRegion>& regions, const QRectF& image, int page);
    // The gap above the first ayah 1 whose first line stands at least 12 below the line
    // before it (or the image's top), across the image.
    static std::optional<QRectF> headerRectOf(const QList<LibyanAyahRegion>& regions, const QRectF& image, int page);

    // The same in window coordinates.
    std::optional<LibyanAyahRegion> guideAyah() const;
    QList<LibyanAyahRegion> guideAyahs(int count) const;
    QList<QRectF> guideBands(const QList<LibyanAyahRegion>& regions) const;
    std::optional<QPainterPath> guideOutline(int count) const;
    std::optional<QRectF> guideBounds(int count) const;
    std::optional<QRectF> guideHeaderRect() const;
    QFuture<void> openGuideAyahTray();

    // Registers the targets and the action; stop() (and the destructor) takes them out.
    void start();
    void stop();

private:
    Ports m_ports;
    std::vector<GuideRemover> m_removers;
};

} // namespace sq
