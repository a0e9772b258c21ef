#pragma once

#include "core/guide/guide_overlay_state.h"
#include "core/guide/guide_painters.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickPaintedItem>

#include <memory>

namespace sq {

// The tour's full-window layer (GuideOverlayView.qml sits on it): it owns the state, ticks
// it after every animation step of its window and asks for the next frame, keeps the
// keyboard focus and consumes every key, claims taps outside the hole and the card, and,
// while passing, leaves the hole out of its shape so that presses reach the application;
// a window event filter hands the pointers in the hole to the state.
class GuideOverlay : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index NOTIFY stepChanged)
    Q_PROPERTY(int count READ count NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString body READ body NOTIFY stepChanged)
    Q_PROPERTY(int iconGlyph READ iconGlyph NOTIFY stepChanged)
    Q_PROPERTY(bool iconRegular READ iconRegular NOTIFY stepChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY stepChanged)
    Q_PROPERTY(bool last READ last NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY frameChanged)
    Q_PROPERTY(double appear READ appear NOTIFY frameChanged)
    Q_PROPERTY(double cardOpacity READ cardOpacity NOTIFY frameChanged)
    Q_PROPERTY(double cardSlide READ cardSlide NOTIFY frameChanged)
    Q_PROPERTY(bool hasPose READ hasPose NOTIFY frameChanged)
    Q_PROPERTY(bool mouse READ mouse NOTIFY frameChanged)
    Q_PROPERTY(QPointF posePoint READ posePoint NOTIFY frameChanged)
    Q_PROPERTY(bool hasSecond READ hasSecond NOTIFY frameChanged)
    Q_PROPERTY(QPointF poseSecond READ poseSecond NOTIFY frameChanged)
    Q_PROPERTY(double poseVisible READ poseVisible NOTIFY frameChanged)
    Q_PROPERTY(double posePress READ posePress NOTIFY frameChanged)
    Q_PROPERTY(double poseWave READ poseWave NOTIFY frameChanged)
    Q_PROPERTY(double poseWave2 READ poseWave2 NOTIFY frameChanged)
    Q_PROPERTY(double poseRing READ poseRing NOTIFY frameChanged)
    Q_PROPERTY(QRectF hole READ hole NOTIFY frameChanged)
    Q_PROPERTY(QRectF spotlight READ spotlight NOTIFY frameChanged)
    Q_PROPERTY(QRectF cardTarget READ cardTarget NOTIFY frameChanged)
    Q_PROPERTY(bool hasCardTarget READ hasCardTarget NOTIFY frameChanged)
    // The card reports its size; its place follows every frame.
    Q_PROPERTY(QSizeF cardSize READ cardSize WRITE setCardSize NOTIFY frameChanged)
    Q_PROPERTY(QPointF cardPlace READ cardPlace NOTIFY frameChanged)

public:
    explicit GuideOverlay(QQuickItem* parent = nullptr);
    ~GuideOverlay() override;

    // Sets the tour (once, before the overlay is shown) and the clock the state runs on.
    void start(const GuideTour& tour, int fromStep = 0, Clock& clock = Clock::system());
    GuideOverlayState* state() const { return m_state.get(); }

    int index() const { return m_state ? m_state->index() : 0; }
    int count() const { return m_state ? m_state->count() : 0; }
    QString title() const;
    QString body() const;
    int iconGlyph() const;
    bool iconRegular() const;
    QString primaryLabel() const;
    bool last() const { return count() > 0 && index() == count() - 1; }
    bool busy() const { return m_state && m_state->busy(); }
    const GuideFrame& frame() const;
    double appear() const { return frame().appear; }
    double cardOpacity() const { return frame().card; }
    double cardSlide() const { return frame().cardSlide; }
    bool hasPose() const { return frame().pose.has_value(); }
    bool mouse() const { return frame().mouse; }
    QPointF posePoint() const { return hasPose() ? frame().pose->point : QPointF(); }
    bool hasSecond() const { return hasPose() && frame().pose->second.has_value(); }
    QPointF poseSecond() const { return hasSecond() ? *frame().pose->second : QPointF(); }
    double poseVisible() const { return hasPose() ? frame().pose->visible : -1; }
    double posePress() const { return hasPose() ? frame().pose->press : -1; }
    double poseWave() const { return hasPose() ? frame().pose->wave : -1; }
    double poseWave2() const { return hasPose() ? frame().pose->wave2 : -1; }
    double poseRing() const { return hasPose() ? frame().pose->ring : -1; }
    QRectF hole() const { return frame().hole.value_or(QRectF()); }
    QRectF spotlight() const { return frame().spotlight.value_or(QRectF()); }
    QRectF cardTarget() const { return frame().cardTarget.value_or(QRectF()); }
    bool hasCardTarget() const { return frame().cardTarget.has_value(); }
    QSizeF cardSize() const { return m_cardSize; }
    void setCardSize(QSizeF size);
    QPointF cardPlace() const { return cardPosition(m_cardSize.width(), m_cardSize.height()); }

    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    Q_INVOKABLE void skip();
    // The card's top-left corner for a card of that size (its width is cardWidth()).
    Q_INVOKABLE QPointF cardPosition(double cardWidth, double cardHeight) const;
    Q_INVOKABLE double cardWidth() const;
    // Computes a frame now (the tests' offscreen windows draw rarely).
    Q_INVOKABLE void tickNow();
    // Holds the hint at x (0..1) of its cycle, for screenshots; negative lets it run.
    Q_INVOKABLE void holdHint(double x);

    bool contains(const QPointF& point) const override;

signals:
    void stepChanged();
    void frameChanged();
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachWindow(QQuickWindow* window);
    void onFrame();

    std::unique_ptr<GuideOverlayState> m_state;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameConnection;
    QPointF m_pressAt;
    QSizeF m_cardSize;
    bool m_pressed = false;
};

// The dimmed layer with its hole, painted from the overlay's frame.
class GuideSpotlight : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::GuideOverlay* overlay READ overlay WRITE setOverlay NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim WRITE setScrim NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY changed)

public:
    explicit GuideSpotlight(QQuickItem* parent = nullptr);
    GuideOverlay* overlay() const { return m_overlay; }
    void setOverlay(GuideOverlay* overlay);
    QColor scrim() const { return m_scrim; }
    void setScrim(const QColor& c);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& c);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QPointer<GuideOverlay> m_overlay;
    QColor m_scrim;
    QColor m_accent;
};

// One fingertip of a hint in its 120 by 120 box; repaints only when its inputs change.
class GuideTouchPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double press READ press WRITE setPress NOTIFY changed)
    Q_PROPERTY(double wave READ wave WRITE setWave NOTIFY changed)
    Q_PROPERTY(double wave2 READ wave2 WRITE setWave2 NOTIFY changed)
    Q_PROPERTY(double ring READ ring WRITE setRing NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY changed)

public:
    explicit GuideTouchPainter(QQuickItem* parent = nullptr);
    double press() const { return m_touch.press; }
    double wave() const { return m_touch.wave; }
    double wave2() const { return m_touch.wave2; }
    double ring() const { return m_touch.ring; }
    QColor accent() const { return m_accent; }
    void setPress(double v) { setField(m_touch.press, v); }
    void setWave(double v) { setField(m_touch.wave, v); }
    void setWave2(double v) { setField(m_touch.wave2, v); }
    void setRing(double v) { setField(m_touch.ring, v); }
    void setAccent(const QColor& c);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    void setField(double& field, double v);
    GuideTouch m_touch;
    QColor m_accent;
};

} // namespace sq
