/*
 * Supplies a gallery with the blocks and notes of article 1, followed by made-up blocks for
 * further cases. The constructor calls load(), which asks the repository and fills both lists in a
 * continuation, so they are empty until it has run. The palette and the highlight come from
 * environment variables that are read only in test mode.
 */
#include "features/mawsuah/blocks/mawsuah_blocks_gallery.h"

#include "core/numerals/numerals.h"
#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"
#include "features/mawsuah/blocks/mawsuah_block_values.h"
#include "features/mawsuah/data/book_search_text.h"
#include "features/mawsuah/data/mawsuah_repository.h"

using namespace Qt::Literals::StringLiterals;

namespace sq {

namespace {

// Outside test mode the result is empty whatever the environment holds, so prepare() does not ask
// for the dark palette there.
QString blocksGalleryEnvironment(const char* name)
{
    return isTestMode() ? qEnvironmentVariable(name) : QString();
}

MawsuahBlock blockOf(MawsuahBlockKind kind, MawsuahRuns runs, int level = 0)
{
    MawsuahBlock block;
    block.kind = kind;
    block.level = level;
    block.runs = std::move(runs);
    return block;
}

// The kinds the sample article lacks, made of its own runs and of labels that say they are
// samples.
QList<MawsuahBlock> missingKinds(const MawsuahArticle& article)
{
    QList<MawsuahBlock> out;
    MawsuahRuns firstQuote;
    QList<MawsuahRuns> quotes;
    // Collects two things in one pass: all runs of the first block that contains a MawsuahQuran,
    // and every MawsuahQuran run as a list of its own.
    for (const MawsuahBlock& block : article.blocks) {
        for (const MawsuahRun& run : block.runs) {
            if (std::holds_alternative<MawsuahQuran>(run)) {
                if (firstQuote.isEmpty())
                    firstQuote = block.runs;
                quotes.append({run});
            }
        }
    }
    out.append(blockOf(MawsuahBlockKind::heading, {MawsuahText{u"عيّنة: عنوان من المستوى الثالث"_s}}, 3));
    if (!firstQuote.isEmpty())
        out.append(blockOf(MawsuahBlockKind::quote, firstQuote));
    out.append(blockOf(MawsuahBlockKind::heading, {MawsuahFootnote{1}}, 2));
    MawsuahBlock list = blockOf(MawsuahBlockKind::list, {});
    list.ordered = true;
    list.items = {{MawsuahText{u"عيّنة: البند الأول"_s}}, {MawsuahText{u"عيّنة: البند الثاني"_s}},
                  {MawsuahText{u"عيّنة: البند الثالث"_s}}};
    out.append(list);
    // The quoted ayahs' words, one a column, under their numbers: wider than a screen, so the
    // table scrolls.
    MawsuahBlock wide = blockOf(MawsuahBlockKind::table, {});
    QList<MawsuahRuns> numbers;
    QList<MawsuahRuns> words;
    for (const MawsuahRuns& quote : std::as_const(quotes)) {
        // Each entry of quotes was built from a single MawsuahQuran run, so front() exists and
        // std::get cannot throw.
        const QString text = std::get<MawsuahQuran>(quote.front()).text;
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
            // Leaves only the inner loop; later quotes stop at their first word, so the limit of
            // 20 columns holds across all of them.
            if (words.size() == 20)
                break;
            // Comes before the word is appended, so the size is still the count of earlier
            // columns: the first word gets 1. Appending to both lists in step keeps the rows
            // equally long.
            numbers.append({MawsuahText{formatNumerals(QString::number(words.size() + 1))}});
            words.append({MawsuahQuran{word}});
        }
    }
    wide.rows = {numbers, words};
    out.append(wide);
    return out;
}

} // namespace

MawsuahBlocksGallery::MawsuahBlocksGallery(QObject* parent) : QObject(parent)
{
    load();
}

void MawsuahBlocksGallery::prepare()
{
    publishGalleryPalette(blocksGalleryEnvironment("SQ_GALLERY_DARK") == QLatin1String("1"));
}

QString MawsuahBlocksGallery::highlight() const
{
    return foldBookQuery(blocksGalleryEnvironment("SQ_GALLERY_HIGHLIGHT"));
}

void MawsuahBlocksGallery::load()
{
    // The first signal announces the loading state while the old lists are still in place; the
    // second follows once the lists and m_loaded are both set.
    m_loaded = false;
    emit blocksChanged();
    // With this as context, the continuation runs in the object's thread and is dropped if the
    // object is destroyed first.
    MawsuahRepository::instance().article(1).then(this, [this](std::shared_ptr<const MawsuahArticle> article) {
        m_blocks.clear();
        m_notes.clear();
        if (article) {
            for (const MawsuahBlock& block : article->blocks)
                m_blocks.append(QVariant::fromValue(block));
            for (const MawsuahBlock& block : missingKinds(*article))
                m_blocks.append(QVariant::fromValue(block));
            for (const MawsuahNote& note : article->notes)
                m_notes.append(mawsuahRunsValue(note.runs));
        }
        // Set for a null article too, so loading ends with empty lists.
        m_loaded = true;
        emit blocksChanged();
    });
}

} // namespace sq
