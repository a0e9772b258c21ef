/*
 * Loads one picture for a QML item and paints it. A new source or decode height starts load(),
 * which drops the old image and decodes on a worker, either straight from a local file or from
 * bytes fetched over HTTP. Each load takes a new serial that its asynchronous steps carry along,
 * and finish() ignores an outcome whose serial is no longer current, so a slow earlier load cannot
 * replace a later one. The HTTP client is shared by all items of the process.
 */
#include "packages/app_support/chat/support_picture_item.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/kit/kit_painters.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "packages/app_support/chat/support_links.h"
#include "packages/app_support/support_models.h"
#include "packages/app_support/support_picture.h"

#include <QtCore/QCoreApplication>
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
    // A client given through setHttpClient() is used as it is; otherwise one is made on first use
    // and kept for later calls.
    if (!pictureClient())
        pictureClient() = new QtHttpClient(QCoreApplication::instance());
    return *pictureClient();
}

// A decode that failed (or threw) gives no picture.
QImage decodedImage(const QFuture<QImage>& done)
{
    try {
        // A cancelled future may hold no result, and result() must not be called then.
        if (done.resultCount() > 0)
            return done.result();
    } catch (...) {
    }
    return {};
}

} // namespace

SupportPictureItem::SupportPictureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SupportPictureItem::setHttpClient(HttpClient* client)
{
    // Only the pointer is kept, so the client must outlive its use here; null makes the next fetch
    // create one.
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
    // Without a source there is nothing to decode again, and the next load picks up the new
    // height.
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
    // The ratio counts as at least 1 and the result is at least one pixel: 160 at a ratio of 1.5
    // gives 240, and a height of 0 gives 1.
    return std::max(1, int(std::lround(m_decodeHeight * std::max(ratio, 1.0))));
}

void SupportPictureItem::load()
{
    // Taken even when the source is now empty, so that loads still running become stale.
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
    // Worked out before the work is handed over: the worker's function captures plain values and
    // does not touch the item.
    const int height = pixelHeight();
    if (m_source.isLocalFile()) {
        const QString path = m_source.toLocalFile();
        whenFinished(this, runInWorker(QStringLiteral("support picture"), [path, height] { return decodeSupportPictureFile(path, height); }),
                     [serial](SupportPictureItem& self, QFuture<QImage> done) { self.finish(serial, decodedImage(done)); });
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
        // A stale answer skips the decode, and finish() then ignores it; a failed fetch that is
        // still current ends in Error.
        if (!result.ok() || serial != self.m_serial) {
            self.finish(serial, QImage());
            return;
        }
        const QByteArray bytes = result.body;
        whenFinished(&self, runInWorker(QStringLiteral("support picture"), [bytes, height] { return decodeSupportPicture(bytes, height); }),
                     [serial](SupportPictureItem& item, QFuture<QImage> decoded) { item.finish(serial, decodedImage(decoded)); });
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
    paintImageCovering(painter, QRectF(0, 0, width(), height()), m_image, m_radius);
}

} // namespace sq
