/*
 * Keeps one decoded picture in step with the view's inputs and paints it. Setters, size and screen
 * changes and the portrait cache's revision all lead to resolve(), which makes a new choice and
 * compares it with the last one. Depending on that, it clears the picture, starts a load or only
 * repaints. Loads end later, so a generation number ties each answer to the request that made it,
 * and paint() uses whatever image is held at that moment. The PortraitRules methods for QML are
 * thin wrappers over the same free functions.
 */
#include "features/quran_audio/portraits/reciter_portrait_view.h"

#include "core/async/when_finished.h"
#include "features/quran_audio/reciter_artwork.h"
#include "packages/quran_audio/reciter_portraits.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>

#include <cmath>

namespace sq {

ReciterPortraitView::ReciterPortraitView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(&ReciterPortraits::instance(), &ReciterPortraits::revisionChanged, this, &ReciterPortraitView::resolve);
}

void ReciterPortraitView::setVoiceId(const QString& id)
{
    if (id == m_voiceId)
        return;
    m_voiceId = id;
    emit inputsChanged();
    resolve();
}

void ReciterPortraitView::setImageUrl(const QString& url)
{
    if (url == m_imageUrl)
        return;
    m_imageUrl = url;
    emit inputsChanged();
    resolve();
}

void ReciterPortraitView::setDecodeWidth(int pixels)
{
    if (pixels == m_decodeWidth)
        return;
    m_decodeWidth = pixels;
    emit inputsChanged();
    resolve();
}

void ReciterPortraitView::setAlignment(QPointF alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    emit inputsChanged();
    // The alignment belongs to the choice, so a changed one goes through load() again even for the
    // same address; a picture still in the decoded cache is answered without a new decode.
    resolve();
}

void ReciterPortraitView::setCornerRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit inputsChanged();
    // The radius matters only to the clip in paint(), so a repaint is enough and nothing is
    // resolved.
    update();
}

int PortraitRules::pixelsFor(double logicalSize) const
{
    return reciterArtworkPixelWidth(logicalSize);
}

QString PortraitRules::tafsirSurnameOf(const QString& voiceId) const
{
    return tafsirVoiceSurname(voiceId).value_or(QString());
}

QVariantMap PortraitRules::tafsirArt(double side, bool hasSurname) const
{
    // QML has no optional to pass, so a side of 0 or less stands for none, which tafsirArtLayout
    // draws at 48.
    const TafsirArtLayout l = tafsirArtLayout(side > 0 ? std::optional<double>(side) : std::nullopt, hasSurname);
    return {{QStringLiteral("side"), l.side},
            {QStringLiteral("innerFrame"), l.innerFrame},
            {QStringLiteral("frameInset"), l.frameInset},
            {QStringLiteral("frameRadius"), l.frameRadius},
            {QStringLiteral("surname"), l.surname},
            {QStringLiteral("iconSize"), l.iconSize},
            {QStringLiteral("surnameGap"), l.surnameGap},
            {QStringLiteral("surnameSize"), l.surnameSize}};
}

int ReciterPortraitView::ownPixels() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The longer side counts, not just the width: a view of 40x60 at a ratio of 2 asks for 120
    // pixels. Without a window the ratio is taken as 1, and itemChange resolves again once there
    // is one.
    const double side = std::max(width(), height());
    return side > 0 ? int(std::ceil(side * ratio)) : 0;
}

void ReciterPortraitView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The pixel width follows the geometry only when no decode width was asked; a mere move
    // changes nothing.
    if (m_decodeWidth <= 0 && newGeometry.size() != oldGeometry.size())
        resolve();
}

void ReciterPortraitView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (m_decodeWidth <= 0 && (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window)))
        resolve();
}

void ReciterPortraitView::resolve()
{
    PortraitChoice choice;
    if (!m_voiceId.isEmpty()) {
        const int pixels = ownPixels();
        // Not laid out yet: nothing is decoded until the view has a size.
        if (m_decodeWidth <= 0 && pixels <= 0)
            return;
        const ReciterPortraitSource found = ReciterPortraits::instance().resolve(m_voiceId, m_imageUrl);
        const std::optional<int> asked = m_decodeWidth > 0 ? std::optional<int>(m_decodeWidth) : std::nullopt;
        choice = choosePortraitPicture(found, reciterArtAssetPath(m_voiceId), m_voiceId, asked, m_alignment, pixels);
    }
    // Compared before m_choice is overwritten, since the test below needs to know whether anything
    // moved.
    const bool same = choice == m_choice;
    m_choice = choice;
    if (m_choice.source.isEmpty()) {
        // Moving the generation on makes a load still under way drop its answer; otherwise an old
        // voice's picture would appear in a view that was just cleared.
        ++m_generation;
        m_loaded = QUrl();
        m_image = QImage();
        m_loading = false;
        emit pictureChanged();
        update();
        return;
    }
    // m_loaded is set when a load ends, with or without a picture, so a revision that leads to the
    // same choice repaints without loading again.
    if (!same || m_loaded != m_choice.source)
        load(m_choice.source);
    else
        update();
}

void ReciterPortraitView::load(const QUrl& source)
{
    // If source A starts as generation 4 and source B as 5, A's late answer carries 4, no longer
    // matches, and cannot replace B.
    const quint64 generation = ++m_generation;
    m_loading = true;
    emit pictureChanged();
    whenFinished(this, loadReciterArtwork(source), [generation, source](ReciterPortraitView& self, QFuture<QImage> done) {
        // A later source took over meanwhile.
        if (generation != self.m_generation)
            return;
        self.m_loading = false;
        self.m_loaded = source;
        // A future can finish without a result, and result() may not be called then. The null
        // image makes hasPicture false.
        self.m_image = done.isValid() && done.resultCount() > 0 ? done.result() : QImage();
        emit self.pictureChanged();
        self.update();
    });
}

void ReciterPortraitView::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    const QSizeF box(width(), height());
    const QRectF target = m_choice.cover ? portraitCoverRect(m_image.size(), box, m_choice.alignment)
                                         : portraitFitRect(m_image.size(), box, m_choice.alignment);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), box), m_radius, m_radius);
    // The clip does two jobs: it rounds the corners and cuts off what a covering picture draws
    // outside the box.
    painter->setClipPath(clip);
    painter->drawImage(target, m_image);
}

} // namespace sq
