/*
 * Works out the layout and look of the tray's action grid as plain functions, without drawing
 * anything. Item flags are first split into grids and single views, and the rows of a grid are
 * then cut into lines of cells. The ActionGrids methods at the end repeat both steps for QML,
 * turning the typed lists into variant lists and maps.
 */
#include "features/quran/shared/action_grid.h"

#include <QtCore/QVariantMap>

#include <iterator>

namespace sq {

namespace {

struct TrayGlyphOfIcon
{
    int codePoint;
    // Part of the key: the same code point in the other style is a different icon and does not
    // match.
    bool regular;
    TrayGlyph glyph;
};

constexpr TrayGlyphOfIcon kTrayGlyphOfIcon[] = {
    {0xF518, false, TrayGlyph::BookOpen},      {0xF025, true, TrayGlyph::Headphones},
    {0xF1AB, false, TrayGlyph::Languages},     {0xF70E, false, TrayGlyph::Scroll},
    {0xF0EC, false, TrayGlyph::ArrowRightLeft}, {0xF687, false, TrayGlyph::ListTree},
    {0xF363, false, TrayGlyph::Repeat},        {0xF05A, false, TrayGlyph::Info},
    {0xE522, false, TrayGlyph::TextSearch},    {0xF5FD, false, TrayGlyph::Layers},
    {0xF56B, false, TrayGlyph::Feather},       {0xF02C, false, TrayGlyph::Tag},
    {0xF558, false, TrayGlyph::Library},       {0xF0EB, true, TrayGlyph::Lightbulb},
    {0xF24E, false, TrayGlyph::Scale},         {0xF059, true, TrayGlyph::MessageQuestion},
    {0xF4D8, false, TrayGlyph::Sprout},        {0xF19D, false, TrayGlyph::GraduationCap},
    {0xF1DE, false, TrayGlyph::Sliders},       {0xF362, false, TrayGlyph::TextSelect},
    {0xF66F, false, TrayGlyph::Landmark},      {0xF10E, false, TrayGlyph::Quote},
    {0xF0C5, true, TrayGlyph::Copy},           {0xF130, false, TrayGlyph::Mic},
    {0xF050, false, TrayGlyph::FastForward},   {0xF14D, true, TrayGlyph::Share},
    {0xF02E, true, TrayGlyph::Bookmark},       {0xE0BB, false, TrayGlyph::BookmarkSaved},
    {0xF591, false, TrayGlyph::Highlighter},   {0xF5AD, false, TrayGlyph::PenTool},
};
// Adding or removing an entry stops the build until this number is changed with it.
static_assert(std::size(kTrayGlyphOfIcon) == 30);

// Works on a copy, so the caller's colour is untouched. The alpha is replaced, not multiplied by
// the one already there.
QColor actionGridAlpha(QColor c, double alpha)
{
    c.setAlphaF(alpha);
    return c;
}

} // namespace

// Collects row indexes until a view interrupts them. For [true, true, false, true] the parts are
// rows 0 and 1, view 2, then rows 3.
QList<ActionGridPart> arrangeActionGrid(const QList<bool>& isRow)
{
    QList<ActionGridPart> parts;
    QList<int> pending;
    const auto flush = [&] {
        // Two views in a row, or a view at the start, leave nothing pending. An empty grid must
        // not be added, because empty `rows` marks a part as a view.
        if (!pending.isEmpty())
            parts.append({pending, -1});
        pending.clear();
    };
    for (int i = 0; i < isRow.size(); ++i) {
        if (isRow.at(i)) {
            pending.append(i);
            continue;
        }
        flush();
        parts.append({{}, i});
    }
    // Closes a run that reaches the end of the list; without it those rows would be lost.
    flush();
    return parts;
}

ActionPanelDecoration actionPanelDecoration(const QColor& ink, bool dark)
{
    ActionPanelDecoration decoration;
    decoration.fill = dark ? QColor::fromRgbF(1, 1, 1, 0.05f) : QColor::fromRgbF(1, 1, 1, 0.70f);
    // The same alphas as in actionGridHairline, so the border matches the lines between cells.
    // Change both together.
    decoration.border = actionGridAlpha(ink, dark ? 0.12 : 0.09);
    return decoration;
}

// Five rows in two columns give [0, 1], [2, 3], [4, -1]: the last line is padded to full width. No
// rows give no lines.
QList<QList<int>> actionGridLines(int rowCount, int columns)
{
    QList<QList<int>> lines;
    // With 0 columns the loop below would never advance.
    if (columns < 1)
        return lines;
    for (int first = 0; first < rowCount; first += columns) {
        QList<int> line;
        for (int i = first; i < first + columns; ++i)
            line.append(i < rowCount ? i : -1);
        lines.append(line);
    }
    return lines;
}

QColor actionGridHairline(const QColor& ink, bool dark)
{
    return actionGridAlpha(ink, dark ? 0.12 : 0.09);
}

// `dense` matters only from two title lines on; below that the height is 78 either way.
double cardActionCellMinHeight(int lines, bool dense)
{
    if (lines < 2)
        return 78;
    return dense ? 66 : 78;
}

bool cardActionCellFixedHeight(int lines)
{
    return lines < 2;
}

// Both code point and style must match: 0xF025 gives Headphones when regular, and BookText
// otherwise.
TrayGlyph trayGlyphFor(int codePoint, bool regular)
{
    for (const TrayGlyphOfIcon& entry : kTrayGlyphOfIcon)
        if (entry.codePoint == codePoint && entry.regular == regular)
            return entry.glyph;
    return TrayGlyph::BookText;
}

QVariantList ActionGrids::arrange(const QVariantList& isRow)
{
    QList<bool> flags;
    for (const QVariant& v : isRow)
        flags.append(v.toBool());
    QVariantList out;
    for (const ActionGridPart& part : arrangeActionGrid(flags)) {
        QVariantMap entry;
        // Each map gets exactly one of the two keys, so QML can tell the kinds apart by which one
        // is present.
        if (part.rows.isEmpty()) {
            entry[QStringLiteral("view")] = part.view;
        } else {
            QVariantList rows;
            for (int r : part.rows)
                rows.append(r);
            entry[QStringLiteral("rows")] = rows;
        }
        out.append(entry);
    }
    return out;
}

QVariantList ActionGrids::lines(int rowCount, int columns)
{
    QVariantList out;
    for (const QList<int>& line : actionGridLines(rowCount, columns)) {
        QVariantList cells;
        for (int i : line)
            cells.append(i);
        // The explicit QVariant keeps the line as one nested element. Appending the list itself
        // would join its cells to `out` and lose the line breaks.
        out.append(QVariant(cells));
    }
    return out;
}

} // namespace sq
