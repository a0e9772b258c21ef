#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The return card's drag: the offset follows the finger, the card fades with the distance,
// and a release either dismisses the offer (far or fast enough) or glides the card back.
class ReaderReturnCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(double thumbnailWidth READ thumbnailWidth WRITE setThumbnailWidth NOTIFY pageChanged)
    Q_PROPERTY(double thumbnailHeight READ thumbnailHeight NOTIFY pageChanged)
    Q_PROPERTY(QString assetPath READ assetPath NOTIFY pageChanged)
    Q_PROPERTY(QString returnText READ returnText NOTIFY pageChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY pageChanged)
    Q_PROPERTY(QPointF offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(double cardOpacity READ cardOpacity NOTIFY offsetChanged)
    // True while the offset is back at zero, so the shift animates (the glide back).
    Q_PROPERTY(bool gliding READ gliding NOTIFY offsetChanged)

public:
    static constexpr double kDismissDistance = 36;
    static constexpr double kDismissSpeed = 600;
    static constexpr double kFadeDistance = 120;
    static constexpr double kMinOpacity = 0.25;
    static constexpr int kGlideMs = 220;
    static constexpr double kThumbnailWidth = 64;

    explicit ReaderReturnCardState(QObject* parent = nullptr);

    // The page art's height at that width: the opening pages have an aspect of their own.
    static double thumbnailHeightFor(int page, double width = kThumbnailWidth);
    static double opacityAt(double distance);
    static bool releaseDismisses(QPointF offset, QPointF velocity);

    int page() const { return m_page; }
    void setPage(int page);
    double thumbnailWidth() const { return m_width; }
    void setThumbnailWidth(double width);
    double thumbnailHeight() const { return thumbnailHeightFor(m_page, m_width); }
    QString assetPath() const;
    QString returnText() const;
    QString accessibleName() const;
    QPointF offset() const { return m_offset; }
    double cardOpacity() const;
    bool gliding() const { return m_offset.isNull(); }

    Q_INVOKABLE void panBy(double dx, double dy);
    // True when the release dismissed: `dismissRequested` is emitted and the offset stays.
    Q_INVOKABLE bool release(double velocityX, double velocityY);
    // Another gesture won: back to rest without dismissing.
    Q_INVOKABLE void cancel();

signals:
    void pageChanged();
    void offsetChanged();
    void dismissRequested();

private:
    void setOffset(QPointF offset);

    int m_page = 0;
    double m_width = kThumbnailWidth;
    QPointF m_offset;
};

} // namespace sq
