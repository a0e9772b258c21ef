#pragma once

// The folded form of a book's text that its search compares against, with the source position
// of every folded character so a match can be marked and quoted as written. Marks, tatweel and
// invisible controls drop out, the alif, yeh, waw and heh forms and the two Arabic digit sets
// fold to one, Latin capitals to small letters, and white space to single spaces. This folding
// is the books' own: it keeps the bare hamza and every bare alif, unlike the program's Arabic
// search normaliser.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <utility>

namespace sq {

class BookSearchText
{
public:
    explicit BookSearchText(QStringView source);

    // The folded text.
    const QString& text() const { return m_text; }
    // As long as text(): the index in the source of the UTF-16 code unit each folded
    // character came from.
    const QList<qint32>& positions() const { return m_positions; }

    // Every occurrence of the folded query, in order and without overlap, as source ranges
    // [start, end): the end is the source position of the next folded character, or
    // sourceLength when the match ends the text (its trailing marks inside the range).
    QList<std::pair<qint32, qint32>> ranges(QStringView foldedQuery, qint32 sourceLength) const;

private:
    QString m_text;
    QList<qint32> m_positions;
};

// The folded text with white space trimmed from both ends: for queries and for comparing titles.
QString foldBookQuery(QStringView text);

} // namespace sq
