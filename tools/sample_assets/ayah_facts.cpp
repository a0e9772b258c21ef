/*
 * Reads surah facts and translations from JSON and gathers what is known of each Hafs ayah. The
 * two numberings can divide the same words differently, so the gathering first finds which Qalun
 * ayah holds a Hafs ayah's words, then uses that number to look up the page and the thumun.
 */
#include "tools/sample_assets/ayah_facts.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <stdexcept>

namespace sq::sample_assets {

using namespace Qt::Literals::StringLiterals;

QList<SurahFacts> readSurahFacts(const QString& path)
{
    const QJsonDocument doc = QJsonDocument::fromJson(readSourceFile(path));
    if (!doc.isArray() || doc.array().size() != 114)
        throw std::runtime_error("unreadable surah list: " + path.toStdString());
    QList<SurahFacts> surahs;
    for (const QJsonValue& value : doc.array()) {
        const QJsonObject surah = value.toObject();
        // Missing fields don't fail: they become empty strings or 0, and a type other than
        // "medinan" reads as false.
        surahs.append({surah.value(u"name"_s).toString(), surah.value(u"transliteration"_s).toString(),
                       surah.value(u"translation"_s).toString(), surah.value(u"type"_s).toString() == u"medinan"_s,
                       surah.value(u"total_verses"_s).toInt()});
    }
    return surahs;
}

QList<QStringList> readTranslation(const QString& path)
{
    const QJsonDocument doc = QJsonDocument::fromJson(readSourceFile(path));
    if (!doc.isArray() || doc.array().size() != 114)
        throw std::runtime_error("unreadable translation file: " + path.toStdString());
    QList<QStringList> surahs;
    for (const QJsonValue& surah : doc.array()) {
        QStringList verses;
        for (const QJsonValue& verse : surah.toObject().value(u"verses"_s).toArray())
            verses.append(verse.toObject().value(u"translation"_s).toString());
        surahs.append(verses);
    }
    return surahs;
}

Facts gatherFacts(const AssetBuild& build, const QString& language)
{
    QHash<qint64, int> pageOf; // surah * 1000 + Qalun ayah
    for (const PageLayout& page : build.layout.pages) {
        for (const PrintedItem& item : page.items) {
            if (item.kind != ItemKind::Word)
                continue;
            const qint64 key = qint64(item.surah) * 1000 + item.ayah;
            // An ayah has many words and may run over a page break; keeping the first insert gives
            // the page where it begins.
            if (!pageOf.contains(key))
                pageOf.insert(key, page.number);
        }
    }
    const QList<QStringList> translation = readTranslation(build.sources.quranJsonTranslation(language));
    Facts facts;
    for (const HafsSurah& surah : build.hafs) {
        QList<AyahFacts> ayahs;
        for (int a = 1; a <= surah.ayahs.size(); ++a) {
            AyahFacts f;
            f.text = surah.ayahs.at(a - 1);
            f.words = sourceWords(f.text);
            // value() gives an empty string where the translation has fewer verses than the text.
            f.translation = translation.value(surah.number - 1).value(a - 1);
            ayahs.append(f);
        }
        for (const QalunAyah& q : build.text.surahs.at(surah.number - 1).ayahs) {
            // The Hafs ayahs that this Qalun ayah draws its words from, each counted once.
            QSet<int> sources;
            for (const QalunWord& w : q.words)
                sources.insert(w.hafsAyah);
            for (int h : std::as_const(sources)) {
                // The number is used as an index, so it must lie between 1 and the surah's count
                // of Hafs ayahs.
                AyahFacts& f = ayahs[h - 1];
                // 0 means no Qalun ayah has claimed it yet. If Qalun 1 joins Hafs 1 and 2, both
                // get 1 and neither is one to one. If Hafs 3 is split over Qalun 2 and 3, it keeps
                // 2, and the second claim clears its flag.
                if (f.qalunAyah == 0) {
                    f.qalunAyah = q.ayah;
                    f.oneToOne = sources.size() == 1;
                } else {
                    f.oneToOne = false;
                }
            }
        }
        // Runs once all the surah's Qalun ayahs are seen, because both lookups need the final
        // number. The page stays 0 if no printed word has that key.
        for (AyahFacts& f : ayahs) {
            f.page = pageOf.value(qint64(surah.number) * 1000 + f.qalunAyah);
            f.thumun = build.divisions.thumunOf(surah.number, f.qalunAyah).id;
        }
        facts.surahs.append(ayahs);
    }
    return facts;
}

} // namespace sq::sample_assets
