#pragma once

// The card studio's strip of backgrounds, in order: the plain paper, the "صورك" button, the
// pictures picked since the studio opened (newest first, each once), then the catalogue by
// theme (themes in catalogue order, each theme's pictures in catalogue order). The tile of the
// chosen id is framed. Thumbnails are decoded 180 pixels wide in a worker, on first asked for;
// a picture of the user's that cannot be drawn shows a warning instead.

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class CardBackgroundTiles : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card studio")
    Q_PROPERTY(int chosenRow READ chosenRow NOTIFY chosenRowChanged)

public:
    // The "kind" role names it: "paper", "pictures", "recent", "catalogue".
    enum class Kind { paper, pictures, recent, catalogue };
    enum Role { KindRole = Qt::UserRole + 1, BackgroundIdRole, ThumbnailRole, BrokenRole, ChosenRole, ThemeRole };

    // Thumbnails are decoded only when `thumbnails` (tests of the order leave them out).
    explicit CardBackgroundTiles(bool thumbnails = true, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Kind kindAt(int row) const;
    // None for the paper and the pictures button.
    std::optional<QString> idAt(int row) const;
    Q_INVOKABLE QString tileIdAt(int row) const { return idAt(row).value_or(QString()); }

    // The picture moved (or added) to the front of the recent ones.
    void addRecent(const QString& id);
    void removeRecent(const QString& id);
    const QStringList& recent() const { return m_recent; }

    void setChosen(const std::optional<QString>& id);
    // -1 when no tile has the chosen id (a saved picture of the user's not picked again).
    int chosenRow() const;

    static constexpr int kThumbnailWidth = 180;

signals:
    void chosenRowChanged();

private:
    int firstCatalogueRow() const { return 2 + int(m_recent.size()); }
    void startThumbnail(const QString& id, Kind kind) const;
    void decodeThumbnail(const QString& id, Kind kind);
    void thumbnailArrived(const QString& id, const QImage& image);
    void emitRowOf(const QString& id);

    bool m_thumbnails;
    QStringList m_recent;
    QList<int> m_catalogueOrder; // indices into shareBackgrounds(), grouped by theme
    std::optional<QString> m_chosen;
    mutable QSet<QString> m_requested;
    QHash<QString, QImage> m_images;
    QSet<QString> m_broken;
};

} // namespace sq
