#pragma once

// The floating glass rail of the tablet layout: a vertical glass capsule of the five
// destinations at the right edge, with a pill behind the selected one. Here is where
// everything sits (the rail's column, its padded lane, the item extent, the capsule, the
// pill, how far it travels when it slides away) and how the shell keeps tab content clear
// of it, as pure functions of the rail's height and the window's insets. QML: the element
// FloatingRailGeometry (inputs in, rectangles out) and its static helpers.

#include <QtCore/QMarginsF>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct FloatingRailLayout
{
    double width = 0;   // the rail's column: right inset + 92
    QRectF lane;        // the padded lane inside the column
    double extent = 0;  // one item's height
    QRectF capsule;     // in the column's coordinates
    QRectF pill;        // in the capsule's coordinates
    double travel = 0;  // how far right it moves when hidden
};

class FloatingRailGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double railHeight READ railHeight WRITE setRailHeight NOTIFY inputsChanged)
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY inputsChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY inputsChanged)
    Q_PROPERTY(double rightInset READ rightInset WRITE setRightInset NOTIFY inputsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY inputsChanged)
    // The slide's value, 0 (hidden) to 1 (shown).
    Q_PROPERTY(double shown READ shown WRITE setShown NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width NOTIFY layoutChanged)
    Q_PROPERTY(double itemExtent READ itemExtent NOTIFY layoutChanged)
    Q_PROPERTY(QRectF lane READ lane NOTIFY layoutChanged)
    Q_PROPERTY(QRectF capsule READ capsule NOTIFY layoutChanged)
    Q_PROPERTY(QRectF pill READ pill NOTIFY layoutChanged)
    Q_PROPERTY(double travel READ travel NOTIFY layoutChanged)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY layoutChanged)
    // What the view draws with.
    Q_PROPERTY(double capsuleRadius MEMBER kCapsuleRadius CONSTANT)
    Q_PROPERTY(double panelPadding MEMBER kPanelPadding CONSTANT)
    Q_PROPERTY(int pillMs MEMBER kPillMs CONSTANT)
    Q_PROPERTY(int glyphScaleMs MEMBER kGlyphScaleMs CONSTANT)
    Q_PROPERTY(double selectedGlyphScale MEMBER kSelectedGlyphScale CONSTANT)
    Q_PROPERTY(double glyphSize MEMBER kGlyphSize CONSTANT)
    Q_PROPERTY(double labelGap MEMBER kLabelGap CONSTANT)
    Q_PROPERTY(double labelSize MEMBER kLabelSize CONSTANT)
    Q_PROPERTY(double labelSideInset MEMBER kLabelSideInset CONSTANT)

public:
    static constexpr int kItemCount = 5;
    static constexpr double kCapsuleWidth = 72;
    static constexpr double kCapsuleRadius = 36;
    static constexpr double kLaneLeft = 8;
    static constexpr double kLaneRight = 12;
    static constexpr double kLaneVertical = 8;
    static constexpr double kPanelPadding = 8;
    static constexpr double kMinExtent = 50;
    static constexpr double kMaxExtent = 62;
    static constexpr double kPillSide = 6;
    static constexpr double kPillInset = 3;
    // The rail's width without the right inset: 8 + 72 + 12.
    static constexpr double kClearance = kLaneLeft + kCapsuleWidth + kLaneRight;
    static constexpr double kTravelExtra = 108;
    static constexpr int kPillMs = 320;
    static constexpr int kGlyphScaleMs = 220;
    static constexpr double kSelectedGlyphScale = 1.08;
    static constexpr double kGlyphSize = 21;
    static constexpr double kLabelGap = 5;
    static constexpr double kLabelSize = 10.5;
    static constexpr double kLabelSideInset = 4;

    explicit FloatingRailGeometry(QObject* parent = nullptr);

    static FloatingRailLayout layoutOf(double railHeight, double topInset, double bottomInset, double rightInset,
                                       int selectedIndex);
    // The rail's offset to the right at slide value v: (1 - v) x travel.
    static double offsetAt(double shown, double travel);
    // The insets with the rail's clearance (92) added on the left and the right.
    static QMarginsF clearOf(const QMarginsF& insets);
    // The reader's insets: unchanged when the window is strictly taller than wide (the rail
    // floats over the page), else cleared of the rail.
    static QMarginsF readerMedia(QSizeF window, const QMarginsF& insets);
    // The standard brightness estimate: with L the relative luminance, dark when
    // (L + 0.05)^2 is at most 0.15.
    static bool isDarkChrome(const QColor& background);
    static double relativeLuminance(const QColor& color);
    // The pill: white at 0.12 on dark chrome, 0.5 on light.
    static QColor pillColor(bool dark);
    // An item's glyph and label: the accent when selected, else white on dark chrome and the
    // primary text colour on light.
    static QColor itemColor(bool selected, bool dark, const QColor& accent, const QColor& textPrimary);
    // The lift shadow's two layers ({color, blur, dx, dy}) and its rim.
    static QVariantList liftShadowLayers(bool dark);
    static QColor rimColor(bool dark);

    Q_INVOKABLE static QVariantMap clearOfInsets(double left, double top, double right, double bottom);
    Q_INVOKABLE static QVariantMap readerInsets(double width, double height, double left, double top, double right,
                                                double bottom);
    Q_INVOKABLE static bool darkChrome(const QColor& background) { return isDarkChrome(background); }
    Q_INVOKABLE static QColor pillFill(bool dark) { return pillColor(dark); }
    Q_INVOKABLE static QColor itemInk(bool selected, bool dark, const QColor& accent, const QColor& textPrimary)
    {
        return itemColor(selected, dark, accent, textPrimary);
    }
    Q_INVOKABLE static QVariantList shadowLayers(bool dark) { return liftShadowLayers(dark); }
    Q_INVOKABLE static QColor rimInk(bool dark) { return rimColor(dark); }

    double railHeight() const { return m_railHeight; }
    void setRailHeight(double v) { set(m_railHeight, v); }
    double topInset() const { return m_topInset; }
    void setTopInset(double v) { set(m_topInset, v); }
    double bottomInset() const { return m_bottomInset; }
    void setBottomInset(double v) { set(m_bottomInset, v); }
    double rightInset() const { return m_rightInset; }
    void setRightInset(double v) { set(m_rightInset, v); }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int v) { set(m_selected, v); }
    double shown() const { return m_shown; }
    void setShown(double v) { set(m_shown, v); }

    double width() const { return m_layout.width; }
    double itemExtent() const { return m_layout.extent; }
    QRectF lane() const { return m_layout.lane; }
    QRectF capsule() const { return m_layout.capsule; }
    QRectF pill() const { return m_layout.pill; }
    double travel() const { return m_layout.travel; }
    double offsetX() const { return offsetAt(m_shown, m_layout.travel); }

signals:
    void inputsChanged();
    void layoutChanged();

private:
    template <typename T>
    void set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        emit inputsChanged();
        relayout();
    }
    void relayout();

    double m_railHeight = 0;
    double m_topInset = 0;
    double m_bottomInset = 0;
    double m_rightInset = 0;
    int m_selected = 0;
    double m_shown = 1;
    FloatingRailLayout m_layout;
};

} // namespace sq
