#pragma once

// A sent picture in a chat bubble: a file waiting in the outbox, or a sent file's address
// (https, or http to this machine). The bytes of an address are fetched with a cap (the
// largest picture the service takes), decoded off the interface thread at the height shown
// times the pixel ratio, and drawn clipped to a rounded frame, cropped to fill it. In QML:
// SupportPicture.

#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class HttpClient;

class SupportPictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SupportPicture)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    // The height the picture is decoded for, in logical pixels.
    Q_PROPERTY(double decodeHeight READ decodeHeight WRITE setDecodeHeight NOTIFY decodeHeightChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // Width over height of the decoded picture; 0 until one is in.
    Q_PROPERTY(double aspect READ aspect NOTIFY statusChanged)

public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit SupportPictureItem(QQuickItem* parent = nullptr);

    // The client that fetches addresses (the process's own when none is set).
    static void setHttpClient(HttpClient* client);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);
    double decodeHeight() const { return m_decodeHeight; }
    void setDecodeHeight(double height);
    Status status() const { return m_status; }
    double aspect() const;

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void cornerRadiusChanged();
    void decodeHeightChanged();
    void statusChanged();

private:
    void load();
    void finish(int serial, const QImage& image);
    int pixelHeight() const;

    QUrl m_source;
    double m_radius = 0;
    double m_decodeHeight = 160;
    Status m_status = Status::Null;
    QImage m_image;
    int m_serial = 0;
};

} // namespace sq
