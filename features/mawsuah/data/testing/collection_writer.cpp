/*
 * Builds the JSON of a collection from plain description structs and puts it on disk. Callers nest
 * the small run, block and note builders into articles; the article, index and ayah index
 * serializers turn the descriptions into bytes, and collectionFiles pairs those bytes with file
 * names for writeCollection. The index stays plain JSON, while articles and the ayah index are
 * compressed. The ids of topics, articles and citations are not compared with one another, so
 * keeping them in step is up to the caller.
 */
#include "features/mawsuah/data/testing/collection_writer.h"

#include "core/compression/compression.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

#include <map>
#include <stdexcept>

namespace sq::mawsuah_testing {

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonArray arrayOf(const QList<qint64>& values)
{
    QJsonArray array;
    for (qint64 v : values)
        array.append(v);
    return array;
}

} // namespace

QJsonValue textRun(const QString& text)
{
    // Plain text is a bare string; the other three runs are arrays that open with a tag.
    return text;
}

QJsonValue quranRun(const QString& text)
{
    return QJsonArray{u"q"_s, text};
}

QJsonValue citationRun(int surah, int hafsAyah, const QString& label)
{
    // The 0 fills the fourth place, where the reader demands a number. Without it the label would
    // move to that place and the run would be refused.
    return QJsonArray{u"a"_s, surah, hafsAyah, 0, label};
}

QJsonValue footnoteRun(int number)
{
    return QJsonArray{u"f"_s, number};
}

QJsonObject headingBlock(int level, const QJsonArray& runs, const std::optional<QString>& toc, const std::optional<int>& page)
{
    QJsonObject block{{u"k"_s, u"h"_s}, {u"l"_s, level}, {u"r"_s, runs}};
    // An absent toc or page leaves its key out instead of writing null. A toc that is set but
    // empty is still written.
    if (toc)
        block.insert(u"toc"_s, *toc);
    if (page)
        block.insert(u"pg"_s, *page);
    return block;
}

QJsonObject textBlock(char kind, const QJsonArray& runs, const std::optional<int>& page)
{
    // The character becomes the tag as it is, with no check that it is a known kind.
    QJsonObject block{{u"k"_s, QString(QLatin1Char(kind))}, {u"r"_s, runs}};
    if (page)
        block.insert(u"pg"_s, *page);
    return block;
}

QJsonObject listBlock(const QList<QJsonArray>& items, bool ordered)
{
    QJsonArray shown;
    // Each item goes in as one nested array of runs, so two items of one text each give
    // [["a"],["b"]].
    for (const QJsonArray& item : items)
        shown.append(item);
    return {{u"k"_s, u"l"_s}, {u"items"_s, shown}, {u"ord"_s, ordered}};
}

QJsonObject tableBlock(const QList<QList<QJsonArray>>& rows)
{
    // Three levels deep: rows, cells, runs. One row of two cells gives [[["a"],["b"]]].
    QJsonArray shown;
    for (const QList<QJsonArray>& row : rows) {
        QJsonArray cells;
        for (const QJsonArray& cell : row)
            cells.append(cell);
        shown.append(cells);
    }
    return {{u"k"_s, u"t"_s}, {u"rows"_s, shown}};
}

QJsonObject noteOf(int number, const QJsonArray& runs)
{
    return {{u"n"_s, number}, {u"r"_s, runs}};
}

QByteArray indexJson(const CollectionDescription& collection)
{
    QJsonArray sections;
    for (const SectionDescription& section : collection.sections) {
        QJsonArray topics;
        for (const TopicDescription& topic : section.topics) {
            QJsonObject shown{{u"id"_s, topic.id}, {u"title_ar"_s, topic.title},
                              {u"headings"_s, QJsonArray::fromStringList(topic.headings)}};
            // The flag is written only when true; a titled topic has no such key.
            if (topic.untitled)
                shown.insert(u"untitled"_s, true);
            topics.append(shown);
        }
        QJsonObject shown{{u"id"_s, section.id}, {u"title_ar"_s, section.title}, {u"topics"_s, topics}};
        if (section.untitled)
            shown.insert(u"untitled"_s, true);
        sections.append(shown);
    }
    QJsonObject index{{u"title_ar"_s, collection.title},
                      {u"publisher_ar"_s, collection.publisher},
                      {u"license_ar"_s, collection.license},
                      {u"sections"_s, sections}};
    // Only the short title is left out when empty; the other texts are written even as empty
    // strings.
    if (!collection.shortTitle.isEmpty())
        index.insert(u"short_title_ar"_s, collection.shortTitle);
    return compact(index);
}

QByteArray articleJson(const ArticleDescription& article)
{
    return compact({{u"id"_s, article.id},
                    {u"sec"_s, article.section},
                    {u"title"_s, article.title},
                    {u"blocks"_s, article.blocks},
                    {u"notes"_s, article.notes}});
}

QByteArray brotliJson(const QByteArray& json, int quality)
{
    return brotliCompress(json, quality);
}

QByteArray ayahIndexJson(const QList<AyahCitation>& citations)
{
    // The map sorts the keys in ascending order, while each list keeps the hits of one ayah in the
    // order given.
    std::map<qint64, QList<std::pair<int, int>>> byKey;
    // Surah 2, ayah 255 becomes 2255. No surah has 1000 ayahs, so two ayahs cannot share a key.
    for (const AyahCitation& c : citations)
        byKey[qint64(c.surah) * 1000 + c.hafsAyah].append({c.topicId, c.headingIndex});
    QList<qint64> keys;
    // The leading 0 makes the offsets one longer than the keys: the hits of key i run from offset
    // i up to, not including, offset i + 1.
    QList<qint64> offsets{0};
    QList<qint64> pairs;
    for (const auto& [key, hits] : byKey) {
        keys.append(key);
        for (const auto& [topic, heading] : hits) {
            pairs.append(topic);
            pairs.append(heading);
        }
        // Offsets count hits, not numbers, hence the half. One hit for 1:1 and two for 2:5 give
        // keys 1001, 2005 and offsets 0, 1, 3.
        offsets.append(pairs.size() / 2);
    }
    return ayahIndexJson(keys, offsets, pairs);
}

QByteArray ayahIndexJson(const QList<qint64>& keys, const QList<qint64>& offsets, const QList<qint64>& pairs)
{
    return compact({{u"k"_s, arrayOf(keys)}, {u"o"_s, arrayOf(offsets)}, {u"p"_s, arrayOf(pairs)}});
}

QList<std::pair<QString, QByteArray>> collectionFiles(const CollectionDescription& collection)
{
    QList<std::pair<QString, QByteArray>> files;
    files.append({u"_index.json"_s, indexJson(collection)});
    // File names come from the article id alone. Two articles with one id give the same name, and
    // the later one replaces the earlier when written.
    for (const ArticleDescription& article : collection.articles)
        files.append({QString::number(article.id) + u".json.br"_s, brotliJson(articleJson(article), collection.brotliQuality)});
    if (!collection.citations.isEmpty())
        files.append({u"_ayah_topics.json.br"_s, brotliJson(ayahIndexJson(collection.citations), collection.brotliQuality)});
    return files;
}

void writeCollection(const CollectionDescription& collection, const QString& folder)
{
    for (const auto& [name, bytes] : collectionFiles(collection))
        writeCollectionFile(folder, name, bytes);
}

void writeCollectionFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make " + folder.toStdString());
    QFile file(QDir(folder).filePath(name));
    // A write that takes fewer bytes than given counts as a failure too. Files written before the
    // failing one stay in the folder.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}

} // namespace sq::mawsuah_testing
