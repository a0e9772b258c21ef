#include "packages/app_support/chat/support_picture_item.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "packages/app_support/chat/support_links.h"
#include "packages/app_support/support_models.h"
#include "packages/app_support/support_picture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

HttpClient*& pictureClient()
{
    static HttpClient* client = nullptr;
    return client;
}

HttpClient& httpClient()
{
    if (!pictureClient())
        pictureClient() = new QtHttpClient(QCoreApplication::instance());
    return *pictureClient();
}

} // namespace

SupportPictureItem::SupportPictureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SupportPictureItem::setHttpClient(HttpClient* client)
{
    pictureClient() = client;
}

void SupportPictureItem::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    load();
}

void SupportPictureItem::setCornerRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit cornerRadiusChanged();
    update();
}

void SupportPictureItem::setDecodeHeight(double height)
{
    if (height == m_decodeHeight)
        return;
    m_decodeHeight = height;
    emit decodeHeightChanged();
    if (!m_source.isEmpty())
        load();
}

double SupportPictureItem::aspect() const
{
    return m_image.isNull() ? 0.0 : double(m_image.width()) / double(m_image.height());
}

int SupportPictureItem::pixelHeight() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return std::max(1, int(std::lround(m_decodeHeight * std::max(ratio, 1.0))));
}

void SupportPictureItem::load()
{
    const int serial = ++m_serial;
    m_image = QImage();
    update();
    if (m_source.isEmpty()) {
        if (m_status != Status::Null) {
            m_status = Status::Null;
            emit statusChanged();
        }
        return;
    }
    m_status = Status::Loading;
    emit statusChanged();
    const int height = pixelHeight();
    if (m_source.isLocalFile()) {
        const QString path = m_source.toLocalFile();
        whenFinished(this, runInWorker(QStringLiteral("support picture"), [path, height] { return decodeSupportPictureFile(path, height); }),
                     [serial](SupportPictureItem& self, QFuture<QImage> done) {
                         QImage image;
                         try {
                             if (done.resultCount() > 0)
                                 image = done.result();
                         } catch (...) {
                         }
                         self.finish(serial, image);
                     });
        return;
    }
    if (!isSupportAddressAllowed(m_source)) {
        finish(serial, QImage());
        return;
    }
    HttpRequest request = HttpRequest::get(m_source);
    request.cap(supportMaxBytes(SupportFileKind::image));
    whenFinished(this, httpClient().send(std::move(request)).result(), [serial, height](SupportPictureItem& self, QFuture<HttpResult> done) {
        HttpResult result;
        try {
            if (done.resultCount() > 0)
                result = done.result();
        } catch (...) {
        }
        if (!result.ok() || serial != self.m_serial) {
            self.finish(serial, QImage());
            return;
        }
        const QByteArray bytes = result.body;
        whenFinished(&self, runInWorker(QStringLiteral("support picture"), [bytes, height] { return decodeSupportPicture(bytes, height); }),
                     [serial](SupportPictureItem& item, QFuture<QImage> decoded) {
                         QImage image;
                         try {
                             if (decoded.resultCount() > 0)
                                 image = decoded.result();
                         } catch (...) {
                         }
                         item.finish(serial, image);
                     });
    });
}

void SupportPictureItem::finish(int serial, const QImage& image)
{
    if (serial != m_serial)
        return;
    m_image = image;
    m_status = image.isNull() ? Status::Error : Status::Ready;
    emit statusChanged();
    update();
}

void SupportPictureItem::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, width(), height());
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(frame, m_radius, m_radius);
        painter->setClipPath(clip);
    }
    // Cover: the middle of the picture that has the frame's aspect.
    const QSizeF picture = m_image.size();
    const double scale = std::max(frame.width() / picture.width(), frame.height() / picture.height());
    const QSizeF shown(frame.width() / scale, frame.height() / scale);
    const QRectF from((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2, shown.width(),
                      shown.height());
    painter->drawImage(frame, m_image, from);
}

} // namespace sq
