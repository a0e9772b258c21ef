#pragma once

// The sample pages as reflow requests (page art, the word asset's owners, words and cuts, the
// ayah regions' markers) and the typesetter's layout record to check them against: each
// item's kind, line, box, baseline, ayah, word and contour range. Empty without the sample
// assets (SQ_SAMPLE_ASSET_DIR).

#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_words/mushaf_word_asset.h"
#include "features/quran/reflow/reflow_source.h"
#include "packages/mushaf_reflow/reflow_page.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <memory>
#include <optional>

namespace sq::testing {

struct LayoutItem
{
    QString kind; // "word", "basmala", "ayah_number", "ayah_frame", "surah_name", ...
    int line = -1;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool hasBox = false;
    double baseline = 0;
    int surah = 0, ayah = 0, word = 0;
    int firstContour = -1, endContour = -1;
};

struct LayoutLine
{
    QString kind; // "text", "header", "basmala"
    int surah = 0;
    double baseline = 0;
    double centre = 0;
};

struct LayoutPage
{
    int page = 0;
    double width = 0, height = 0;
    int textContours = 0;
    QList<LayoutLine> lines;
    QList<LayoutItem> items;
};

class ReflowSamplePages
{
public:
    static constexpr int kPages = 602;

    // Nothing without the sample assets (in `dir`, else SQ_SAMPLE_ASSET_DIR).
    static std::optional<ReflowSamplePages> open(QString dir = {})
    {
        if (dir.isEmpty())
            dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (dir.isEmpty() || !QFile::exists(dir + QStringLiteral("/layout/mushaf_libya_layout.json.gz")))
            return std::nullopt;
        ReflowSamplePages pages;
        pages.m_root = QDir(dir);
        pages.m_asset = MushafWordAsset::parse(
            unbrotli(read(pages.m_root.filePath(QStringLiteral("assets/data/mushaf_libya_words.bin.br"))), 64ll << 20));
        pages.m_map = parseLibyanMushafMap(read(pages.m_root.filePath(QStringLiteral("assets/data/mushaf_libya_ayah_regions.json.gz"))));
        const QByteArray layout = gunzip(read(pages.m_root.filePath(QStringLiteral("layout/mushaf_libya_layout.json.gz"))), 512ll << 20);
        pages.m_layout = QJsonDocument::fromJson(layout).object().value(QStringLiteral("pages")).toArray();
        return pages;
    }

    QByteArray art(int page) const
    {
        return read(m_root.filePath(QStringLiteral("assets/images/mushaf_libya/pages_svgz/%1.svgz").arg(page, 3, 10, QLatin1Char('0'))));
    }

    MushafPageWordsPtr wordsOf(int page) const { return m_asset->page(page); }
    const LibyanMushafMap& regions() const { return m_map; }

    // The pages a surah's sequence is built from: its own first page for Al-Fatiha, else the
    // page before it (which may end with its header or basmala), to its last page; and its
    // part pages, every fourth page from its fifth on when it spans more than 8 pages.
    std::pair<QList<int>, QSet<int>> pagesOfSurah(int surah) const
    {
        int first = 0, last = 0;
        for (const LibyanAyahRegion& ayah : m_map.ayahs()) {
            if (ayah.surah != surah)
                continue;
            for (const LibyanPageRegion& region : ayah.regions) {
                first = first == 0 ? region.page : std::min(first, region.page);
                last = std::max(last, region.page);
            }
        }
        QList<int> pages;
        for (int p = surah == 1 ? first : first - 1; p <= last; ++p)
            pages << p;
        QSet<int> parts;
        if (last - first + 1 > 8)
            for (int p = first + 4; p <= last; p += 4)
                parts.insert(p);
        return {pages, parts};
    }

    // The request the reflow source builds for the page (the app's own request builder).
    ReflowPageRequest request(int page) const
    {
        return reflowPageRequest(page, *wordsOf(page), art(page), m_map.ayahsOnPage(page));
    }

    LayoutPage layout(int page) const
    {
        const QJsonObject object = m_layout.at(page - 1).toObject();
        LayoutPage out;
        out.page = object.value(QStringLiteral("page")).toInt();
        out.width = object.value(QStringLiteral("width")).toDouble();
        out.height = object.value(QStringLiteral("height")).toDouble();
        out.textContours = object.value(QStringLiteral("textContours")).toInt();
        for (const QJsonValue& value : object.value(QStringLiteral("lines")).toArray()) {
            const QJsonObject line = value.toObject();
            out.lines.append({line.value(QStringLiteral("kind")).toString(), line.value(QStringLiteral("surah")).toInt(),
                              line.value(QStringLiteral("baseline")).toDouble(),
                              line.value(QStringLiteral("centre")).toDouble()});
        }
        for (const QJsonValue& value : object.value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = value.toObject();
            LayoutItem it;
            it.kind = item.value(QStringLiteral("kind")).toString();
            it.line = item.value(QStringLiteral("line")).toInt(-1);
            const QJsonArray box = item.value(QStringLiteral("box")).toArray();
            if (box.size() == 4) {
                it.hasBox = true;
                it.left = box[0].toDouble();
                it.top = box[1].toDouble();
                it.right = box[2].toDouble();
                it.bottom = box[3].toDouble();
            }
            it.baseline = item.value(QStringLiteral("baseline")).toDouble();
            const QStringList ayah = item.value(QStringLiteral("ayah")).toString().split(u':');
            if (ayah.size() == 2) {
                it.surah = ayah[0].toInt();
                it.ayah = ayah[1].toInt();
            }
            it.word = item.value(QStringLiteral("word")).toInt();
            const QJsonArray contours = item.value(QStringLiteral("contours")).toArray();
            if (contours.size() == 2) {
                it.firstContour = contours[0].toInt();
                it.endContour = contours[1].toInt();
            }
            out.items.append(it);
        }
        return out;
    }

private:
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QDir m_root;
    std::shared_ptr<const MushafWordAsset> m_asset;
    LibyanMushafMap m_map;
    QJsonArray m_layout;
};

} // namespace sq::testing
