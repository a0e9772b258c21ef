#pragma once

// The surahs the tafsir under the ayahs holds, read in the background for the book shown:
// one read per surah at a time, the neighbour read ahead near a surah's first and last three
// ayahs, a failed surah read again when it is next needed, and only the surahs on screen and
// those within three of the place kept. A book switch moves the generation on, and a late
// answer of an earlier generation (an earlier book) is dropped; nothing lands once the loads
// are gone. A book read whole is read once per book, not once per surah. UI thread.

#include "data/quran/quran_models.h"
#include "data/tafsir/library_book.h"
#include "data/tafsir/tafsir_content.h"
#include "features/library/tafsir_under_surah.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include <functional>
#include <optional>

namespace sq {

class TafsirUnderLoads : public QObject
{
    Q_OBJECT

public:
    static constexpr int kKeptSurahsAround = 3;
    static constexpr int kReadAheadAyahs = 3;

    struct Ports
    {
        std::function<QFuture<QList<VerseModel>>(int surah)> verses;
        std::function<bool(const LibraryBook&)> isLazy;
        std::function<QFuture<TafsirSurah>(const LibraryBook&, int surah)> surah;
        std::function<QFuture<TafsirContent>(const LibraryBook&)> content;
        // Over the registered Quran text and library (each looked up when used).
        static Ports registered();
    };

    explicit TafsirUnderLoads(Ports ports, QObject* parent = nullptr);
    ~TafsirUnderLoads() override;

    // One surah of a book, whichever is current. No verse rows fail the read; a book that
    // cannot be read gives the surah without passages.
    QFuture<TafsirUnderSurah> read(const LibraryBook& book, int surah);

    // The book shown (none: nothing is read) over a mushaf of that many surahs; a new
    // generation, as after a switch.
    void begin(const std::optional<LibraryBook>& book, int surahCount);
    void store(int surah, const TafsirUnderSurah& data);
    // Starts the read of a surah unless there is no book, it is outside the mushaf, loaded or
    // already being read.
    void load(int surah);
    // An item of the surah was built: the surah, and its neighbour near either end.
    void itemBuilt(int surah, int ayah, int ayahCount);
    // Another book: the generation moves on, what was loaded or being read is forgotten, and
    // `first` (the new book's read of the place's surah, if it succeeded) is kept.
    void switchTo(const LibraryBook& book, const std::optional<TafsirUnderSurah>& first, int surah);

    // Where the place is and which surahs are on screen: what eviction keeps.
    void setPlaceSurah(int surah) { m_placeSurah = surah; }
    void setTrackedSurahs(std::function<QSet<int>()> tracked) { m_tracked = std::move(tracked); }

    const TafsirUnderSurah* loaded(int surah) const;
    QList<int> loadedSurahs() const { return m_loaded.keys(); }
    bool isReading(int surah) const { return m_inFlight.contains(surah); }
    int generation() const { return m_generation; }
    const std::optional<LibraryBook>& book() const { return m_book; }

signals:
    void surahLoaded(int surah);
    void surahsEvicted(const QList<int>& surahs);

private:
    QFuture<QList<TafsirAyah>> entries(const LibraryBook& book, int surah);
    QFuture<TafsirContent> wholeBook(const LibraryBook& book);
    void evictAround(int kept);

    Ports m_ports;
    std::optional<LibraryBook> m_book;
    int m_surahCount = 0;
    int m_generation = 0;
    int m_placeSurah = 0;
    QMap<int, TafsirUnderSurah> m_loaded;
    QSet<int> m_inFlight;
    struct WholeBookRead
    {
        QFuture<TafsirContent> read;
        int serial = 0;
    };
    QHash<QString, WholeBookRead> m_wholeBooks;
    int m_wholeBookSerial = 0;
    std::function<QSet<int>()> m_tracked;
};

} // namespace sq
