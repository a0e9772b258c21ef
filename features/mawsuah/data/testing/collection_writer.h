#pragma once

// Writes a described collection in the collection format: "_index.json", one Brotli article
// per topic and the Brotli ayah index. The tests make their fixtures with it and the sample
// asset builder its sample collections, so both write exactly what the reader reads. JSON
// keys are written sorted, so equal descriptions give equal bytes.

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

namespace sq::mawsuah_testing {

// Run elements.
QJsonValue textRun(const QString& text);
QJsonValue quranRun(const QString& text);
QJsonValue citationRun(int surah, int hafsAyah, const QString& label);
QJsonValue footnoteRun(int number);

// Blocks. `page` is the source's printed page ("pg").
QJsonObject headingBlock(int level, const QJsonArray& runs, const std::optional<QString>& toc = std::nullopt,
                         const std::optional<int>& page = std::nullopt);
// "p", "q", "v" or "x" with its runs.
QJsonObject textBlock(char kind, const QJsonArray& runs, const std::optional<int>& page = std::nullopt);
QJsonObject listBlock(const QList<QJsonArray>& items, bool ordered);
QJsonObject tableBlock(const QList<QList<QJsonArray>>& rows);
QJsonObject noteOf(int number, const QJsonArray& runs);

struct TopicDescription
{
    int id = 0;
    QString title;
    QStringList headings;
    bool untitled = false;
};

struct SectionDescription
{
    int id = 0;
    QString title;
    QList<TopicDescription> topics;
    bool untitled = false;
};

struct ArticleDescription
{
    int id = 0;
    int section = 0;
    QString title;
    QJsonArray blocks;
    QJsonArray notes;
};

// One ayah cited by a topic under one of its headings.
struct AyahCitation
{
    int surah = 0;
    int hafsAyah = 0;
    int topicId = 0;
    int headingIndex = 0;
};

struct CollectionDescription
{
    QString title;
    QString shortTitle;
    QString publisher;
    QString license;
    QList<SectionDescription> sections;
    QList<ArticleDescription> articles;
    // Cited ayahs; those of one ayah keep their order. No citations: no ayah index file.
    QList<AyahCitation> citations;
    int brotliQuality = 5;
};

QByteArray indexJson(const CollectionDescription& collection);
QByteArray articleJson(const ArticleDescription& article);
// Brotli-compressed JSON text, as the article and ayah index files hold it.
QByteArray brotliJson(const QByteArray& json, int quality = 5);
// The three arrays of the ayah index, from citations or as given.
QByteArray ayahIndexJson(const QList<AyahCitation>& citations);
QByteArray ayahIndexJson(const QList<qint64>& keys, const QList<qint64>& offsets, const QList<qint64>& pairs);

// Every file of the collection: its name in the folder and its bytes.
QList<std::pair<QString, QByteArray>> collectionFiles(const CollectionDescription& collection);
// Writes the files into the folder, made when missing; throws std::runtime_error when a file
// cannot be written.
void writeCollection(const CollectionDescription& collection, const QString& folder);
// Writes one file into the folder.
void writeCollectionFile(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace sq::mawsuah_testing
