#pragma once

// The ayah questions answered from packaged JSON assets rather than the study database: the
// reasons of revelation (AsbabAlNuzoolRepository), the similar ayahs (MutashabihatRepository)
// and the graded rare-word glossary in four levels (NuzhaRepository, the port, with
// PackagedNuzhaRepository over the asset). Each asset is decoded and indexed by Hafs ayah
// once, in the asset's worker; the ayah asked is in the edition's Qalun numbering.
//
// A failed load of the reasons or the similar ayahs fails the call, and the next call loads
// again; the glossary's failed load is an empty list for the process, a bad row fails the
// call that meets it.

#include "core/async/memo.h"
#include "core/json/json_value.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <optional>

namespace sq {

struct AsbabEntry
{
    int surah = 0;
    QList<int> ayahs; // Hafs numbering
    QString text;     // cleaned
};

class AsbabAlNuzoolRepository
{
public:
    static constexpr const char* kAsset = "assets/data/quran_asbab_al_nuzool.json";

    AsbabAlNuzoolRepository();

    // The ayah's reasons as one text (a range line before an entry whose ends differ in the
    // edition's numbering; entries joined by a blank line), or none.
    QFuture<std::optional<QString>> getAsbab(int surah, int ayah);
    // The asset's source line, once loaded.
    std::optional<QString> source() const { return m_source; }

    struct Index
    {
        QList<AsbabEntry> entries;
        QHash<QString, QList<int>> byKey; // "surah_ayah" (Hafs) to entry positions
        std::optional<QString> source;
    };

private:
    Memo<std::shared_ptr<const Index>> m_index;
    std::optional<QString> m_source;
};

struct SimilarAyah
{
    int surah = 0;
    int ayah = 0; // Qalun numbering when returned

    QVariantMap toMap() const;
    bool operator==(const SimilarAyah&) const = default;
};

class MutashabihatRepository
{
public:
    static constexpr const char* kAsset = "assets/data/mutashabihat.json";

    MutashabihatRepository();

    // In Qalun numbers, without the ayah itself and without duplicates.
    QFuture<QList<SimilarAyah>> getSimilarAyahs(int surah, int ayah);

    using Index = QHash<QString, QList<SimilarAyah>>; // "surah:ayah" (Hafs), Hafs numbers

private:
    Memo<std::shared_ptr<const Index>> m_index;
};

struct NuzhaEntry
{
    int level = 0;   // 1 to 4: the glossary level that explains the word
    QString word;    // as it occurs in the ayah
    QString form;    // the glossary's own spelling
    QString meaning;
    int topicId = 0; // the article of the level's book

    QVariantMap toMap() const;
    bool operator==(const NuzhaEntry&) const = default;
};

class NuzhaRepository
{
public:
    virtual ~NuzhaRepository() = default;
    virtual QFuture<QList<NuzhaEntry>> forAyah(int surah, int ayah) = 0;
};

class PackagedNuzhaRepository final : public NuzhaRepository
{
public:
    static constexpr const char* kAsset = "assets/data/nuzha_ghilman.json.br";

    PackagedNuzhaRepository();
    QFuture<QList<NuzhaEntry>> forAyah(int surah, int ayah) override;

private:
    Memo<std::optional<JsonValue>> m_load;
};

// The entries of the glossary asset's rows for a Qalun ayah; StudyFormatError on a bad row.
QList<NuzhaEntry> nuzhaEntriesOf(const std::optional<JsonValue>& asset, int surah, int ayah);

} // namespace sq
