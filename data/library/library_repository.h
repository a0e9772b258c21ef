#pragma once

// The door of the library room: LibraryRepository, registered lazily by the root binding, the
// one way every reader of tafsir asks which books exist (the index), what a book says about a
// surah or the whole Quran, and where the user stopped in each book. It forwards to its
// LibraryJsonDataSource.

#include "data/library/library_index.h"
#include "data/library/library_json_data_source.h"
#include "data/tafsir/library_book.h"
#include "data/tafsir/tafsir_content.h"

#include <QtCore/QFuture>

#include <memory>
#include <optional>

namespace sq {

class LibraryRepository
{
public:
    explicit LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source);
    ~LibraryRepository();

    QFuture<LibraryIndex> getIndex() { return m_source->getIndex(); }
    // One surah (1..114) of a book read surah by surah.
    QFuture<TafsirSurah> getTafsirSurah(const LibraryBook& book, int surah) { return m_source->getTafsirSurah(book, surah); }
    QFuture<TafsirContent> getTafsirContent(const LibraryBook& book) { return m_source->getTafsirContent(book); }
    // Whether the book is read surah by surah (then ask getTafsirSurah, else getTafsirContent).
    bool isLazyTafsir(const LibraryBook& book) const { return LibraryJsonDataSource::isLazyTafsir(book); }

    QFuture<std::optional<QString>> getLastReadBlockId(const QString& bookId) { return m_source->getLastReadBlockId(bookId); }
    QFuture<void> markBlockRead(const QString& blockId, const QString& bookId) { return m_source->markBlockRead(blockId, bookId); }
    QFuture<LibraryProgress> getProgress() { return m_source->getProgress(); }
    QFuture<LibraryProgressTimes> getProgressTimestamps() { return m_source->getProgressTimestamps(); }

    LibraryJsonDataSource& source() { return *m_source; }

private:
    std::unique_ptr<LibraryJsonDataSource> m_source;
};

} // namespace sq
