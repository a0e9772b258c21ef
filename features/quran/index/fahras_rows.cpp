/*
 * Builds the rows of the five index tabs from surahs, juz starts and thumuns, and answers the
 * questions asked of those rows later. Each builder fills the texts, a mark key and the search
 * candidates, and the Thumn tab and divisions also fill span fields for the printed subtitle.
 * Filtering compares a normalised query with candidates normalised the same way, and anchoring
 * compares mark keys from one shared function, so both sides of each comparison must keep using
 * the same helper. No state is kept between calls. The page is not part of a row, because it
 * settles later; withLibyanPage adds it when a tile asks.
 */
#include "features/quran/index/fahras_rows.h"

#include "core/arabic_text/arabic_search_normalizer.h"
#include "core/numerals/numerals.h"

#include <QtCore/QHash>

#include <algorithm>

namespace sq {

namespace {

QString fahrasNumber(int n)
{
    return formatNumerals(QString::number(n));
}

// A number as a candidate: plain, and (where the tab lists it) in numerals too.
void addFahrasNumber(QStringList& out, int n, bool inNumerals)
{
    out.append(QString::number(n));
    if (inNumerals)
        out.append(fahrasNumber(n));
}

QStringList normalisedFahrasCandidates(const QStringList& texts)
{
    QStringList out;
    out.reserve(texts.size());
    // The normaliser has to be the one filterFahrasRows applies to the query; otherwise a text
    // could differ from the same words typed by the reader.
    for (const QString& text : texts)
        out.append(normalizeArabicForQuranSearch(text));
    return out;
}

QString loadedSurahName(const QList<SurahModel>& surahs, int number)
{
    // Surah numbers start at 1 and the list at 0, so number 2 reads surahs[1]; the list must be in
    // surah order. While it is not loaded every number is out of range, and the empty name tells
    // the juz rows to use the surah's number instead.
    if (number < 1 || number > surahs.size())
        return {};
    return surahs[number - 1].nameAr;
}

} // namespace

QVariantMap FahrasRow::toVariant() const
{
    // Indexed by the value of FahrasTileKind, so the order here must follow the enum.
    static const char* const kinds[] = {"surah", "index", "resolved", "thumn"};
    // A thumnId of 0 stands for a row without a thumun. The candidates and the separate span parts
    // are not exported; they are read from the row itself.
    QVariantMap map{
        {QStringLiteral("kind"), QString::fromLatin1(kinds[int(kind)])},
        {QStringLiteral("number"), number},
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("thumnId"), thumn ? thumn->id : 0},
        {QStringLiteral("markKey"), markKey},
        {QStringLiteral("surahName"), surahName},
        {QStringLiteral("ayahCount"), ayahCount},
        {QStringLiteral("makki"), makki},
        {QStringLiteral("spans"), spans},
    };
    return map;
}

FahrasTabTexts fahrasTabTexts(FahrasTab tab)
{
    switch (tab) {
    case FahrasTab::Surah:
        return {QStringLiteral("بحث في أسماء السور"), QStringLiteral("لا توجد سور للعرض"),
                QStringLiteral("تعذّر العثور على بداية هذه السورة في خريطة المصحف الليبي.")};
    case FahrasTab::Naqza:
        return {QStringLiteral("بحث في النقزات"), QStringLiteral("لا توجد نقزات للعرض"),
                QStringLiteral("تعذّر فتح بداية هذه النقزة في المصحف الليبي.")};
    case FahrasTab::Juz:
        return {QStringLiteral("بحث في الأجزاء"), QStringLiteral("لا توجد أجزاء للعرض"),
                QStringLiteral("تعذّر فتح بداية هذا الجزء في المصحف الليبي.")};
    case FahrasTab::Hizb:
        return {QStringLiteral("بحث في الأحزاب"), QStringLiteral("لا توجد أحزاب للعرض"),
                QStringLiteral("تعذّر فتح بداية هذا الحزب في المصحف الليبي.")};
    // Leaves the switch so that the final return covers this tab and the function returns a value
    // on every path.
    case FahrasTab::Thumn:
        break;
    }
    return {QStringLiteral("بحث في الأثمان"), QStringLiteral("لا توجد أثمان للعرض"),
            QStringLiteral("تعذّر فتح موضع هذا الثمن في المصحف الليبي.")};
}

int clampFahrasTab(int tab)
{
    // The result can be cast to FahrasTab and used as an index into one slot per tab: -1 becomes 0
    // and 9 becomes 4.
    return std::clamp(tab, 0, 4);
}

QString fahrasMarkKey(FahrasTab tab, const FahrasPlace& place)
{
    // The prefix keeps equal numbers of different tabs apart: juz 3 is "j:3" and hizb 3 is "h:3".
    // A place has no naqza number, so a naqza is known by its juz and hizb, such as "jh:2:3".
    switch (tab) {
    case FahrasTab::Surah:
        return QStringLiteral("s:") + place.surahName;
    case FahrasTab::Naqza:
        return QStringLiteral("jh:%1:%2").arg(place.juz).arg(place.hizb);
    case FahrasTab::Juz:
        return QStringLiteral("j:%1").arg(place.juz);
    case FahrasTab::Hizb:
        return QStringLiteral("h:%1").arg(place.hizb);
    case FahrasTab::Thumn:
        break;
    }
    return QStringLiteral("t:%1").arg(place.thumnId);
}

