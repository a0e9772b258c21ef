#pragma once

// The tray's line glyphs: 24-unit drawings of round-capped strokes 2 units wide, coloured
// through "currentColor". The tools, head buttons, rail and menus draw them with
// TrayGlyphIcon.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// In QML: TrayGlyphs.Play, TrayGlyphs.BookOpen, ...
class TrayGlyphs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the glyph values only")

public:
    enum class Glyph {
        ArrowRightLeft,
        BookOpen,
        BookText,
        Bookmark,
        BookmarkSaved,
        Check,
        ChevronDown,
        Copy,
        Ellipsis,
        FastForward,
        Feather,
        GraduationCap,
        Headphones,
        Highlighter,
        Image,
        Info,
        Landmark,
        Languages,
        Layers,
        LayoutGrid,
        Library,
        Lightbulb,
        ListStart,
        ListTree,
        Maximize,
        MessageQuestion,
        Mic,
        Minus,
        NotebookPen,
        Pause,
        PenTool,
        Play,
        Plus,
        Quote,
        Repeat,
        Scale,
        Scroll,
        Share,
        SkipBack,
        SkipForward,
        Sliders,
        Sprout,
        Tag,
        TextCursor,
        TextSearch,
        TextSelect,
        Type,
    };
    Q_ENUM(Glyph)
};

using TrayGlyph = TrayGlyphs::Glyph;

inline constexpr int kTrayGlyphCount = 47;

QList<TrayGlyph> allTrayGlyphs();
// The glyph's name in lower camel case ("arrowRightLeft"), and back.
QString trayGlyphName(TrayGlyph glyph);
std::optional<TrayGlyph> trayGlyphNamed(QStringView name);
// The inner markup on the 24 × 24 grid.
QString trayGlyphMarkup(TrayGlyph glyph);
// Play and pause: the rail and the disc buttons draw them 3 points smaller.
bool trayGlyphIsSmallerPlay(TrayGlyph glyph);
// The whole SVG document in a colour: "#rrggbb" in lower case and the opacity with three
// decimals on the stroke and the fill.
QString trayGlyphSvg(TrayGlyph glyph, const QColor& color);

} // namespace sq
