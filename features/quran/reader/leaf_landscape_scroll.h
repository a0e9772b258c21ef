#pragma once

// The landscape scroll view's state for one page leaf: the side fit's amount (a critically
// damped spring towards 1 while the leaf's tray is open, back to 0 when it closes), the page's
// scale, shift and header opacity at that amount, where the tray anchors over the scrolled
// and narrowed page, and when the selected lines are scrolled into view (once for each new
// ayah, word or width while the side fit is on, after the frame). The rules are those of
// leaf_landscape_layout.h; the leaf hands in its layout and selection as Ports, and the view
// carries out the scrolls this asks for.

#include "features/quran/reader/leaf_landscape_layout.h"

#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace sq {

class LeafLandscapeScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    // The leaf shows the landscape scroll view, and its layout.
    Q_PROPERTY(bool active READ active NOTIFY layoutChanged)
    Q_PROPERTY(double layoutHeight READ layoutHeight NOTIFY layoutChanged)
    Q_PROPERTY(double headerReserve READ headerReserve NOTIFY layoutChanged)
    Q_PROPERTY(bool sideFitAllowed READ sideFitAllowed NOTIFY layoutChanged)
    Q_PROPERTY(double leftGap READ leftGap NOTIFY layoutChanged)
    Q_PROPERTY(double rightGap READ rightGap NOTIFY layoutChanged)
    Q_PROPERTY(double panMargin READ panMargin NOTIFY layoutChanged)
    // How far a pinch may shrink the page before it glides back to fit.
    Q_PROPERTY(double minimumScale READ minimumScale CONSTANT)
    // The side fit: wanted, its amount, and what that amount does to the page and header.
    Q_PROPERTY(bool sideFitOn READ sideFitOn NOTIFY sideFitOnChanged)
    Q_PROPERTY(double sideFit READ sideFit NOTIFY sideFitChanged)
    Q_PROPERTY(double contentScale READ contentScale NOTIFY sideFitChanged)
    Q_PROPERTY(double contentShift READ contentShift NOTIFY sideFitChanged)
    Q_PROPERTY(double headerOpacity READ headerOpacity NOTIFY sideFitChanged)
    Q_PROPERTY(bool headerTakesTaps READ headerTakesTaps NOTIFY sideFitChanged)
    // The view's scroll offset and the footer strip's height (the view writes both).
    Q_PROPERTY(double scrollOffset READ scrollOffset WRITE setScrollOffset NOTIFY scrollOffsetChanged)
    Q_PROPERTY(double footerHeight READ footerHeight WRITE setFooterHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged)
    // The tray's anchor over the scrolled page, in the leaf's coordinates.
    Q_PROPERTY(bool hasTrayGeometry READ hasTrayGeometry NOTIFY trayGeometryChanged)
    Q_PROPERTY(QRectF trayAnchor READ trayAnchor NOTIFY trayGeometryChanged)
    Q_PROPERTY(QPointF trayPoint READ trayPoint NOTIFY trayGeometryChanged)
    Q_PROPERTY(bool trayLow READ trayLow NOTIFY trayGeometryChanged)
    // The selected ayah's ink lines as they stand over the scrolled page.
    Q_PROPERTY(QVariantList trayLines READ trayLines NOTIFY trayGeometryChanged)

