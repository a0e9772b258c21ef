/*
 * Presents the background choices as one flat list: the plain paper, the entry for the user's
 * pictures, the recent pictures, then the catalogue grouped by theme. Thumbnails are lazy: the
 * first read of a tile's thumbnail queues a decode and returns a null image, and a dataChanged
 * signal makes the view read again once the result is in. Rows shift as recents come and go, so
 * results are kept by id and the row is looked up only when a signal is sent.
 */
#include "features/quran/share/card_background_tiles.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "packages/mushaf_share/card_image.h"
#include "packages/mushaf_share/share_backgrounds.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtGui/QImageReader>

namespace sq {

namespace {

// Wide enough for the width, and for any picture that is not absurdly tall.
constexpr QSize kThumbnailBox(CardBackgroundTiles::kThumbnailWidth, 4 * CardBackgroundTiles::kThumbnailWidth);

// Scales while decoding, so the full picture need not be held where the format supports that. With
// a box of W by 4W, a 1000x2000 picture becomes W by 2W, while a 1000x5000 one is bound by the
// height and becomes 0.8W by 4W. Bytes that cannot be decoded give a null image.
QImage thumbnailOfBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kImageDecodeAllocationMiB);
    const QSize size = reader.size();
    // A format that does not tell its size up front is read unscaled.
    if (size.isValid() && size.width() > 0)
        reader.setScaledSize(size.scaled(kThumbnailBox, Qt::KeepAspectRatio));
    return reader.read();
}

QString kindName(CardBackgroundTiles::Kind kind)
{
    switch (kind) {
    case CardBackgroundTiles::Kind::paper:
        return QStringLiteral("paper");
    case CardBackgroundTiles::Kind::pictures:
        return QStringLiteral("pictures");
    case CardBackgroundTiles::Kind::recent:
        return QStringLiteral("recent");
    case CardBackgroundTiles::Kind::catalogue:
        break;
    }
    return QStringLiteral("catalogue");
}

} // namespace

CardBackgroundTiles::CardBackgroundTiles(bool thumbnails, QObject* parent)
    : QAbstractListModel(parent)
    , m_thumbnails(thumbnails)
{
    // Stores indices into shareBackgrounds(), not copies. With themes x, y, x in the catalogue and
    // the theme order y, x, the result is 1, 0, 2. An entry whose theme is not listed gets no
    // tile.
    const QList<ShareBackground>& all = shareBackgrounds();
    for (const QString& theme : shareBackgroundThemes()) {
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].theme == theme)
                m_catalogueOrder.append(i);
        }
    }
}

int CardBackgroundTiles::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent must report 0 rows.
    return parent.isValid() ? 0 : firstCatalogueRow() + int(m_catalogueOrder.size());
}

CardBackgroundTiles::Kind CardBackgroundTiles::kindAt(int row) const
{
    if (row == 0)
        return Kind::paper;
    if (row == 1)
        return Kind::pictures;
    return row < firstCatalogueRow() ? Kind::recent : Kind::catalogue;
}

// The first two rows have no id. With three recents, rows 2 to 4 read m_recent[0] to m_recent[2],
// and row 5 is the first of the catalogue.
std::optional<QString> CardBackgroundTiles::idAt(int row) const
{
    if (row < 2 || row >= rowCount())
        return std::nullopt;
    if (row < firstCatalogueRow())
        return m_recent[row - 2];
    return shareBackgrounds()[m_catalogueOrder[row - firstCatalogueRow()]].id;
}

QVariant CardBackgroundTiles::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rowCount())
        return {};
    const Kind kind = kindAt(row);
    const std::optional<QString> id = idAt(row);
    switch (role) {
    case KindRole:
        return kindName(kind);
    case BackgroundIdRole:
        return id.value_or(QString());
    case ThumbnailRole:
        if (!id)
            return QImage();
        // m_requested limits this to one decode per id, however often the view reads the role.
        if (m_thumbnails && !m_requested.contains(*id))
            startThumbnail(*id, kind);
        return m_images.value(*id);
    case BrokenRole:
        return id && m_broken.contains(*id);
    case ChosenRole:
        // No choice means the paper: row 0 has no id and so equals an empty m_chosen. The pictures
        // row has no id either and is excluded, or it would light up together with the paper.
        return kind != Kind::pictures && id == m_chosen;
    case ThemeRole:
        return kind == Kind::catalogue ? shareBackgrounds()[m_catalogueOrder[row - firstCatalogueRow()]].theme
                                       : QString();
    }
    return {};
}

