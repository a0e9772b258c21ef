#pragma once

// Which picture a portrait view shows and how: a downloaded file, a shipped asset, a network
// address, the tafsir voices' drawn art, or the view's fallback. Every picture goes through
// the portrait image provider (decoded in a worker at the pixel width it is drawn, network
// addresses only when permitted, 4 MiB at most); a raw address never reaches an image view.
// Also the initial a fallback draws, the crop of a covering picture, and the tafsir art's
// proportions. Pure; the views and the tests call it alike.

#include "packages/quran_audio/reciter_portraits.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace sq {

enum class PortraitPicture { file, asset, network, tafsirArt, fallback };
// "file", "asset", "network", "tafsir", "fallback".
QString portraitPictureName(PortraitPicture picture);

struct PortraitChoice
{
    PortraitPicture picture = PortraitPicture::fallback;
    // The provider's source; empty for the drawn art and the fallback.
    QUrl source;
    // -1..1 in each direction (Flutter-style): (0, -1) is the top centre.
    QPointF alignment{0, -1};
    // Covering (cropped to the box) or, for a network picture shown without a decode width,
    // fitted whole inside it.
    bool cover = true;
    bool operator==(const PortraitChoice&) const = default;
};

// `resolved` is the portrait cache's answer for the voice; `assetPath` its shipped asset (for
// the alignment); `decodeWidth` the pixel width asked for, none for the view's own;
// `viewPixels` the view's width in pixels, the decode width when none is asked.
PortraitChoice choosePortraitPicture(const ReciterPortraitSource& resolved, const std::optional<QString>& assetPath,
                                     const QString& voiceId, std::optional<int> decodeWidth, QPointF alignment,
                                     int viewPixels);

// The first grapheme of the name without the spaces around it; "" for a blank name.
QString reciterInitial(const QString& name);

// Where an image of `image` size is drawn to cover `box` with `alignment`: scaled up or down
// until it covers, then placed by the alignment (the overflow cropped by the box).
QRectF portraitCoverRect(QSizeF image, QSizeF box, QPointF alignment);
// The same, fitted whole inside the box.
QRectF portraitFitRect(QSizeF image, QSizeF box, QPointF alignment);

// The built-in tafsir voices' names (the tafsir audio's list) and the short name their art
// draws: the last word of a name of two words or more, the name itself of one word, none for
// an id the list does not have.
std::optional<QString> tafsirVoiceName(const QString& id);
std::optional<QString> tafsirVoiceSurname(const QString& id);

struct TafsirArtLayout
{
    double side = 48;
    bool innerFrame = false; // from a side of 40
    double frameInset = 0;   // 7 % of the side
    double frameRadius = 0;  // 12 % of the side
    bool surname = false;    // from a side of 52, when the voice has one
    double iconSize = 0;     // 36 % of the side with the surname, else 50 %
    double surnameGap = 0;   // 4 % of the side
    double surnameSize = 0;  // 15 % of the side
};
// `offered` is the shorter side of the space (none: unbounded, drawn at 48).
TafsirArtLayout tafsirArtLayout(std::optional<double> offered, bool hasSurname);

} // namespace sq
