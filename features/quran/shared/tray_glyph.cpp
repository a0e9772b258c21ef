/*
 * Gives each tray glyph its name, its inner SVG markup and a complete coloured SVG document. The
 * markup comes from one switch over the enum, which trayGlyphMarkup wraps as a QString and
 * trayGlyphSvg then colours and sets inside a root element. Names are not listed here: both
 * directions go through the enum's Qt meta-object, so renaming an enumerator also renames the
 * glyph for anything that looks it up by text. The functions keep no state between calls, so they
 * can be called in whatever order suits.
 */
#include "features/quran/shared/tray_glyph.h"

#include <QtCore/QMetaEnum>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// The project's own drawings; each follows the outline of the kit icon font's glyph of the
// same subject where it has one.
const char* markupOf(TrayGlyph glyph)
{
    // The shapes carry no stroke attributes of their own; width, caps, joins and colour are
    // inherited from the root element in trayGlyphSvg. Fill is "none" there too, so a shape that
    // must be solid has to ask for fill="currentColor" itself. There is no default case, which
    // lets a compiler that checks enum switches report a new glyph without a drawing.
    switch (glyph) {
    case TrayGlyph::ArrowRightLeft:
        return R"(<path d="M4 8h15M15 4l4 4-4 4"/><path d="M20 16H5M9 12l-4 4 4 4"/>)";
    // The two pages mirror each other about x = 12 (2.5 against 21.5), so an edit to one path
    // needs the mirrored edit in the other.
    case TrayGlyph::BookOpen:
        return R"(<path d="M2.5 5.5c3.2-1.6 6.4-1.3 9.5 1v13.5c-3.1-2.2-6.3-2.5-9.5-1z"/><path d="M21.5 5.5c-3.2-1.6-6.4-1.3-9.5 1v13.5c3.1-2.2 6.3-2.5 9.5-1z"/>)";
    case TrayGlyph::BookText:
        return R"(<path d="M5 19V5a2 2 0 0 1 2-2h12v14H7a2 2 0 0 0-2 2 2 2 0 0 0 2 2h12v-4"/><path d="M9 7.5h6M9 11h4"/>)";
    case TrayGlyph::Bookmark:
        return R"(<path d="M6.5 3h11a1 1 0 0 1 1 1v17l-6.5-4.5L5.5 21V4a1 1 0 0 1 1-1z"/>)";
    // The first path repeats the Bookmark outline exactly and the second adds the tick. Change
    // both cases together, or the ribbon shifts when one glyph replaces the other.
    case TrayGlyph::BookmarkSaved:
        return R"(<path d="M6.5 3h11a1 1 0 0 1 1 1v17l-6.5-4.5L5.5 21V4a1 1 0 0 1 1-1z"/><path d="M9 9.5l2 2 4-4"/>)";
    case TrayGlyph::Check:
        return R"(<path d="M4.5 12.5l4.5 4.5L19.5 6.5"/>)";
    case TrayGlyph::ChevronDown:
        return R"(<path d="M6 9l6 6 6-6"/>)";
    case TrayGlyph::Copy:
        return R"(<rect x="8.5" y="8.5" width="12.5" height="12.5" rx="2"/><path d="M15.5 8.5V5a2 2 0 0 0-2-2H5a2 2 0 0 0-2 2v8.5a2 2 0 0 0 2 2h3.5"/>)";
    // Each circle has radius 1 and an unfilled stroke 2 wide, which covers radius 0 to 2. The dots
    // therefore come out solid and 4 units across without a fill.
    case TrayGlyph::Ellipsis:
        return R"(<circle cx="5" cy="12" r="1"/><circle cx="12" cy="12" r="1"/><circle cx="19" cy="12" r="1"/>)";
    case TrayGlyph::FastForward:
        return R"(<path d="M3 6.5l8 5.5-8 5.5z"/><path d="M13 6.5l8 5.5-8 5.5z"/>)";
    case TrayGlyph::Feather:
        return R"(<path d="M19.5 4.5C12 4 6.5 9.5 6.5 17.5"/><path d="M19.5 4.5c.5 7-4.5 13-13 13L4 20"/><path d="M10 13.5h5.5"/>)";
    case TrayGlyph::GraduationCap:
        return R"(<path d="M2 9.5L12 5l10 4.5L12 14z"/><path d="M6 11.5v4.5c3 2.5 9 2.5 12 0v-4.5"/><path d="M22 9.5v5.5"/>)";
    case TrayGlyph::Headphones:
        return R"(<path d="M3.5 17.5V13a8.5 8.5 0 0 1 17 0v4.5"/><rect x="3.5" y="14" width="4" height="7" rx="1.5"/><rect x="16.5" y="14" width="4" height="7" rx="1.5"/>)";
    case TrayGlyph::Highlighter:
        return R"(<path d="M15 4l5 5-8.5 8.5h-5v-5z"/><path d="M6.5 17.5L4 20h5.5"/><path d="M12 7l5 5"/>)";
    case TrayGlyph::Image:
        return R"(<rect x="3" y="4" width="18" height="16" rx="2"/><circle cx="9" cy="9.5" r="1.75"/><path d="M21 15.5l-5-5L6.5 20"/>)";
    // The last path is a line only 0.01 long: its round caps turn it into a dot 2 units across.
    // With butt caps it would all but vanish. MessageQuestion makes its dot the same way.
    case TrayGlyph::Info:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v5.5"/><path d="M12 7.5h.01"/>)";
    case TrayGlyph::Landmark:
        return R"(<path d="M3 9.5L12 4l9 5.5z"/><path d="M5.5 10v8M10 10v8M14 10v8M18.5 10v8"/><path d="M3 21h18"/>)";
    case TrayGlyph::Languages:
        return R"(<path d="M3.5 6h9M8 4v2c0 4-1.8 7-4.5 9"/><path d="M6 10c1 2.4 2.8 4 5 5"/><path d="M13 20.5l4-9.5 4 9.5M14.3 17.5h5.4"/>)";
    case TrayGlyph::Layers:
        return R"(<path d="M12 3l9 4.75-9 4.75-9-4.75z"/><path d="M3 12.25L12 17l9-4.75"/><path d="M3 16.5l9 4.75 9-4.75"/>)";
    // The tiles span 3 to 10.5 and 13.5 to 21. The stroke adds 1 unit on each side, so the visible
    // gap between them is 1 unit, not 3.
    case TrayGlyph::LayoutGrid:
        return R"(<rect x="3" y="3" width="7.5" height="7.5" rx="1.5"/><rect x="13.5" y="3" width="7.5" height="7.5" rx="1.5"/><rect x="3" y="13.5" width="7.5" height="7.5" rx="1.5"/><rect x="13.5" y="13.5" width="7.5" height="7.5" rx="1.5"/>)";
    case TrayGlyph::Library:
        return R"(<path d="M5 4v14.5M9 4v14.5"/><path d="M13 5.5l3.5-1 3.6 14-3.5 1z"/><path d="M3 21h18"/>)";
    case TrayGlyph::Lightbulb:
        return R"(<path d="M9 18h6M10 21h4"/><path d="M9 15.5c-1.8-1.4-3-3.3-3-5.5a6 6 0 0 1 12 0c0 2.2-1.2 4.1-3 5.5-.6.5-1 1.3-1 2.5h-4c0-1.2-.4-2-1-2.5z"/>)";
    case TrayGlyph::ListStart:
        return R"(<path d="M3 6h18M3 12h11M3 18h11"/><path d="M17.5 14.5l3.5 3.5-3.5 3.5"/>)";
    case TrayGlyph::ListTree:
        return R"(<path d="M9 5h12M13 12h8M13 19h8"/><path d="M4.5 4v13a2 2 0 0 0 2 2H9M4.5 10a2 2 0 0 0 2 2H9"/>)";
    case TrayGlyph::Maximize:
        return R"(<path d="M8 3H5a2 2 0 0 0-2 2v3M21 8V5a2 2 0 0 0-2-2h-3M3 16v3a2 2 0 0 0 2 2h3M16 21h3a2 2 0 0 0 2-2v-3"/>)";
    case TrayGlyph::MessageQuestion:
        return R"(<path d="M21 11.5a8.5 8.5 0 0 1-12.6 7.45L3 21l2-5.2A8.5 8.5 0 1 1 21 11.5z"/><path d="M9.8 9.5a2.3 2.3 0 0 1 4.4.9c0 1.6-2.2 2-2.2 3.3"/><path d="M12 16.5h.01"/>)";
    case TrayGlyph::Mic:
        return R"(<rect x="9" y="2.5" width="6" height="12" rx="3"/><path d="M5 11a7 7 0 0 0 14 0"/><path d="M12 18v3.5M8.5 21.5h7"/>)";
    case TrayGlyph::Minus:
        return R"(<path d="M5 12h14"/>)";
    case TrayGlyph::NotebookPen:
        return R"(<path d="M13 3H6.5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2H17a2 2 0 0 0 2-2v-5.5"/><path d="M2.5 7.5h4M2.5 12h4M2.5 16.5h4"/><path d="M18.4 3.6a2 2 0 0 1 2.9 2.9L15 12.8l-3.9 1 1-3.9z"/>)";
    // The bars are filled and also stroked, so they paint from x = 5 to 11 and from 13 to 19,
    // leaving a gap of 2 units.
    case TrayGlyph::Pause:
        return R"(<rect x="6" y="4.5" width="4" height="15" rx="1" fill="currentColor"/><rect x="14" y="4.5" width="4" height="15" rx="1" fill="currentColor"/>)";
    case TrayGlyph::PenTool:
        return R"(<path d="M12 21.5l5.5-10.5L12 2.5 6.5 11z"/><path d="M12 2.5v7.5"/><circle cx="12" cy="12" r="1.75"/>)";
    case TrayGlyph::Play:
        return R"(<path d="M7.5 4.8v14.4a1 1 0 0 0 1.5.85l11.5-7.2a1 1 0 0 0 0-1.7L9 3.95a1 1 0 0 0-1.5.85z" fill="currentColor"/>)";
    case TrayGlyph::Plus:
        return R"(<path d="M12 5v14M5 12h14"/>)";
    case TrayGlyph::Quote:
        return R"(<path d="M4 18c2.8-.4 4.5-2.3 4.5-5.5V8H4v5h4.5"/><path d="M14 18c2.8-.4 4.5-2.3 4.5-5.5V8H14v5h4.5"/>)";
    case TrayGlyph::Repeat:
        return R"(<path d="M17 2.5l3.5 3.5L17 9.5"/><path d="M3.5 11.5V10a4 4 0 0 1 4-4h13"/><path d="M7 21.5L3.5 18 7 14.5"/><path d="M20.5 12.5V14a4 4 0 0 1-4 4h-13"/>)";
    case TrayGlyph::Scale:
        return R"(<path d="M12 3.5V21M7.5 21h9M4.5 7h15"/><path d="M4.5 7L2 13.5a3 3 0 0 0 5 0z"/><path d="M19.5 7L17 13.5a3 3 0 0 0 5 0z"/>)";
    case TrayGlyph::Scroll:
        return R"(<path d="M8 21h10.5a2.5 2.5 0 0 0 2.5-2.5V17H10.5v1.5a2.5 2.5 0 0 1-5 0v-13A2.5 2.5 0 0 0 3 3h11.5A2.5 2.5 0 0 1 17 5.5V17"/><path d="M10 8h4.5M10 12h4.5"/>)";
    case TrayGlyph::Share:
        return R"(<circle cx="17.5" cy="5.5" r="2.5"/><circle cx="6.5" cy="12" r="2.5"/><circle cx="17.5" cy="18.5" r="2.5"/><path d="M8.7 10.7l6.6-3.9M8.7 13.3l6.6 3.9"/>)";
    // SkipBack and SkipForward are mirror images about x = 12: the tip at 9 becomes 15 and the bar
    // at 5.5 becomes 18.5. Their triangles are filled, unlike those of FastForward.
    case TrayGlyph::SkipBack:
        return R"(<path d="M18.5 5.5v13L9 12z" fill="currentColor"/><path d="M5.5 5v14"/>)";
    case TrayGlyph::SkipForward:
        return R"(<path d="M5.5 5.5v13L15 12z" fill="currentColor"/><path d="M18.5 5v14"/>)";
    case TrayGlyph::Sliders:
        return R"(<path d="M3.5 6h9M17.5 6h3M3.5 12h3M11.5 12h9M3.5 18h11M19.5 18h1"/><circle cx="15" cy="6" r="2.5"/><circle cx="9" cy="12" r="2.5"/><circle cx="17" cy="18" r="2.5"/>)";
    case TrayGlyph::Sprout:
        return R"(<path d="M12 21v-9"/><path d="M12 12c0-4.5-3-7-8-7 0 4.5 3 7 8 7z"/><path d="M12 14.5c0-3.6 2.5-6 8-6 0 3.6-2.5 6-8 6z"/>)";
    case TrayGlyph::Tag:
        return R"(<path d="M3 11.6V4a1 1 0 0 1 1-1h7.6a1 1 0 0 1 .7.3l8.4 8.4a1.5 1.5 0 0 1 0 2.1l-6.9 6.9a1.5 1.5 0 0 1-2.1 0L3.3 12.3a1 1 0 0 1-.3-.7z"/><circle cx="7.75" cy="7.75" r="1.5"/>)";
    case TrayGlyph::TextCursor:
        return R"(<path d="M8.5 3.5h1.5a2 2 0 0 1 2 2v13a2 2 0 0 1-2 2H8.5M15.5 3.5H14a2 2 0 0 0-2 2M15.5 20.5H14a2 2 0 0 1-2-2M9.5 12h5"/>)";
    case TrayGlyph::TextSearch:
        return R"(<path d="M3 6h18M3 12h7M3 18h7"/><circle cx="16" cy="15" r="3.5"/><path d="M18.6 17.6l2.9 2.9"/>)";
    case TrayGlyph::TextSelect:
        return R"(<path d="M5 3a2 2 0 0 0-2 2M19 3a2 2 0 0 1 2 2M21 19a2 2 0 0 1-2 2M5 21a2 2 0 0 1-2-2M9 3h1.5M13.5 3H15M9 21h1.5M13.5 21H15M3 9v1.5M3 13.5V15M21 9v1.5M21 13.5V15"/><path d="M7.5 9h9M7.5 12h9M7.5 15h6"/>)";
    case TrayGlyph::Type:
        return R"(<path d="M4.5 7.5V5h15v2.5"/><path d="M12 5v14M9 19h6"/>)";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an out-of-range
    // integer. The empty markup still gives a well-formed SVG document with nothing in it.
    return "";
}

} // namespace

