#pragma once

// The card studio's backgrounds: each decoded once and kept by id until the studio closes,
// with the luminance measured for the user's own pictures. Several loads may run at once
// (quick taps on different tiles): every result is kept, but only the one the options name
// when it arrives becomes the current picture. A picture of the user's that no longer decodes
// is reported lost. After close() every picture is released and late results are dropped.
// UI thread only.

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <optional>

namespace sq {

class CardBackgroundCache : public QObject
{
    Q_OBJECT

public:
    using Decode = std::function<QFuture<QImage>(std::optional<QString> id)>;
    using Measure = std::function<QFuture<double>(QImage image)>;

    struct Hooks
    {
        // The id the options name now.
        std::function<std::optional<QString>()> chosenId;
        // The current picture changed (null: the paper); `luminance` is the measured one of a
        // picture of the user's, none for the catalogue's.
        std::function<void(std::optional<double> luminance)> currentChanged;
        // A picture of the user's did not decode.
        std::function<void(const QString& id)> pictureLost;
    };

    // Empty functions decode through decodeShareBackground and measure through
    // measureImageLuminance.
    CardBackgroundCache(Hooks hooks, Decode decode = {}, Measure measure = {}, QObject* parent = nullptr);

    // Makes the id's picture current: at once for none or a kept picture, else once decoded.
    void load(const std::optional<QString>& id);
    // Drops the current picture (the card falls back to the paper).
    void clearCurrent();

    const QImage& current() const { return m_current; }
    std::optional<double> luminanceOf(const std::optional<QString>& id) const;
    bool holds(const QString& id) const { return m_images.contains(id); }
    qsizetype heldCount() const { return m_images.size(); }

    void close();
    bool isClosed() const { return m_closed; }

private:
    void arrived(const QString& id, const QImage& image);
    void failed(const QString& id);

    Hooks m_hooks;
    Decode m_decode;
    Measure m_measure;
    QHash<QString, QImage> m_images;
    QHash<QString, double> m_luminances;
    QImage m_current;
    bool m_closed = false;
};

} // namespace sq
