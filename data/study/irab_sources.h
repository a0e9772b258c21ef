#pragma once

// The fixed wording the i'rab cards show for their books: the labels of the two books of
// difficult i'rab that are known by a short name, and the classic i'rab's title and authors.
// Content values that come with the data, kept in one table; over the sample data a card
// shows the sample's own source line instead (studySourceLine).

#include <QtCore/QString>

namespace sq {

struct IrabBookSources
{
    // A sarf entry's book whose name starts with `prefix` is labelled prefix · author.
    QString mujtabaPrefix;
    QString mujtabaAuthor;
    // ... and this one prefix · short author (ت <year> هـ).
    QString tibyanPrefix;
    QString tibyanAuthor;
    int tibyanDeathYear = 0;
    // The classic i'rab's book and its three authors.
    QString classicTitle;
    QString classicAuthors;

    // Title, "، " and the authors.
    QString classicSource() const { return classicTitle + QStringLiteral("، ") + classicAuthors; }
};

const IrabBookSources& irabBookSources();

} // namespace sq