QList<FahrasRow> fahrasSurahRows(const QList<SurahModel>& surahs)
{
    QList<FahrasRow> rows;
    rows.reserve(surahs.size());
    for (const SurahModel& surah : surahs) {
        FahrasRow row;
        row.kind = FahrasTileKind::Surah;
        row.number = surah.num;
        row.surahName = surah.nameAr;
        row.title = surah.nameAr;
        row.ayahCount = surah.ayahCount;
        row.makki = surah.isMakki();
        // The surah key is the name's text, so the mark appears only if the place carries exactly
        // this spelling.
        row.markKey = fahrasMarkKey(FahrasTab::Surah, {surah.nameAr});
        QStringList texts{surah.nameAr, surah.nameEn, row.makki ? QStringLiteral("مكية") : QStringLiteral("مدنية")};
        addFahrasNumber(texts, surah.num, true);
        addFahrasNumber(texts, surah.ayahCount, true);
        row.candidates = normalisedFahrasCandidates(texts);
        rows.append(row);
    }
    return rows;
}

// The row of a division (naqza or hizb) that opens with thumn `t`: its number, the thumn's
// title, and a subtitle of the surah's name, the juz and `tail`, spanning the surah and juz.
static FahrasRow divisionOpeningRow(const ThumunModel& t, int number, const VocalizedName& vocalized,
                                    const QString& tail)
{
    FahrasRow row;
    row.kind = FahrasTileKind::ResolvedThumn;
    row.number = number;
    row.title = t.name;
    row.thumn = t;
    // The vocalised name is for display only; the search candidates use the thumun's own surah
    // text.
    const QString name = vocalized(t.surah, t.surahNumber);
    row.subtitle = name + QStringLiteral(" · الجزء ") + fahrasNumber(t.juz) + tail;
    row.spans = true;
    // With no surah number this is 0, which makes the subtitle write the name as text instead of a
    // printed surah label.
    row.spanSurah = t.surahNumber.value_or(0);
    row.spanName = name;
    row.spanJuz = t.juz;
    return row;
}

QList<FahrasRow> fahrasNaqzaRows(const QList<ThumunModel>& firstPerNaqza, const VocalizedName& vocalized)
{
    QList<FahrasRow> rows;
    for (const ThumunModel& t : firstPerNaqza) {
        const QString tail = QStringLiteral(" · النقزة ") + fahrasNumber(t.naqza);
        FahrasRow row = divisionOpeningRow(t, t.naqza, vocalized, tail);
        row.spanTail = tail;
        // The place is filled by position: surah name, juz, hizb, thumun id.
        row.markKey = fahrasMarkKey(FahrasTab::Naqza, {{}, t.juz, t.hizb});
        QStringList texts{t.name};
        addFahrasNumber(texts, t.naqza, true);
        texts << t.surah << QString::number(t.juz) << QString::number(t.hizb);
        row.candidates = normalisedFahrasCandidates(texts);
        rows.append(row);
    }
    return rows;
}

QList<FahrasRow> fahrasJuzRows(const QList<JuzStartRow>& starts, const QList<ThumunModel>& firstPerJuz,
                               const QList<SurahModel>& surahs)
{
    // Keyed by juz number, so the two lists may differ in order or length. If a juz came twice,
    // the later thumun would replace the earlier one.
    QHash<int, ThumunModel> firstOf;
    for (const ThumunModel& t : firstPerJuz)
        firstOf.insert(t.juz, t);
    QList<FahrasRow> rows;
    for (const JuzStartRow& start : starts) {
        FahrasRow row;
        row.number = start.num;
        row.markKey = fahrasMarkKey(FahrasTab::Juz, {{}, start.num});
        const QString name = loadedSurahName(surahs, start.surahNum);
        const auto first = firstOf.constFind(start.num);
        const QString juzText = QStringLiteral(" · الجزء ") + fahrasNumber(start.num);
        // With a thumun the row takes its title and can show a page; without one it falls back to
        // an index tile that names only the surah and ayah.
        if (first != firstOf.constEnd()) {
            row.kind = FahrasTileKind::ResolvedThumn;
            row.thumn = *first;
            row.title = first->name;
            row.subtitle = name.isEmpty() ? QStringLiteral("من سورة ") + fahrasNumber(start.surahNum) + juzText
                                          : name + juzText;
            // Without a loaded name there is nothing to print, so the whole subtitle stays one
            // plain text.
            row.spans = !name.isEmpty();
            row.spanSurah = start.surahNum;
            row.spanName = name;
            row.spanJuz = start.num;
        } else {
            row.kind = FahrasTileKind::Index;
            row.title = name.isEmpty() ? QStringLiteral("من سورة ") + fahrasNumber(start.surahNum) : name;
            row.subtitle = name.isEmpty() ? QStringLiteral("من سورة ") + fahrasNumber(start.surahNum)
                                                + QStringLiteral(" · الآية ") + fahrasNumber(start.ayahNum)
                                          : QStringLiteral("يبدأ من ") + name + QLatin1Char(' ')
                                                + fahrasNumber(start.ayahNum);
        }
        QStringList texts;
        addFahrasNumber(texts, start.num, true);
        // Either name can be empty here. An empty candidate matches nothing, because the filter
        // only searches with a query that is not empty.
        texts << name << (first != firstOf.constEnd() ? first->name : QString()) << QString::number(start.surahNum)
              << QString::number(start.ayahNum);
        row.candidates = normalisedFahrasCandidates(texts);
        rows.append(row);
    }
    return rows;
}

