/*
 * Builds an article from its parsed file in one pass, so that a format error anywhere in the parts
 * it reads discards the whole article. MawsuahArticle::fromJson walks the blocks, lets
 * MawsuahBlock::fromJson decode each one, and notes where the level-1 headings land. A block of
 * unknown kind is dropped, while a known block with a member of the wrong type throws. Text
 * content is handed to mawsuahRunsFrom.
 */
#include "features/mawsuah/data/mawsuah_article.h"

#include "features/mawsuah/data/internal/mawsuah_json_rules.h"
#include "features/mawsuah/data/mawsuah_format_error.h"

namespace sq {

namespace rules = mawsuah_rules;

std::optional<MawsuahBlockKind> mawsuahBlockKindFromTag(QStringView tag)
{
    using K = MawsuahBlockKind;
    // Tags are exactly one code unit, so an empty tag or one such as "hp" is unknown and at(0)
    // below is never reached out of range.
    if (tag.size() != 1)
        return std::nullopt;
    switch (tag.at(0).unicode()) {
    case u'h': return K::heading;
    case u'p': return K::paragraph;
    case u'q': return K::quote;
    case u'v': return K::poetry;
    case u'x': return K::crossReference;
    case u'l': return K::list;
    case u't': return K::table;
    default: return std::nullopt;
    }
}

std::optional<MawsuahBlock> MawsuahBlock::fromJson(const JsonObject& object)
{
    const std::optional<QString> tag = rules::optionalText(object, u"k");
    // The kind is settled before the other members are read, so a block of unknown kind is skipped
    // without checking them. A tag that is not text has already thrown above.
    const std::optional<MawsuahBlockKind> kind = tag ? mawsuahBlockKindFromTag(*tag) : std::nullopt;
    if (!kind)
        return std::nullopt;
    MawsuahBlock block;
    block.kind = *kind;
    block.level = rules::optionalNumber(object, u"l").value_or(0);
    block.runs = mawsuahRunsFrom(object.value(u"r"));
    if (const JsonArray* rows = rules::optionalArray(object, u"rows")) {
        block.rows.reserve(rows->size());
        for (const JsonValue& row : *rows) {
            // A null row is refused like any other value that is no array; an empty array gives a
            // row without cells.
            const JsonArray* cells = row.toArray();
            if (!cells)
                throw MawsuahFormatError(QStringLiteral("\"rows\": expected arrays, got ") + JsonValue::typeName(row.type()));
            QList<MawsuahRuns> shown;
            shown.reserve(cells->size());
            for (const JsonValue& cell : *cells)
                shown.append(mawsuahRunsFrom(cell));
            block.rows.append(std::move(shown));
        }
    }
    if (const JsonArray* items = rules::optionalArray(object, u"items")) {
        block.items.reserve(items->size());
        for (const JsonValue& item : *items)
            block.items.append(mawsuahRunsFrom(item));
    }
    block.ordered = rules::flag(object, u"ord");
    // Kept optional so that an empty label stays distinct from no label.
    block.toc = rules::optionalText(object, u"toc");
    block.page = rules::optionalNumber(object, u"pg");
    return block;
}

const MawsuahNote* MawsuahArticle::note(int n) const
{
    // Numbers need not be unique or in order, hence the scan. The pointer leads into `notes` and
    // lives no longer than the article.
    for (const MawsuahNote& candidate : notes) {
        if (candidate.number == n)
            return &candidate;
    }
    return nullptr;
}

std::shared_ptr<const MawsuahArticle> MawsuahArticle::fromJson(const JsonValue& value)
{
    const JsonObject& object = rules::topLevel(value);
    auto article = std::make_shared<MawsuahArticle>();
    article->id = rules::requiredNumber(object, u"id");
    // The value is not kept; the call makes a file without a numeric "sec" fail.
    rules::requiredNumber(object, u"sec");
    article->title = rules::text(object, u"title");
    if (const JsonArray* blocks = rules::optionalArray(object, u"blocks")) {
        article->blocks.reserve(blocks->size());
        for (const JsonValue& element : *blocks) {
            std::optional<MawsuahBlock> block = MawsuahBlock::fromJson(rules::element(element, u"blocks"));
            if (!block)
                continue;
            // The size before the append is the index this block is about to get. Skipped blocks
            // do not count: a level-1 heading, an unknown block, a paragraph and another level-1
            // heading give offsets 0 and 2.
            if (block->kind == MawsuahBlockKind::heading && block->level == 1)
                article->m_headingOffsets.append(int(article->blocks.size()));
            article->blocks.append(std::move(*block));
        }
    }
    if (const JsonArray* notes = rules::optionalArray(object, u"notes")) {
        article->notes.reserve(notes->size());
        for (const JsonValue& element : *notes) {
            const JsonObject& note = rules::element(element, u"notes");
            article->notes.append({rules::requiredNumber(note, u"n"), mawsuahRunsFrom(note.value(u"r"))});
        }
    }
    return article;
}

} // namespace sq
