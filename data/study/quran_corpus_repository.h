#pragma once

// The corpus questions of the study views over the corpus database (CorpusDb): the roots by
// initial letter, a root with its forms and places, the proper names and the grammar chapters
// with their places (the chapters' a page of 60 at a time), and the analysed words of an
// edition ayah with their segments and relations. Places and words are in Hafs numbering;
// each place gives back the edition's ayah (`CorpusPlace::mushafAyah`). No cache: every call
// queries the database.
//
// Without a database every call answers its empty value. The place and word reads turn any
// query or type error into an empty list; the letter, root, name and chapter reads pass such
// an error on to the caller. Registered by type; the operations are virtual so that a host
// may answer from a fixture of its own.

#include "data/study/corpus_records.h"
#include "data/study/study_query.h"

#include <QtCore/QFuture>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// The packaged corpus database's handle.
StudyHandle corpusHandle();

class QuranCorpusRepository
{
public:
    // The grammar chapters' places come in pages of this many rows.
    static constexpr int kNahwPageSize = 60;
    // The order of the initial letters: alef and its three hamza forms, then the alphabet.
    static const QString& letterOrder();

    explicit QuranCorpusRepository(StudyHandle handle = corpusHandle());
    virtual ~QuranCorpusRepository() = default;

    // The roots' initial letters in the letter order, letters outside it last.
    virtual QFuture<QStringList> rootLetters();
    virtual QFuture<QList<CorpusRoot>> roots(const QString& letter);
    virtual QFuture<std::optional<CorpusRoot>> root(const QString& root);
    virtual QFuture<QList<CorpusRootForm>> rootForms(const QString& root);
    virtual QFuture<QList<CorpusPlace>> rootPlaces(const QString& root);
    virtual QFuture<QList<CorpusName>> names();
    virtual QFuture<QList<CorpusPlace>> namePlaces(int nameId);
    virtual QFuture<QList<NahwChapter>> nahwChapters();
    virtual QFuture<std::optional<NahwChapter>> nahwChapter(int chapterId);
    // One page of the chapter's places: `offset` counts the rows of the statement, so a page
    // that held the Hafs place 1:1 (never answered) gives one place fewer than it read.
    virtual QFuture<QList<CorpusPlace>> nahwPlaces(int chapterId, int offset);
    // The same page with the rows it read, for a reader that pages on: the next page starts
    // at offset + rows, and a page that read fewer than a full page is the last.
    struct NahwPage
    {
        QList<CorpusPlace> places;
        int rows = 0;
    };
    virtual QFuture<NahwPage> nahwPage(int chapterId, int offset);
    // The analysed words of an edition ayah (its Hafs ayahs' words, in ayah and word order).
    virtual QFuture<QList<CorpusWord>> words(int surah, int ayah);

    // The segments of a word's `segments` text; empty when it is none, empty or malformed.
    static QList<CorpusSegment> parseSegments(const std::optional<QString>& text);
    // The letters sorted by the letter order, letters outside it last (in their own order).
    static QStringList sortedLetters(QStringList letters);

private:
    QFuture<QList<CorpusPlace>> places(const QString& sql, const QVariantList& args, bool withLemma) const;
    QFuture<NahwPage> placesWithRows(const QString& sql, const QVariantList& args, bool withLemma) const;

    StudyHandle m_handle;
};

} // namespace sq
