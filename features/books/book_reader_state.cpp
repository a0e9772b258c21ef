/*
 * Holds what the book reader shows: the manifest, the current page and the ways between pages and
 * folios. A page is a position in the book counted from 1, a folio the number printed on it, and
 * the two may differ. start() must run first: it reads the manifest, settles the page, announces
 * both and then waits for the line boxes; until then the getters answer with defaults. Page
 * changes go through setCurrentPage(), which also stores them.
 */
#include "features/books/book_reader_state.h"

#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/book_pack/book_pack.h"
#include "features/books/book_line_boxes.h"
#include "features/books/book_page_label.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace sq {

BookReaderState::BookReaderState(QObject* parent)
    : QObject(parent)
{
}

// Defined here, where BookManifest is a complete type, because the unique_ptr has to delete it.
BookReaderState::~BookReaderState() = default;

void BookReaderState::setPortsForTesting(BookPack* pack, PreferenceStore* prefs)
{
    // Neither object is owned, so both must outlive this state or be replaced; null goes back to
    // the shared one.
    m_pack = pack;
    m_prefs = prefs;
}

BookPack& BookReaderState::pack() const
{
    return m_pack ? *m_pack : BookPack::reviv();
}

PreferenceStore& BookReaderState::prefs() const
{
    return m_prefs ? *m_prefs : Preferences::instance();
}

void BookReaderState::setRequestedPage(int page)
{
    if (page == m_requested)
        return;
    m_requested = page;
    emit requestedPageChanged();
}

bool BookReaderState::available() const
{
    return m_manifest != nullptr;
}

int BookReaderState::pageCount() const
{
    return m_manifest ? int(m_manifest->pages.size()) : 0;
}

double BookReaderState::pageWidth() const
{
    return m_manifest ? m_manifest->pageWidth : BookManifest::kDefaultPageWidth;
}

double BookReaderState::pageHeight() const
{
    return m_manifest ? m_manifest->pageHeight : BookManifest::kDefaultPageHeight;
}

QString BookReaderState::title() const
{
    return m_manifest ? m_manifest->title : QString();
}

QString BookReaderState::author() const
{
    // A generated sample has no author to name.
    return m_manifest && !m_manifest->sample ? m_manifest->author : QString();
}

int BookReaderState::firstFolio() const
{
    return m_manifest ? m_manifest->firstFolio().value_or(1) : 1;
}

int BookReaderState::lastFolio() const
{
    return m_manifest ? m_manifest->lastFolio().value_or(1) : 1;
}

void BookReaderState::start()
{
    const std::optional<BookManifest> manifest = pack().manifest();
    m_manifest = manifest ? std::make_unique<BookManifest>(*manifest) : nullptr;
    const QString key = kLastPageKey + pack().id();
    int page = m_requested;
    if (page < 1)
        page = int(prefs().getInt(key).value_or(1));
    // The upper bound is at least 1, since std::clamp needs an ordered range and pageCount() is 0
    // without a manifest. In a book of 300 pages a request for 900 starts at 300.
    m_start = std::clamp(page, 1, std::max(1, pageCount()));
    m_current = m_start;
    // Only a requested page is written, already clamped; a page read from the store is left as it
    // was.
    if (m_requested >= 1)
        prefs().setInt(key, m_start);
    // Cleared before loaded(), which is the notify signal of loading, so bindings read the new
    // value.
    m_loading = false;
    emit loaded();
    emit currentPageChanged();
    QPointer<BookReaderState> self(this);
    BookLineBoxes::load().then(QCoreApplication::instance(), [self] {
        if (self && !self->m_boxesReady) {
            self->m_boxesReady = true;
            emit self->boxesReadyChanged();
        }
    });
}

QRectF BookReaderState::lineBox(int page, int line) const
{
    return BookLineBoxes::of(page, line).value_or(QRectF());
}

void BookReaderState::setCurrentPage(int page)
{
    // Clamped before the comparison: on page 300 of 300, a move to 301 is no change and writes
    // nothing.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    if (page == m_current)
        return;
    m_current = page;
    prefs().setInt(kLastPageKey + pack().id(), page);
    emit currentPageChanged();
}

QString BookReaderState::labelOf(int page) const
{
    return bookPageLabel(m_manifest.get(), page);
}

int BookReaderState::pageForFolio(int folio) const
{
    if (!m_manifest)
        return 1;
    // When no page prints folio 5, the fallback is page 6, still held within the book.
    return std::clamp(m_manifest->pageOfFolio(folio).value_or(folio + 1), 1, std::max(1, pageCount()));
}

int BookReaderState::jumpTarget(const QString& typed) const
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Converted first, as the pattern takes only 0 to 9. It also turns away empty text, signs and
    // inner spaces, and toInt() then refuses a number too large for an int.
    const QString western = toWesternNumerals(typed.trimmed());
    if (!digits.match(western).hasMatch())
        return 0;
    bool ok = false;
    const int n = western.toInt(&ok);
    if (!ok || n < firstFolio() || n > lastFolio())
        return 0;
    return pageForFolio(n);
}

QVariantList BookReaderState::contents() const
{
    QVariantList rows;
    // The text is parsed anew on each call and nothing is kept, a cost that currentSection() pays
    // as well.
    for (const book_pack::BookContentsEntry& e : book_pack::bookContentsFromText(pack().text())) {
        rows.append(QVariantMap{{QStringLiteral("title"), e.title},
                                {QStringLiteral("folio"), e.folio},
                                {QStringLiteral("page"), e.page},
                                {QStringLiteral("line"), e.line},
                                {QStringLiteral("indented"), e.indented},
                                {QStringLiteral("target"), pageForFolio(e.folio)},
                                {QStringLiteral("label"), e.title + QStringLiteral("، ص ") + QString::number(e.folio)}});
    }
    return rows;
}

int BookReaderState::currentSection() const
{
    // A page without a folio counts as 0, so it lies before any section that starts at folio 1 or
    // later.
    const int folio = m_manifest ? m_manifest->folioOf(m_current).value_or(0) : 0;
    const QVariantList rows = contents();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int at = rows[i].toMap().value(QStringLiteral("folio")).toInt();
        // A section runs up to the next row's folio, and the last one has a bound far above. With
        // rows at 3, 10, 10 and 15, folio 12 gives index 2: of rows that share a folio, the last
        // wins.
        const int next = i + 1 < rows.size() ? rows[i + 1].toMap().value(QStringLiteral("folio")).toInt() : 1048576;
        if (at <= folio && next > folio)
            return int(i);
    }
    return -1;
}

} // namespace sq
