#pragma once

// The user's styling of an ayah card: its ground (a catalogue picture, the user's own photo or
// the palette's paper), the veil, the text size and what is drawn besides the ayah; the three
// card shapes; and the saved form of the options (one JSON text, keys in a fixed order). The
// shape is never saved: every card starts from the shape its passage suggests.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

enum class MushafCardShape { square, portrait, story };

inline constexpr MushafCardShape kMushafCardShapes[] = {MushafCardShape::square, MushafCardShape::portrait,
                                                        MushafCardShape::story};

// 1080 wide always: 1080, 1350 or 1920 high. The rendered image is twice that.
QSizeF mushafCardShapeSize(MushafCardShape shape);
// "مربّع", "طولي", "قصة".
QString mushafCardShapeLabel(MushafCardShape shape);

inline constexpr auto kDefaultCardBackgroundId = "libya-isha_1";

struct MushafCardOptions
{
    // A catalogue id, or "file:" and a path; none is the palette's paper.
    std::optional<QString> backgroundId = QString::fromLatin1(kDefaultCardBackgroundId);
    // Measured for the user's own photo; a catalogue picture's comes from the catalogue.
    std::optional<double> backgroundLuminance;
    MushafCardShape shape = MushafCardShape::square;
    double dim = 0.45;
    double scale = 0.92;
    bool showCaption = true;
    bool showMarker = true;
    bool showMark = true;
    bool showHeader = false;

    // What copyWith replaces; an unset member keeps the old value. The background and its
    // luminance can be cleared by giving them as set to none.
    struct Changes
    {
        std::optional<std::optional<QString>> backgroundId;
        std::optional<std::optional<double>> backgroundLuminance;
        std::optional<double> dim;
        std::optional<double> scale;
        std::optional<MushafCardShape> shape;
        std::optional<bool> showHeader;
    };
    MushafCardOptions copyWith(const Changes& changes) const;

    // The saved form: "background", "luminance", "dim", "scale", "caption", "marker", "mark",
    // "header", in that order; the shape left out.
    QByteArray toJson() const;

    friend bool operator==(const MushafCardOptions&, const MushafCardOptions&) = default;
};

// The saved form read back; none for anything malformed (not an object, a value of the wrong
// type). A custom background whose file `fileExists` denies becomes the default picture
// without a luminance; an id the catalogue does not know becomes the default picture and keeps
// its luminance; no "background" stays the paper. The shape is always square.
std::optional<MushafCardOptions> readMushafCardOptions(QByteArrayView json,
                                                       const std::function<bool(const QString& path)>& fileExists);

} // namespace sq
