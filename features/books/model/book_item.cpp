/*
 * Turns book items into storage keys and article content into plain text. Both the items and the
 * runs are variants, visited with one lambda per alternative.
 */
#include "features/books/model/book_item.h"

#include <QtCore/QStringList>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Joins the lambdas into one visitor. With no catch-all among them, a new alternative stops the
// build until it is handled.
template <class... F>
struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

QString bookItemKey(const BookItem& item)
{
    return std::visit(Overloaded{
                          [](const BookChapterItem& c) { return u"c:"_s + QString::number(c.section->id); },
                          [](const BookSectionTitleItem& t) { return u"a:"_s + QString::number(t.topic->id); },
                          [](const BookBlockItem& b) {
                              // The second colon keeps keys apart: article 1, block 23 gives
                              // "b:1:23" and article 12, block 3 gives "b:12:3".
                              return u"b:"_s + QString::number(b.article->id) + u':' + QString::number(b.blockIndex);
                          },
                          [](const BookPageItem& p) { return u"p:"_s + QString::number(p.page); },
                      },
                      item);
}

QString bookRunsText(const MawsuahRuns& runs)
{
    QString text;
    for (const MawsuahRun& run : runs) {
        std::visit(Overloaded{
                       [&text](const MawsuahText& t) { text += t.text; },
                       [&text](const MawsuahQuran& q) { text += q.text; },
                       [&text](const MawsuahCitation& c) { text += c.label; },
                       [](const MawsuahFootnote&) {},
                   },
                   run);
    }
    return text;
}

QString bookBlockText(const MawsuahBlock& block)
{
    QStringList lines;
    // Empty runs add no line, whereas an empty list item below still adds a blank one.
    if (!block.runs.isEmpty())
        lines.append(bookRunsText(block.runs));
    for (const MawsuahRuns& item : block.items)
        lines.append(bookRunsText(item));
    // Empty cells keep their separator: "a", "" and "c" join with two spaces.
    for (const QList<MawsuahRuns>& row : block.rows) {
        QStringList cells;
        for (const MawsuahRuns& cell : row)
            cells.append(bookRunsText(cell));
        lines.append(cells.join(u' '));
    }
    return lines.join(u'\n');
}

} // namespace sq