QHash<int, QByteArray> CardBackgroundTiles::roleNames() const
{
    return {{KindRole, "kind"},   {BackgroundIdRole, "backgroundId"}, {ThumbnailRole, "thumbnail"},
            {BrokenRole, "broken"}, {ChosenRole, "chosen"},           {ThemeRole, "theme"}};
}

void CardBackgroundTiles::startThumbnail(const QString& id, Kind kind) const
{
    // Marked before the decode is queued, so further reads in the meantime do not queue it again.
    m_requested.insert(id);
    // Not from within data(): a decode that ends at once would change the row being read.
    QPointer<CardBackgroundTiles> self(const_cast<CardBackgroundTiles*>(this));
    QMetaObject::invokeMethod(
        self,
        [self, id, kind] {
            if (self)
                self->decodeThumbnail(id, kind);
        },
        Qt::QueuedConnection);
}

void CardBackgroundTiles::decodeThumbnail(const QString& id, Kind kind)
{
    QFuture<QImage> decoding;
    if (kind == Kind::recent) {
        // An id without a path gives an empty one, and a decode that yields nothing becomes a null
        // image, which marks the tile broken.
        const QString path = customBackgroundPath(id).value_or(QString());
        decoding = runInWorker(QStringLiteral("card tile"),
                               [path] { return decodeImageFileWithin(path, kThumbnailBox).value_or(QImage()); });
    } else {
        const ShareBackground* entry = shareBackgroundById(id);
        if (!entry)
            return;
        decoding = AssetBundle::load(entry->assetPath).then([](const QByteArray& bytes) {
            return thumbnailOfBytes(bytes);
        });
    }
    whenFinished(this, decoding, [id](CardBackgroundTiles& tiles, QFuture<QImage> done) {
        QImage image;
        try {
            // A cancelled future can finish without a result, and result() must not be called
            // then; the image stays null.
            if (done.resultCount())
                image = done.result();
        } catch (...) {
            // An asset that does not load shows the warning tile.
        }
        tiles.thumbnailArrived(id, image);
    });
}

void CardBackgroundTiles::thumbnailArrived(const QString& id, const QImage& image)
{
    // The null image is the one sign of failure, whatever its cause.
    if (image.isNull())
        m_broken.insert(id);
    else
        m_images.insert(id, image);
    emitRowOf(id);
}

void CardBackgroundTiles::emitRowOf(const QString& id)
{
    // Searches anew because the row may have moved since the decode began; an id without a row
    // emits nothing.
    for (int row = 2; row < rowCount(); ++row) {
        if (idAt(row) == std::optional<QString>(id)) {
            emit dataChanged(index(row), index(row), {ThumbnailRole, BrokenRole});
            return;
        }
    }
}

// Keeps the newest first and each id once: an id already in front changes nothing, a known one
// moves up, a new one is inserted at row 2.
void CardBackgroundTiles::addRecent(const QString& id)
{
    const qsizetype at = m_recent.indexOf(id);
    if (at == 0)
        return;
    if (at > 0) {
        // List positions are offset by the two fixed rows. With a, b, c and c added again, `at` is
        // 2, so row 4 moves before row 2 and the order becomes c, a, b.
        beginMoveRows({}, int(2 + at), int(2 + at), {}, 2);
        m_recent.move(at, 0);
        endMoveRows();
    } else {
        beginInsertRows({}, 2, 2);
        m_recent.prepend(id);
        endInsertRows();
    }
    // Even with the same choice its row can shift: a chosen tile at row 2 slides to row 3 when
    // another is put in front.
    emit chosenRowChanged();
}

void CardBackgroundTiles::removeRecent(const QString& id)
{
    const qsizetype at = m_recent.indexOf(id);
    if (at < 0)
        return;
    beginRemoveRows({}, int(2 + at), int(2 + at));
    m_recent.removeAt(at);
    endRemoveRows();
    // Forgetting the request along with the results lets the id be decoded afresh if it is added
    // again.
    m_requested.remove(id);
    m_images.remove(id);
    m_broken.remove(id);
    emit chosenRowChanged();
}

void CardBackgroundTiles::setChosen(const std::optional<QString>& id)
{
    if (id == m_chosen)
        return;
    m_chosen = id;
    // Covers all rows, which updates both the tile losing the mark and the one gaining it without
    // searching for either.
    emit dataChanged(index(0), index(rowCount() - 1), {ChosenRole});
    emit chosenRowChanged();
}

int CardBackgroundTiles::chosenRow() const
{
    if (!m_chosen)
        return 0;
    for (int row = 2; row < rowCount(); ++row) {
        if (idAt(row) == m_chosen)
            return row;
    }
    // The chosen id has no tile, for example after its recent entry was removed.
    return -1;
}

} // namespace sq
