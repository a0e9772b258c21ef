/*
 * Shows a local picture file in a Qt Quick item, decoded in a worker for the width the item
 * occupies. Changes of source, width, window or pixel ratio can lead to `decode`, which numbers
 * its runs; a result is taken only while its number is the latest. `m_decodedFor` and
 * `m_decodingFor` hold the widths already covered, so shrinking the item, or growing it within a
 * decode under way, starts nothing new.
 */
#include "features/family_apps/family_shot_image.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/kit/kit_painters.h"

#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>

#include <cmath>

namespace sq {

QImage decodeFamilyShot(const QString& path, int pixelWidth)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // A 1080 × 2340 file for 360 pixels is read at 360 × 780. The minimum of 1 keeps a very flat
    // picture from rounding to height 0. When the reader cannot tell the size, the file is read
    // whole.
    if (pixelWidth > 0 && stored.isValid() && stored.width() > pixelWidth)
        reader.setScaledSize(QSize(pixelWidth, std::max(1, int(std::lround(double(pixelWidth) * stored.height() / stored.width())))));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Converting here puts the cost on the worker, not on painting.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

FamilyShotImage::FamilyShotImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FamilyShotImage::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    // The old picture goes at once, so it is not shown under the new source; with the width back
    // at 0, `decode` starts afresh.
    m_image = QImage();
    m_decodedFor = 0;
    decode();
    update();
}

void FamilyShotImage::setCornerRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit cornerRadiusChanged();
    update();
}

int FamilyShotImage::wantedPixelWidth() const
{
    // Without a window the ratio counts as 1; `itemChange` compares again once the item enters
    // one.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return int(std::lround(width() * ratio));
}

void FamilyShotImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A frame that grew past the decoded width asks for a sharper decode.
    if (newGeometry.width() != oldGeometry.width() && wantsSharperDecode())
        decode();
}

void FamilyShotImage::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    // A scene change also reports leaving a window, with a null window; only entering one can call
    // for more pixels.
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window)) {
        if (wantsSharperDecode())
            decode();
    }
}

bool FamilyShotImage::wantsSharperDecode() const
{
    const int wanted = wantedPixelWidth();
    // Decoded for 400, a frame of 300 needs nothing and one of 500 does, unless a decode for 500
    // or more is already running.
    return m_source.isLocalFile() && wanted > 0 && wanted > std::max(m_decodedFor, m_decodingFor);
}

void FamilyShotImage::decode()
{
    // Counted up even when nothing is decoded below, so a decode still running for an earlier
    // source is dropped when it ends.
    const int serial = ++m_serial;
    const QString path = m_source.isLocalFile() ? m_source.toLocalFile() : QString();
    const int pixelWidth = wantedPixelWidth();
    m_decodingFor = 0;
    if (path.isEmpty() || pixelWidth <= 0) {
        // A file without a width yet stays Loading until `geometryChange` brings one; an empty or
        // non-local source is Null.
        const Status next = path.isEmpty() ? Status::Null : Status::Loading;
        if (next != m_status) {
            m_status = next;
            emit statusChanged();
        }
        return;
    }
    // Recorded before the worker starts, so size changes in the meantime compare against this
    // decode.
    m_decodingFor = pixelWidth;
    // A sharper decode keeps the picture shown until it is in.
    if (m_status != Status::Loading && m_image.isNull()) {
        m_status = Status::Loading;
        emit statusChanged();
    }
    // The item may be gone when the decode ends; then nothing is done.
    whenFinished(this, runInWorker(QStringLiteral("family shot decode"), [path, pixelWidth] { return decodeFamilyShot(path, pixelWidth); }),
                 [serial, pixelWidth](FamilyShotImage& self, QFuture<QImage> done) {
                     if (serial != self.m_serial)
                         return;
                     QImage image;
                     try {
                         // A future can finish without a result, and `result` rethrows what the
                         // worker threw; both leave the image null and end in Error.
                         if (done.resultCount() > 0)
                             image = done.result();
                     } catch (...) {
                     }
                     self.m_decodingFor = 0;
                     self.m_image = image;
                     // Stores the width asked for, not the picture's own: a file smaller than the
                     // frame is then not decoded again for the same width. After a failure it is
                     // 0, so a later change of width tries again.
                     self.m_decodedFor = image.isNull() ? 0 : pixelWidth;
                     self.m_status = image.isNull() ? Status::Error : Status::Ready;
                     // Emitted after the fields are set, so handlers read matching values, and
                     // also from Ready to Ready, because `decodedSize` notifies through the same
                     // signal.
                     emit self.statusChanged();
                     self.update();
                 });
}

void FamilyShotImage::paint(QPainter* painter)
{
    paintImageCovering(painter, QRectF(0, 0, width(), height()), m_image, m_radius);
}

} // namespace sq
