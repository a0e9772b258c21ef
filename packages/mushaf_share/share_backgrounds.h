#pragma once

// The built-in card backgrounds, in the picker's order (which also orders the themes), and
// the ids of the user's own photos. The pictures are the sample asset builder's own drawings,
// one WebP of 720 × 1280 each, made to the luminance listed here, so the ink a card chooses on
// them is the one the list promises; they are samples and claim no photo licence.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

struct ShareBackground
{
    QString id;
    QString assetPath; // "packages/mushaf_share/assets/backgrounds/<id>.webp"
    QString theme;     // the picker's group
    QString licence;   // none of the samples claims one
    double luminance = 0; // mean Rec. 709 luminance, 0..1, as measureImageLuminance gives it
    std::optional<QString> credit;
    QString sourceLink;
};

// Above it a card's ink is the palette's text under a white veil, else white under black.
inline constexpr double kCardDarkInkLuminance = 0.62;

// The 43 entries, in order.
const QList<ShareBackground>& shareBackgrounds();
// The entry with exactly that id; none for an absent or unknown id.
const ShareBackground* shareBackgroundById(const std::optional<QString>& id);
// The distinct themes in order of first appearance.
QStringList shareBackgroundThemes();

bool isCustomBackground(const std::optional<QString>& id);
// The path after "file:"; none when the id is not custom.
std::optional<QString> customBackgroundPath(const std::optional<QString>& id);
QString customBackgroundId(const QString& path);

} // namespace sq
