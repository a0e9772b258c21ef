#pragma once

// The whole-book search of an endowment book: a corpus of every chapter and topic title, every
// block's text and every footnote (once, under the block that first refers to it), each with
// its folded form; a query's hits in book order (one per entry, at most 300), each quoted in a
// snippet around its first match with its page and the topic or section it lies in. Made on
// the book's first search and kept with it. UI thread.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace sq {

class AwqafBook;
class BookSearchText;

struct BookSearchHit
{
    int itemIndex = 0;
    QString snippet;
    int matchStart = 0; // in the snippet, UTF-16 code units
    int matchEnd = 0;   // exclusive
    std::optional<int> page;
    QString label;                 // the topic's title, else the section's, else ""
    std::optional<int> noteNumber; // the footnote the match lies in

    friend bool operator==(const BookSearchHit&, const BookSearchHit&) = default;
};

struct BookSnippet
{
    QString text;
    int matchStart = 0;
};

// The text around a match at [start, end): from 46 units before it (after the first space
// there, with "… " in front) to 90 units after it (at the last space there, with " …"),
// line breaks as spaces. A cut never parts the two halves of a surrogate pair.
BookSnippet bookSnippet(QStringView text, int start, int end);

class BookSearchCorpus
{
public:
    static constexpr int kMaxHits = 300;

    struct Entry
    {
        int itemIndex = 0;
        QString text;
        std::optional<int> noteNumber;
    };

    explicit BookSearchCorpus(const AwqafBook& book);
    ~BookSearchCorpus();

    const QList<Entry>& entries() const { return m_entries; }
    // Nothing for a folded query under two code units.
    QList<BookSearchHit> search(const AwqafBook& book, QStringView query) const;

private:
    QList<Entry> m_entries;
    QList<BookSearchText> m_folded; // one per entry
};

// The page typed in the contents sheet: trimmed, Arabic-Indic digits read as Western; none
// when it is empty, not a number, or too large for an int.
std::optional<int> bookPageField(const QString& text);

} // namespace sq
