#pragma once

// A picture file drawn to cover a rounded frame. It is decoded off the interface thread at the
// frame's width times the device pixel ratio (never at its stored size), and clipped by the
// painter, so no offscreen layer is needed. In QML: FamilyShotImage.

#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

// The decoded size for a frame: `pixelWidth` across, the file's own aspect kept; the whole
// file when its width is not larger. Empty when the file does not decode.
QImage decodeFamilyShot(const QString& path, int pixelWidth);

class FamilyShotImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The decoded picture's pixel size (for tests and the benchmark's claim).
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY statusChanged)

public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit FamilyShotImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);
    Status status() const { return m_status; }
    QSize decodedSize() const { return m_image.size(); }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void cornerRadiusChanged();
    void statusChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void decode();
    int wantedPixelWidth() const;
    bool wantsSharperDecode() const;

    QUrl m_source;
    double m_radius = 0;
    Status m_status = Status::Null;
    QImage m_image;
    int m_decodedFor = 0;
    int m_decodingFor = 0; // the width of the decode under way, 0 when none
    int m_serial = 0;
};

} // namespace sq