public:
    static double minimumScale() { return LeafLandscapeLayout::kMinZoom; }
    // The spring's span: the critically damped step of 350 ms period is within 0.001 of its
    // end by then.
    static constexpr int kSpringMs = 520;

    struct Ports
    {
        // The leaf's landscape layout, none while it shows another.
        std::function<std::optional<LeafLandscapeLayout>()> layout;
        std::function<QSizeF()> leafSize;
        std::function<QMarginsF()> safeArea;
        // The selection: an ayah selected with its tray open, its key ("surah:ayah"), its
        // selected words, its ink lines and the first selected word's centre, and the anchor
        // and point the tray is placed from (page coordinates).
        std::function<bool()> trayOpen;
        std::function<QString()> ayahKey;
        std::function<QList<int>()> words;
        std::function<QList<QRectF>()> lines;
        std::function<std::optional<QPointF>()> wordCentre;
        std::function<std::optional<QRectF>()> anchor;
        std::function<std::optional<QPointF>()> point;
        std::function<bool()> mounted;
        std::function<void(std::function<void()>)> afterFrame;
        std::function<bool()> reducedMotion;
    };

    explicit LeafLandscapeScroll(Ports ports, QObject* parent = nullptr);
    ~LeafLandscapeScroll() override;

    bool active() const { return m_layout.has_value(); }
    const std::optional<LeafLandscapeLayout>& layout() const { return m_layout; }
    double layoutHeight() const { return m_layout ? m_layout->layoutSize.height() : 0; }
    double headerReserve() const { return m_layout ? m_layout->headerReserve : 0; }
    bool sideFitAllowed() const { return m_layout && m_layout->sideFitAllowed; }
    double leftGap() const { return m_layout ? m_layout->leftGap : 0; }
    double rightGap() const { return m_layout ? m_layout->rightGap : 0; }
    double panMargin() const { return m_layout ? m_layout->panMargin : 72; }

    bool sideFitOn() const { return m_on; }
    double sideFit() const { return m_t; }
    // The page's scale and rightward shift at the current amount: 1 + (scale − 1) t, shift t.
    double contentScale() const;
    double contentShift() const;
    // 1 at rest; 1 − t while the page fits beside the tray, when the header takes no taps.
    double headerOpacity() const;
    bool headerTakesTaps() const { return m_t <= 0; }

    double scrollOffset() const { return m_offset; }
    void setScrollOffset(double offset);
    double footerHeight() const { return m_footer; }
    void setFooterHeight(double height);
    // The scroll content: the header reserve, then the page and its footer at the scale.
    double contentHeight() const { return contentHeightAt(contentScale()); }

    bool hasTrayGeometry() const { return m_tray.has_value(); }
    QRectF trayAnchor() const { return m_tray ? m_tray->anchor : QRectF(); }
    QPointF trayPoint() const { return m_tray ? m_tray->point : QPointF(); }
    bool trayLow() const { return m_tray && m_tray->low; }
    const std::optional<LandscapeTrayGeometry>& trayGeometry() const { return m_tray; }
    QVariantList trayLines() const { return m_trayLines; }

    // A leaf point (over the scroll view) in the page's own coordinates, and back.
    Q_INVOKABLE QPointF pagePoint(QPointF leafPoint) const;
    QPointF leafPoint(QPointF pagePoint) const;

    // Where the selection scrolls at full side fit; none when nothing needs to move.
    std::optional<double> selectionScrollTarget() const;
    const QString& scrollKey() const { return m_scrollKey; }

    // The leaf's news: a new layout, a changed selection, another page.
    void layoutMoved();
    void selectionMoved();
    void pageMoved();
    // Sets the amount at once (tests; the spring writes it as it runs).
    void setSideFit(double t);
    bool springRunning() const;

signals:
    void layoutChanged();
    void sideFitOnChanged();
    void sideFitChanged();
    void scrollOffsetChanged();
    void contentHeightChanged();
    void trayGeometryChanged();
    // The view animates its scroll to `offset` over `durationMs`, or jumps there at 0.
    void scrollRequested(double offset, int durationMs);

private:
    void driveSideFit();
    void checkScrollKey();
    void updateTrayGeometry();
    double contentHeightAt(double scale) const;

    Ports m_ports;
    std::optional<LeafLandscapeLayout> m_layout;
    bool m_on = false;
    double m_t = 0;
    double m_offset = 0;
    double m_footer = 0;
    double m_lastHeight = 0;
    QString m_scrollKey;
    std::optional<LandscapeTrayGeometry> m_tray;
    QVariantList m_trayLines;
    QVariantAnimation* m_spring = nullptr;
};

} // namespace sq
