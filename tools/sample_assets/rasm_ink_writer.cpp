/*
 * Cuts the outlines of cited words out of the typeset pages and writes them as one JSON table. It
 * first maps each word's position to its page and item, then looks up each citation there and
 * joins the outlines of its glyphs into a single path with appendOutline. The map holds pointers
 * into the layout's lists, so those must not change while the table is built.
 */
#include "tools/sample_assets/rasm_ink_writer.h"

#include "tools/sample_assets/output_folder.h"
#include "tools/sample_assets/path_data.h"

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

struct ItemAt
{
    const PageLayout* page = nullptr;
    const PrintedItem* item = nullptr;
};

QString wordKey(int surah, int ayah, int word)
{
    return u"%1:%2:%3"_s.arg(surah).arg(ayah).arg(word);
}

} // namespace

void writeRasmInkSample(const AssetBuild& build, const OutputFolder& out, const QList<RasmCitedWord>& words)
{
    QHash<QString, ItemAt> items;
    for (const PageLayout& page : build.layout.pages) {
        for (const PrintedItem& item : page.items) {
            // The line is checked because it is later used as an index into the page's lines. If a
            // position occurs twice, the later item replaces the earlier one.
            if (item.kind == ItemKind::Word && !item.glyphs.isEmpty() && item.line >= 0)
                items.insert(wordKey(item.surah, item.ayah, item.word), ItemAt{&page, &item});
        }
    }

    QJsonObject table;
    for (const RasmCitedWord& cited : words) {
        const ItemAt at = items.value(wordKey(cited.surah, cited.ayah, cited.word));
        if (!at.item || cited.word == 0)
            continue; // printed nowhere: the app types it
        const PrintedItem& item = *at.item;
        // Path units are the page's: the outline moved so its ink starts at x 0 and its
        // baseline lies at y 0.
        const int left = int(std::floor(item.ink.left));
        // Rounding to whole units keeps the glyph origins integers, as appendOutline needs. With
        // ink starting at 103.6, left is 103 and the ink begins at 0.6.
        const int baseline = int(std::lround(at.page->lines[item.line].baseline));
        QByteArray data;
        InkBox bounds;
        for (const GlyphPlacement& glyph : item.glyphs) {
            const IntPoint origin{glyph.origin.x - left, glyph.origin.y - baseline};
            appendOutline(data, build.layout.outline(item.scale, glyph.glyph), origin, &bounds, nullptr);
        }
        // Glyphs without contours leave the box empty, and its infinite edges would give no usable
        // sizes.
        if (bounds.isEmpty())
            continue;
        const double size = build.layout.scales[item.scale] * build.shaper->unitsPerEm();
        // The key joins rule and text, so a repeated pair keeps only its last cut. The width is
        // the right edge measured from x 0, and the edges round outwards: a top of -41.3 becomes
        // -42 and a bottom of 8.2 becomes 9.
        table.insert(cited.ruleId + u'|' + cited.text,
                     QJsonObject{{u"d"_s, QString::fromLatin1(data)},
                                 {u"w"_s, std::ceil(bounds.right)},
                                 {u"top"_s, std::floor(bounds.top)},
                                 {u"bottom"_s, std::ceil(bounds.bottom)},
                                 {u"size"_s, std::round(size)}});
    }
    out.write(u"assets/data/rasm/reviv_rasm_ink.json"_s,
              QJsonDocument(QJsonObject{{u"words"_s, table}}).toJson(QJsonDocument::Compact));
}

} // namespace sq::sample_assets
