#pragma once

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointF>

#include <optional>

namespace sq {

class LibyanMushafGeometryRepository;
class QuranRepository;
class ThumunRepository;

// What the reader controller reads: the Quran text repository, the thumun table and the
// printed-page geometry, one call for each operation it uses. The program hands in the
// registered repositories (RepositoryReaderSources); tests hand in fakes that answer when
// they choose. Futures may finish on any thread: the controller continues on its own.
class QuranReaderSources
{
public:
    virtual ~QuranReaderSources() = default;

    // Text (QuranRepository).
    virtual QFuture<QList<SurahModel>> getAllSurahs() = 0;
    virtual QFuture<std::optional<VerseModel>> getVerse(int surah, int ayah) = 0;
    virtual QFuture<QList<VerseModel>> getAllVerses() = 0;
    virtual QFuture<QList<JuzStartRow>> getAllJuzStarts() = 0;
    virtual QFuture<QMap<int, int>> getSurahStartJuzMapFromTable() = 0;
    virtual QFuture<std::optional<VerseModel>> resolveThumnOpeningVerse(const ThumunModel& thumn) = 0;
    virtual QFuture<void> saveLastPage(int page) = 0;
    virtual QFuture<std::optional<int>> getSavedPage() = 0;

    // Divisions (ThumunRepository).
    virtual QFuture<void> initThumuns() = 0;
    virtual QList<ThumunModel> allThumuns() const = 0;
    virtual QList<ThumunModel> firstThumnPerHizb() const = 0;
    virtual QList<ThumunModel> firstThumnPerJuz() const = 0;
    virtual QList<ThumunModel> firstThumnPerNaqza() const = 0;
    virtual std::optional<ThumunModel> thumunForAyah(int surah, int ayah) const = 0;

    // Geometry (LibyanMushafGeometryRepository).
    virtual QFuture<std::optional<LibyanAyahRegion>> getAyah(int surah, int ayah) = 0;
    virtual QFuture<std::optional<LibyanPageMetrics>> getPageMetrics(int page) = 0;
    virtual QFuture<QList<LibyanAyahRegion>> listAyahsOnPage(int page) = 0;
    virtual QFuture<std::optional<int>> getDisplaySurahForPage(int page) = 0;
    virtual QFuture<std::optional<LibyanAyahRegion>> hitTest(QPointF point, int page) = 0;
};

// The sources over the real repositories, which must outlive it (registered ones live for
// the process).
class RepositoryReaderSources final : public QuranReaderSources
{
public:
    RepositoryReaderSources(QuranRepository& text, ThumunRepository& thumuns, LibyanMushafGeometryRepository& geometry);
    // The repositories registered in ServiceRegistry::global(); throws ServiceRegistryError
    // when one is missing.
    static std::unique_ptr<RepositoryReaderSources> fromRegistry();

    QFuture<QList<SurahModel>> getAllSurahs() override;
    QFuture<std::optional<VerseModel>> getVerse(int surah, int ayah) override;
    QFuture<QList<VerseModel>> getAllVerses() override;
    QFuture<QList<JuzStartRow>> getAllJuzStarts() override;
    QFuture<QMap<int, int>> getSurahStartJuzMapFromTable() override;
    QFuture<std::optional<VerseModel>> resolveThumnOpeningVerse(const ThumunModel& thumn) override;
    QFuture<void> saveLastPage(int page) override;
    QFuture<std::optional<int>> getSavedPage() override;

    QFuture<void> initThumuns() override;
    QList<ThumunModel> allThumuns() const override;
    QList<ThumunModel> firstThumnPerHizb() const override;
    QList<ThumunModel> firstThumnPerJuz() const override;
    QList<ThumunModel> firstThumnPerNaqza() const override;
    std::optional<ThumunModel> thumunForAyah(int surah, int ayah) const override;

    QFuture<std::optional<LibyanAyahRegion>> getAyah(int surah, int ayah) override;
    QFuture<std::optional<LibyanPageMetrics>> getPageMetrics(int page) override;
    QFuture<QList<LibyanAyahRegion>> listAyahsOnPage(int page) override;
    QFuture<std::optional<int>> getDisplaySurahForPage(int page) override;
    QFuture<std::optional<LibyanAyahRegion>> hitTest(QPointF point, int page) override;

private:
    QuranRepository& m_text;
    ThumunRepository& m_thumuns;
    LibyanMushafGeometryRepository& m_geometry;
};

} // namespace sq
