/*
 * Gives the QML book switcher its list of books and stores its choice. A load runs asynchronously
 * and answers through the JavaScript callback, with a list or with null. The remembered id goes to
 * TafsirBookMemory, which the screen of the tafsir under the ayahs also reads when it starts.
 */
#include "features/library/tafsir_switcher_support.h"

#include "core/async/when_finished.h"
#include "data/library/library_book_values.h"
#include "data/tafsir/tafsir_book_memory.h"
#include "features/library/tafsir_book_labels.h"
#include "features/library/tafsir_books.h"

#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Empty until a test sets it; loadBooks takes an empty function as the sign to use the registered
// loader.
LibraryIndexLoader& testLoader()
{
    static LibraryIndexLoader loader;
    return loader;
}

} // namespace

void TafsirSwitcherSupport::setLoaderForTesting(LibraryIndexLoader loader)
{
    testLoader() = std::move(loader);
}

void TafsirSwitcherSupport::loadBooks(const QJSValue& callback)
{
    const LibraryIndexLoader loader = testLoader() ? testLoader() : registeredLibraryIndexLoader();
    whenFinished(this, loader(), [callback](TafsirSwitcherSupport& self, QFuture<LibraryIndex> done) mutable {
        // Without an engine the list cannot be turned into a script value, so the callback is then
        // not called at all.
        QJSEngine* engine = qjsEngine(&self);
        if (!engine || !callback.isCallable())
            return;
        // Reading the result of a failed load rethrows its exception here, which is how a failure
        // becomes the null answer.
        try {
            QVariantList books;
            for (const LibraryBook& book : tafsirSwitcherBooks(done.result().books)) {
                QVariantMap value = libraryBookValue(book);
                value.insert(u"author_line"_s, tafsirAuthorLine(book));
                books.append(value);
            }
            callback.call({engine->toScriptValue(books)});
        } catch (...) {
            callback.call({QJSValue(QJSValue::NullValue)});
        }
    });
}

void TafsirSwitcherSupport::remember(const QString& bookId)
{
    TafsirBookMemory::save(bookId);
}

QString TafsirSwitcherSupport::moreBooksId()
{
    return QString::fromLatin1(kMoreTafsirBooksId);
}

} // namespace sq
