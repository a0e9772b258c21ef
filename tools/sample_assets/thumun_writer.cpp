// quran_thumun.json: the 480 eighths of the hizbs.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/surah_names.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace sq::sample_assets {

// Builds one row per thumun in the order the divisions hold them, then writes the whole table in a
// single call.
void writeThumunTable(AssetBuild& build, const OutputFolder& out)
{
    QJsonArray thumuns;
    for (const Thumun& t : build.divisions.thumuns) {
        QJsonObject row;
        row.insert(QStringLiteral("id"), t.id);
        row.insert(QStringLiteral("name"), t.name);
        // The names are indexed from zero and surahs are numbered from one, so surah 1 reads index
        // 0. value() gives an empty name for an index out of range.
        row.insert(QStringLiteral("surah"), surahNamesVocalized().value(t.surah - 1));
        row.insert(QStringLiteral("surahNumber"), t.surah);
        row.insert(QStringLiteral("page"), t.referencePage);
        row.insert(QStringLiteral("hizb"), t.hizb());
        row.insert(QStringLiteral("quarter"), t.quarter());
        row.insert(QStringLiteral("juz"), t.juz());
        row.insert(QStringLiteral("naqza"), t.naqza());
        // Repeats the surah so that this nested object is a complete ayah address by itself.
        row.insert(QStringLiteral("openingAyah"),
                   QJsonObject{{QStringLiteral("surah"), t.surah}, {QStringLiteral("ayah"), t.ayah}});
        thumuns.append(row);
    }
    const QJsonObject root{{QStringLiteral("thumuns"), thumuns}};
    out.write(QString::fromLatin1(kThumunKey), QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace sq::sample_assets
