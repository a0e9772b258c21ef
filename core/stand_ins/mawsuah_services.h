#pragma once

// Stand-in for the thematic encyclopedia's repository, under the name and type the real one
// will have: the search asks it for the collection's index, which is not available yet.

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
