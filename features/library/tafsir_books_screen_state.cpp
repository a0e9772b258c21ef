/*
 * Reads the library index once the QML object is complete and keeps its tafsir books for the
 * screen. componentComplete() settles the loader, and the finished read fills the list and moves
 * the status from loading to ready or failed. The query leaves the kept list alone: books()
 * filters it anew on each read, so setQuery() only has to announce that the result changed.
 */
#include "features/library/tafsir_books_screen_state.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/library/library_book_values.h"
#include "data/library/library_repository.h"
#include "features/library/tafsir_books.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

LibraryIndexLoader registeredLibraryIndexLoader()
{
    return []() -> QFuture<LibraryIndex> {
        // Looked up when the loader is called, not when it is made. A missing library is reported
        // through the future, so it reaches the same handler as a failed read.
        LibraryRepository* library = ServiceRegistry::global().tryFind<LibraryRepository>();
        if (!library)
            return QtFuture::makeExceptionalFuture<LibraryIndex>(std::make_exception_ptr(std::runtime_error("no library")));
        return library->getIndex();
    };
}

TafsirBooksScreenState::TafsirBooksScreenState(QObject* parent)
    : QObject(parent)
{
}

void TafsirBooksScreenState::componentComplete()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_loader)
        m_loader = registeredLibraryIndexLoader();
    whenFinished(this, m_loader(), [](TafsirBooksScreenState& self, QFuture<LibraryIndex> done) {
        try {
            // result() rethrows the error a read ended with, so it has to stay inside the try.
            self.m_books = tafsirScreenBooks(done.result().books);
            // The list is announced before the status, so a view reacting to "ready" already finds
            // the books.
            emit self.booksChanged();
            self.setStatus(u"ready"_s);
        } catch (const std::exception& e) {
            debugLog(u"library: ", u"tafsir books: "_s + QString::fromUtf8(e.what()));
            self.setStatus(u"failed"_s);
        } catch (...) {
            self.setStatus(u"failed"_s);
        }
    });
}

void TafsirBooksScreenState::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    emit booksChanged();
}

QVariantList TafsirBooksScreenState::books() const
{
    QVariantList out;
    for (const LibraryBook& book : m_books) {
        if (!matchesTafsirBook(book, m_query))
            continue;
        // The map is built afresh for each book, so the added keys never reach the kept books.
        QVariantMap value = libraryBookValue(book);
        value.insert(u"identity"_s, tafsirBookIdentity(book));
        const auto [first, second] = tafsirCoverColours(book.id);
        value.insert(u"cover_first"_s, first);
        value.insert(u"cover_second"_s, second);
        out.append(value);
    }
    return out;
}

double TafsirBooksScreenState::tileHeight(double textScale)
{
    return tafsirBookTileHeight(textScale);
}

void TafsirBooksScreenState::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

} // namespace sq
