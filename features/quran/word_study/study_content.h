#pragma once

// The study data the word study card reads, and the ports it reads it through: the morphology corpus (`QuranCorpusRepository`), the graded glossary
// (`NuzhaRepository`) and the study content (gharib, readings, tanzil: `StudyContentRepository`)
// are the study data's (`data/study`), the rasm entries the rasm data's (`RasmRepository` of
// `data/rasm`), the rasm book's warm-up its ink's (`RasmBookInk` of `data/rasm_ink`), the
// word-info pack the study packs' (`WordInfoPack` of `data/study_packs`). `FixtureStudyContent`
// answers every port from a small fixture.

#include "data/rasm/rasm_repository.h"
#include "data/rasm_ink/rasm_book_ink.h"
#include "data/study/asset_ayah_repositories.h"
#include "data/study/quran_corpus_repository.h"
#include "data/study/study_content_repository.h"
#include "data/study_packs/word_info_pack.h"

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
