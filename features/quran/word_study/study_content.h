#pragma once

// The study data the word study card reads, and the ports it reads it through: the rasm
// book's warm-up and the word-info pack here; the morphology corpus (`QuranCorpusRepository`),
// the graded glossary (`NuzhaRepository`) and the study content (gharib, readings, tanzil:
// `StudyContentRepository`) are the study data's (`data/study`), the rasm entries the rasm
// data's (`RasmRepository` of `data/rasm`). Until their data arrives the ports of this file are
// stand-ins that answer empty (`ensureStudyContentStandIns`); `FixtureStudyContent` answers
// from a small fixture file.

#include "data/rasm/rasm_repository.h"
#include "data/study/asset_ayah_repositories.h"
#include "data/study/quran_corpus_repository.h"
#include "data/study/study_content_repository.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct WordReadingKey
{
    int surah = 0;
    int ayah = 0;
    int word = 0;
    bool operator==(const WordReadingKey&) const = default;
};
size_t qHash(const WordReadingKey& key, size_t seed = 0) noexcept;

struct WordInfo
{
    QString meaning;
    QString irab;
    QString sarf;
    QString hafsText;
};

class RasmBookInk
{
public:
    virtual ~RasmBookInk() = default;
    virtual QFuture<void> warm(const QList<std::shared_ptr<const RasmRule>>& rules) = 0;
};

struct WordInfoPackState
{
    bool installed = false;
    std::optional<double> progress; // 0..1 while downloading
    bool lastFailed = false;
    bool operator==(const WordInfoPackState&) const = default;
};

// The process-wide word-info pack: its state published on every change.
class WordInfoPack : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual WordInfoPackState state() const = 0;
    virtual QFuture<bool> download() = 0;
    virtual QFuture<bool> isInstalled() = 0;
    virtual QFuture<std::optional<WordInfo>> word(int surah, int ayah, int word) = 0;

signals:
    void stateChanged();
};

// Registers the stand-ins of this file's ports where nothing is registered yet: every one
// answers empty; the pack is not installed and its download answers false.
void ensureStudyContentStandIns();

// A finished future of the value.
template <class T>
QFuture<T> readyStudyFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

} // namespace sq
