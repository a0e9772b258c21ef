#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace sq {

// How the now-playing accessory is presented; the accessory always uses Inline.
enum class GlassTabAccessoryMode { Inline, Expanded };
// "GlassTabAccessoryMode.inline", ...
QString glassTabAccessoryModeText(GlassTabAccessoryMode mode);

// The artwork of the accessory. Equal when the texts are equal and the alignments are
// numerically equal (a NaN alignment never matches).
struct GlassTabArtwork
{
    std::optional<QString> imageFilePath;
    std::optional<QString> imageSource;
    QString fallbackText;
    double verticalAlignment = -1.0;

    friend bool operator==(const GlassTabArtwork& a, const GlassTabArtwork& b)
    {
        return a.imageFilePath == b.imageFilePath && a.imageSource == b.imageSource
               && a.fallbackText == b.fallbackText && a.verticalAlignment == b.verticalAlignment;
    }
};
size_t qHash(const GlassTabArtwork& artwork, size_t seed = 0);

// The description of the glass tab bar's now-playing accessory, compared by value; the shell
// holds the current one and assigning an equal description notifies nobody. Views compare by
// identity, other values by their own equality.
struct GlassTabAccessory
{
    GlassTabAccessoryMode mode = GlassTabAccessoryMode::Inline;
    QString leadingSymbol;
    QPointer<QObject> leadingView;
    QString title;
    QString subtitle;
    std::optional<QString> detail;
    QString trailingSymbol;
    int trailingGlyph = 0;
    GlassTabArtwork artwork;
    QVariant extra1;
    QVariant extra2;
    QVariant extra3;
    bool flag1 = false;
    bool flag2 = false;
    QVariant extra4;
    bool flag3 = false;
    QVariant extra5;

    friend bool operator==(const GlassTabAccessory& a, const GlassTabAccessory& b)
    {
        return a.mode == b.mode && a.leadingSymbol == b.leadingSymbol
               && a.leadingView.data() == b.leadingView.data() && a.title == b.title
               && a.subtitle == b.subtitle && a.detail == b.detail
               && a.trailingSymbol == b.trailingSymbol && a.trailingGlyph == b.trailingGlyph
               && a.artwork == b.artwork && a.extra1 == b.extra1 && a.extra2 == b.extra2
               && a.extra3 == b.extra3 && a.flag1 == b.flag1 && a.flag2 == b.flag2
               && a.extra4 == b.extra4 && a.flag3 == b.flag3 && a.extra5 == b.extra5;
    }
};
size_t qHash(const GlassTabAccessory& accessory, size_t seed = 0);

} // namespace sq
