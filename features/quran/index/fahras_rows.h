#pragma once

// The rows of the five index tabs, their search candidates and their marks: pure functions
// of the controller's lists, so a table test reaches every rule.

#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

namespace sq {

enum class FahrasTab { Surah = 0, Naqza = 1, Juz = 2, Hizb = 3, Thumn = 4 };

// Which view draws a row.
enum class FahrasTileKind { Surah, Index, ResolvedThumn, Thumn };

struct FahrasRow
{
    FahrasTileKind kind = FahrasTileKind::Index;
    int number = 0;
    QString title;    // the typed (fallback) title
    QString subtitle; // the subtitle text, without the page
    std::optional<ThumunModel> thumn;
    // The printed names of the subtitle: the surah (number, name) and juz of _surahJuzSpans,
    // then a trailing text or the hizb's printed label; off when spanName is empty.
    bool spans = false;
    int spanSurah = 0;
    QString spanName;
    int spanJuz = 0;
    QString spanTail;  // text after the surah and juz (" · النقزة ٣")
    int spanHizb = 0;  // a printed hizb label after " · ", 0 for none
    // The surah tile's own facts.
    QString surahName;
    int ayahCount = 0;
    bool makki = false;
    // The current-row mark: a row is marked while its key equals the tab's key of the place
    // on screen; the anchor is the first row whose key equals the snapshot's.
    QString markKey;
    // Normalised search candidates.
    QStringList candidates;

    QVariantMap toVariant() const;
};

// What a row's mark and a tab's anchor compare against: the reader's place.
struct FahrasPlace
{
    QString surahName;
    int juz = 0;
    int hizb = 0;
    int thumnId = 0;
};

struct FahrasTabTexts
{
    QString hint;
    QString empty;
    QString failure;
};

FahrasTabTexts fahrasTabTexts(FahrasTab tab);
int clampFahrasTab(int tab);
QString fahrasMarkKey(FahrasTab tab, const FahrasPlace& place);

// The display name of the thumun's surah, as the controller vocalises it.
using VocalizedName = std::function<QString(const QString& surahText, std::optional<int> number)>;

QList<FahrasRow> fahrasSurahRows(const QList<SurahModel>& surahs);
QList<FahrasRow> fahrasNaqzaRows(const QList<ThumunModel>& firstPerNaqza, const VocalizedName& vocalized);
// Each juz start joined with the first thumun of its juz (by juz number) when there is one.
QList<FahrasRow> fahrasJuzRows(const QList<JuzStartRow>& starts, const QList<ThumunModel>& firstPerJuz,
                               const QList<SurahModel>& surahs);
QList<FahrasRow> fahrasHizbRows(const QList<ThumunModel>& firstPerHizb, const VocalizedName& vocalized);
QList<FahrasRow> fahrasThumnRows(const QList<ThumunModel>& thumuns, const VocalizedName& vocalized);

// The rows of which a candidate holds the normalised query, in order; every row for a query
// that normalises to nothing.
QList<FahrasRow> filterFahrasRows(const QList<FahrasRow>& rows, const QString& query);
// The first row whose mark key is the snapshot's; 0 when none is, and for any query that is
// not blank.
int fahrasAnchorIndex(const QList<FahrasRow>& rows, const QString& snapshotKey, const QString& query);

// text + " · الصفحة " + page; " · الصفحة غير متاحة" once settled without one; " · الصفحة ..."
// while unsettled.
QString withLibyanPage(const QString& text, std::optional<int> page, bool settled);
// A quarter's place 1..4 within its hizb (the remainder taken non-negative).
int fahrasQuarterPlace(int quarter);

} // namespace sq