// Casts 0 to kTrayGlyphCount - 1 straight to the enum. This works because the enumerators have no
// explicit values and so run without gaps from 0 (ArrowRightLeft) to 46 (Type). The count is kept
// by hand in the header: adding a glyph without raising it leaves the last one out of this list.
QList<TrayGlyph> allTrayGlyphs()
{
    QList<TrayGlyph> glyphs;
    glyphs.reserve(kTrayGlyphCount);
    for (int i = 0; i < kTrayGlyphCount; ++i)
        glyphs.append(TrayGlyph(i));
    return glyphs;
}

QString trayGlyphName(TrayGlyph glyph)
{
    // valueToKey returns null for a value outside the enum; that becomes an empty name, and the
    // check below keeps name[0] from indexing an empty string.
    const char* key = QMetaEnum::fromType<TrayGlyph>().valueToKey(int(glyph));
    QString name = QString::fromLatin1(key ? key : "");
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

// Undoes trayGlyphName by raising the first letter and asking the meta-object for the value. An
// empty or unknown name gives nullopt.
std::optional<TrayGlyph> trayGlyphNamed(QStringView name)
{
    if (name.isEmpty())
        return std::nullopt;
    // Only the first letter changes, and the rest must match the enumerator's case: "bookOpen" and
    // "BookOpen" both find BookOpen, while "bookopen" finds nothing.
    const QByteArray key = (name.left(1).toString().toUpper() + name.mid(1).toString()).toLatin1();
    // The flag, not the returned number, decides success, so that a failed lookup is never cast to
    // a glyph.
    bool ok = false;
    const int value = QMetaEnum::fromType<TrayGlyph>().keyToValue(key.constData(), &ok);
    if (!ok)
        return std::nullopt;
    return TrayGlyph(value);
}

QString trayGlyphMarkup(TrayGlyph glyph)
{
    return QString::fromLatin1(markupOf(glyph));
}

bool trayGlyphIsSmallerPlay(TrayGlyph glyph)
{
    return glyph == TrayGlyph::Play || glyph == TrayGlyph::Pause;
}

// Splits the colour in two, because "#rrggbb" has no room for alpha: red with alpha 128 gives
// "#ff0000" and, from 128 / 255, the opacity "0.502". QString::number ignores the locale, so the
// decimal separator is a point, as SVG requires.
QString trayGlyphSvg(TrayGlyph glyph, const QColor& color)
{
    const QString hex = color.name(QColor::HexRgb);
    const QString alpha = QString::number(color.alphaF(), 'f', 3);
    QString body = trayGlyphMarkup(glyph);
    // Filled shapes get the literal colour here; their opacity still comes from the fill-opacity
    // inherited from the root.
    body.replace(u"currentColor"_s, hex);
    // The three-argument arg() substitutes in a single pass, so it fills both uses of %1 and %2
    // and does not search the inserted markup for placeholders.
    return uR"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="%1" stroke-opacity="%2" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" color="%1" fill-opacity="%2">%3</svg>)"_s
        .arg(hex, alpha, body);
}

} // namespace sq
