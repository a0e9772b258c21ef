/*
 * Expands a fixed table of picture rows into one shared list on first use and answers lookups from
 * it. A built-in id must match its entry exactly, while a custom id is known by its prefix alone
 * and carries the photo's path after it, so both kinds fit in the same optional string. The
 * references and pointers handed out lead into that shared list, which is not changed once it is
 * built.
 */
#include "packages/mushaf_share/share_backgrounds.h"

namespace sq {

namespace {

struct Row
{
    const char* id;
    // Rows fall into one group when this text is identical, so a spelling difference would open a
    // second group.
    const char16_t* theme;
    double luminance;
};

// The picker's order; the luminance is what each drawing is made to.
constexpr Row kRows[] = {
    {"libya-isha_1", u"طرابلس ليلًا", 0.105},
    {"desert-dunes_01", u"صحراء", 0.693},
    {"desert-dunes_02", u"صحراء", 0.603},
    {"desert-dunes_03", u"صحراء", 0.505},
    {"desert-dunes_04", u"صحراء", 0.432},
    {"desert-dunes_05", u"صحراء", 0.501},
    {"libya-maghrib_2", u"كثبان مرزق", 0.289},
    {"forest-light_01", u"غابة", 0.167},
    {"forest-light_02", u"غابة", 0.655},
    {"forest-light_03", u"غابة", 0.426},
    {"forest-light_04", u"غابة", 0.353},
    {"islamic-architecture_01", u"عمارة", 0.141},
    {"islamic-architecture_02", u"عمارة", 0.234},
    {"islamic-architecture_03", u"عمارة", 0.479},
    {"islamic-architecture_04", u"عمارة", 0.28},
    {"islamic-architecture_05", u"عمارة", 0.147},
    {"islamic-architecture_07", u"عمارة", 0.377},
    {"islamic-architecture_08", u"عمارة", 0.086},
    {"libya-dhuhr_5", u"مآذن", 0.347},
    {"libya-dhuhr_3", u"جامع طرابلس", 0.359},
    {"libya-dhuhr_2", u"مسجد بالواحات", 0.325},
    {"libya-isha_4", u"مسجد ليلًا", 0.164},
    {"mountains-mist_01", u"جبال", 0.524},
    {"mountains-mist_02", u"جبال", 0.393},
    {"mountains-mist_03", u"جبال", 0.583},
    {"mountains-mist_04", u"جبال", 0.51},
    {"night-sky_01", u"ليل", 0.395},
    {"night-sky_02", u"ليل", 0.28},
    {"night-sky_04", u"ليل", 0.139},
    {"night-sky_05", u"ليل", 0.034},
    {"plain-texture_01", u"ملمس", 0.157},
    {"plain-texture_02", u"ملمس", 0.498},
    {"plain-texture_04", u"ملمس", 0.727},
    {"plain-texture_05", u"ملمس", 0.956},
    {"plain-texture_06", u"ملمس", 0.075},
    {"sea-dusk_01", u"بحر", 0.543},
    {"sea-dusk_02", u"بحر", 0.57},
    {"sea-dusk_03", u"بحر", 0.593},
    {"sea-dusk_04", u"بحر", 0.429},
    {"sunset-clouds_01", u"غروب", 0.09},
    {"sunset-clouds_02", u"غروب", 0.273},
    {"sunset-clouds_03", u"غروب", 0.237},
    {"sunset-clouds_04", u"غروب", 0.359},
};

QList<ShareBackground> build()
{
    QList<ShareBackground> list;
    list.reserve(std::size(kRows));
    for (const Row& row : kRows) {
        ShareBackground entry;
        entry.id = QString::fromLatin1(row.id);
        // The id doubles as the file's base name: "night-sky_01" becomes ".../night-sky_01.webp",
        // so an id and its asset must be renamed together.
        entry.assetPath = QStringLiteral("packages/mushaf_share/assets/backgrounds/") + entry.id
            + QStringLiteral(".webp");
        entry.theme = QString::fromUtf16(row.theme);
        entry.luminance = row.luminance;
        // Every picture is a drawing of the sample builder, and says so where it is credited.
        entry.credit = QStringLiteral("صورة تجريبية");
        list.append(entry);
    }
    return list;
}

constexpr QLatin1StringView kFilePrefix("file:");

} // namespace

const QList<ShareBackground>& shareBackgrounds()
{
    // The static is built once, safely even when threads race to it, and lives until the program
    // ends, which keeps pointers to its entries valid.
    static const QList<ShareBackground> list = build();
    return list;
}

const ShareBackground* shareBackgroundById(const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    for (const ShareBackground& entry : shareBackgrounds()) {
        if (entry.id == *id)
            return &entry;
    }
    return nullptr;
}

QStringList shareBackgroundThemes()
{
    QStringList themes;
    for (const ShareBackground& entry : shareBackgrounds()) {
        if (!themes.contains(entry.theme))
            themes.append(entry.theme);
    }
    return themes;
}

bool isCustomBackground(const std::optional<QString>& id)
{
    // An absent id is not custom, and the comparison is case-sensitive, so "File:/a.png" is not
    // custom either.
    return id && id->startsWith(kFilePrefix);
}

std::optional<QString> customBackgroundPath(const std::optional<QString>& id)
{
    if (!isCustomBackground(id))
        return std::nullopt;
    // "file:/a/b.png" gives "/a/b.png"; the bare prefix gives an empty path, not an absent one.
    return id->mid(kFilePrefix.size());
}

QString customBackgroundId(const QString& path)
{
    // The exact inverse of customBackgroundPath: the path is joined on as it stands, without URL
    // escaping.
    return kFilePrefix + path;
}

} // namespace sq