QList<FahrasRow> fahrasHizbRows(const QList<ThumunModel>& firstPerHizb, const VocalizedName& vocalized)
{
    QList<FahrasRow> rows;
    for (const ThumunModel& t : firstPerHizb) {
        // The hizb goes into the plain subtitle as the tail, but into the spans as spanHizb.
        // spanTail stays empty, or the tile would show the hizb twice.
        FahrasRow row = divisionOpeningRow(t, t.hizb, vocalized, QStringLiteral(" · الحزب ") + fahrasNumber(t.hizb));
        row.spanHizb = t.hizb;
        row.markKey = fahrasMarkKey(FahrasTab::Hizb, {{}, 0, t.hizb});
        QStringList texts{t.name};
        addFahrasNumber(texts, t.hizb, true);
        texts << t.surah << QString::number(t.juz);
        row.candidates = normalisedFahrasCandidates(texts);
        rows.append(row);
    }
    return rows;
}

QList<FahrasRow> fahrasThumnRows(const QList<ThumunModel>& thumuns, const VocalizedName& vocalized)
{
    QList<FahrasRow> rows;
    rows.reserve(thumuns.size());
    for (const ThumunModel& t : thumuns) {
        FahrasRow row;
        row.kind = FahrasTileKind::Thumn;
        row.number = t.id;
        row.title = t.name;
        row.thumn = t;
        const QString name = vocalized(t.surah, t.surahNumber);
        const QString quarter = fahrasNumber(fahrasQuarterPlace(t.quarter));
        row.spanName = name;
        row.spanJuz = t.juz;
        row.spanHizb = t.hizb;
        // Kept apart from the subtitle because the spans put the printed hizb label before it and
        // the page after it.
        row.spanTail = QStringLiteral(" · ربع ") + quarter;
        row.subtitle = name + QStringLiteral(" · جزء ") + fahrasNumber(t.juz) + QStringLiteral(" · حزب ")
                       + fahrasNumber(t.hizb) + row.spanTail;
        row.markKey = fahrasMarkKey(FahrasTab::Thumn, {{}, 0, 0, t.id});
        // The quarter is searched by its stored number, not by the place shown: quarter 6 is
        // displayed as 2 but listed here as 6.
        const QStringList texts{t.name, t.surah, QString::number(t.hizb), QString::number(t.juz),
                                QString::number(t.quarter), QString::number(t.id)};
        row.candidates = normalisedFahrasCandidates(texts);
        rows.append(row);
    }
    return rows;
}

QList<FahrasRow> filterFahrasRows(const QList<FahrasRow>& rows, const QString& query)
{
    const QString q = normalizeArabicForQuranSearch(query);
    if (q.isEmpty())
        return rows;
    QList<FahrasRow> out;
    for (const FahrasRow& row : rows) {
        // A match anywhere inside a candidate counts, so the query 1 also finds 10 and 21. One
        // matching candidate is enough, and the row is added once.
        if (std::any_of(row.candidates.cbegin(), row.candidates.cend(),
                        [&](const QString& c) { return c.contains(q); }))
            out.append(row);
    }
    return out;
}

int fahrasAnchorIndex(const QList<FahrasRow>& rows, const QString& snapshotKey, const QString& query)
{
    if (!query.trimmed().isEmpty())
        return 0;
    // The index counts within the rows passed in, so these must be the filtered rows on screen. A
    // place that matches no row opens the list at its top.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].markKey == snapshotKey)
            return int(i);
    }
    return 0;
}

QString withLibyanPage(const QString& text, std::optional<int> page, bool settled)
{
    // A known page wins whatever the settled flag says; the flag only chooses between the two
    // texts for a missing page.
    if (page)
        return text + QStringLiteral(" · الصفحة ") + formatNumerals(QString::number(*page));
    return text + (settled ? QStringLiteral(" · الصفحة غير متاحة") : QStringLiteral(" · الصفحة ..."));
}

int fahrasQuarterPlace(int quarter)
{
    // The remainder takes the sign of the dividend in C++, hence the second step: quarter 5 gives
    // 1, and quarter 0 gives -1, then 3, then place 4.
    return ((quarter - 1) % 4 + 4) % 4 + 1;
}

} // namespace sq
