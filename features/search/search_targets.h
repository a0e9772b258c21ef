#pragma once

// What opening a search hit does: one immutable target per kind of destination. The variant
// alone chooses where the hit opens (search_navigation.h).

#include "data/library/library_repository.h"
#include "core/study_marks/study_tools.h"
#include "data/quran/thumun_model.h"
#include "packages/quran_audio/recitation.h"
#include "packages/quran_search/search_ranking.h"

namespace sq {

// An ayah in the edition's Qalun numbering: ayah hits, mark hits, near-spelling hits.
struct AyahTarget final : SearchTarget
{
    AyahTarget(int surah, int ayah) : surah(surah), ayah(ayah) {}
    int surah;
    int ayah;
};

struct PageTarget final : SearchTarget
{
    explicit PageTarget(int page) : page(page) {}
    int page; // 1-based
};

// The surah's first page.
struct SurahTarget final : SearchTarget
{
    explicit SurahTarget(int surah) : surah(surah) {}
    int surah;
};

// The opening of the juz.
struct JuzTarget final : SearchTarget
{
    explicit JuzTarget(int juz) : juz(juz) {}
    int juz;
};

// The opening of a naqza, hizb or thumun: its first thumun.
struct ThumunTarget final : SearchTarget
{
    explicit ThumunTarget(ThumunModel thumun) : thumun(std::move(thumun)) {}
    ThumunModel thumun;
};

struct StudyToolTarget final : SearchTarget
{
    explicit StudyToolTarget(StudyToolId tool) : tool(tool) {}
    StudyToolId tool;
};

// An encyclopedia topic's article.
struct MawsuahTopicTarget final : SearchTarget
{
    MawsuahTopicTarget(int topicId, QString title, QString sectionTitle)
        : topicId(topicId), title(std::move(title)), sectionTitle(std::move(sectionTitle))
    {
    }
    int topicId;
    QString title;
    QString sectionTitle;
};

// The tafsir reader on that book.
struct LibraryBookTarget final : SearchTarget
{
    explicit LibraryBookTarget(LibraryBook book) : book(std::move(book)) {}
    LibraryBook book;
};

// The reciter's screen.
struct ReciterTarget final : SearchTarget
{
    explicit ReciterTarget(Recitation recitation) : recitation(std::move(recitation)) {}
    Recitation recitation;
};

// The target as its variant, or null.
template <class T>
const T* searchTargetAs(const SearchTargetPtr& target)
{
    return dynamic_cast<const T*>(target.get());
}

} // namespace sq
