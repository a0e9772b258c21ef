#pragma once

#include "tools/sample_assets/glyph_shaper.h"
#include "tools/sample_assets/path_data.h"
#include "tools/sample_assets/qalun_text.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRectF>

namespace sq::sample_assets {

// The ink layers of the page art, each drawn with its own fill.
enum class Layer
{
    Background,
    Gold,
    Green,
    Ornament,
    Text,
    Mark,
    Sajda,
};

enum class ItemKind
{
    Word,       // a word of an ayah
    Basmala,    // a word of the basmala line above a surah
    HizbSign,   // "۞" before an ayah that opens a thumun
    SajdaSign,  // "۩" after the last word of a sajda ayah
    AyahNumber, // the digits inside an ayah-end roundel
    AyahFrame,  // the roundel itself
    SurahName,  // the name in a surah header band
    Ornament,   // band frames, medallions and the opening pages' frame
};

enum class LineKind
{
    Text,
    Header,
    Basmala,
};

struct GlyphPlacement
{
    quint32 glyph = 0;
    IntPoint origin; // page units, on the baseline
};

// One thing printed on a page: a run of glyphs at one scale, or ready path data.
struct PrintedItem
{
    ItemKind kind = ItemKind::Word;
    Layer layer = Layer::Text;
    int line = -1; // index into the page's lines
    int surah = 0;
    int ayah = 0;
    int word = 0; // 1-based position in the Qalun ayah (basmala: in the basmala)
    int hafsAyah = 0;
    int hafsWord = 0;
    int scale = 0; // index into MushafLayout::scales for glyph items
    QList<GlyphPlacement> glyphs;
    Outline shape; // ornaments: the outline in page units
    InkBox ink;    // page units

    bool belongsToAyah() const
    {
        return kind == ItemKind::Word || kind == ItemKind::HizbSign || kind == ItemKind::SajdaSign ||
               kind == ItemKind::AyahNumber || kind == ItemKind::AyahFrame;
    }
};

struct LineBox
{
    LineKind kind = LineKind::Text;
    int slot = 0; // 0-based line slot of the page
    int surah = 0;
    double centre = 0;
    double baseline = 0;
    double left = 0;
    double right = 0;
};

struct PageLayout
{
    int number = 0;
    int width = 0;
    int height = 0;
    QList<LineBox> lines;     // top to bottom
    QList<PrintedItem> items; // line by line, right to left within a line; ornaments first
};

struct MushafLayout
{
    double em = 0;    // base text size in page units (surah names, basmalas, the opening pages)
    double pitch = 0; // distance between line centres, page units
    double smallestTextEm = 0; // the range of the surahs' text sizes
    double largestTextEm = 0;
    QList<double> scales; // design units to page units, by scale index
    QList<QHash<quint32, Outline>> outlines; // by scale index, then glyph
    QList<PageLayout> pages; // page n at index n - 1

    const Outline& outline(int scale, quint32 glyph) const { return outlines[scale].find(glyph).value(); }
};

constexpr int kPageCount = 602;
constexpr int kLinesPerPage = 15;
constexpr int kPageWidth = 3904;
constexpr int kPageHeight = 5504;
constexpr int kOpeningPageWidth = 4800;
constexpr int kOpeningPageHeight = 7020;
// The pitch the ink builder expects.
constexpr double kLinePitch = 353;

// The text block of a page of 15 lines (pages 3..602): from the first line slot's top to the
// last one's bottom, between the lines' side margins; page units.
QRectF textBlockBox(const PageLayout& page);

// Typesets the whole text on 602 pages: Al-Fatiha on page 1 and the opening of Al-Baqarah on
// page 2 in the decorated opening layout, the rest on pages of 15 justified lines with each
// surah starting on the page where the edition starts it (its text size and line breaks
// chosen within tight bounds so that the pages between are full). Throws std::runtime_error
// when no size fits or when a surah does not start on its edition page.
MushafLayout typesetMushaf(const QalunText& text, GlyphShaper& shaper);

} // namespace sq::sample_assets
