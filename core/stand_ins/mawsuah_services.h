#pragma once

// Stand-in for the thematic encyclopedia's repository and its list of collections, under the
// names and types the real ones will have: the search asks for the collection's index, which
// is not available yet; the gharib card looks up the book of a glossary level by its folder.

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace sq {

// What the search reads of the encyclopedia's index: sections in order, each with its topics.
struct MawsuahIndexTopic
{
    int id = 0;
    QString title;       // "title_ar", empty when absent
    QStringList headings;
};

struct MawsuahIndexSection
{
    QString title;
    QList<MawsuahIndexTopic> topics;
};

struct MawsuahIndex
{
    QList<MawsuahIndexSection> sections;
};

// The collections read in the encyclopedia's format, by their asset folders: the thematic
// tafsir, then the four graded parts of the gharib glossary's book ("…/nuzha_l1" to "_l4").
struct MawsuahCollection
{
    QString folder;

    static const QList<MawsuahCollection>& all();
};

class MawsuahRepository
{
public:
    static MawsuahRepository& instance();

    // The collection's index; null: not available.
    QFuture<std::shared_ptr<const MawsuahIndex>> index();

private:
    MawsuahRepository() = default;
};

} // namespace sq
