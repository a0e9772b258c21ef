/*
 * Builds a small page patch from packaged assets and installs it as the active one. The page art
 * is inflated, its paper fill swapped and the result packed with a manifest that carries the word
 * asset's artwork number. Installing writes the pack first and then a JSON record with the same
 * oid, sequence and artwork number. Failures surface as exceptions.
 */
#include "tools/sample_assets/patch_sample.h"

#include "core/compression/compression.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <stdexcept>

namespace sq::sample_assets {

namespace {

constexpr qint64 kPatchSampleInflateCap = 64ll << 20;
const QString kPatchPageKey = QStringLiteral("assets/images/mushaf_libya/pages_svgz/003.svgz");
const QString kPatchWordsKey = QStringLiteral("assets/data/mushaf_libya_words.bin.br");
const QString kPatchOid = QStringLiteral("sample-page-3-gold");

// The artwork number of a word asset of format 2, as patches name it.
QString artworkOfWords(const QByteArray& compressed)
{
    const QByteArray words = unbrotli(compressed, kPatchSampleInflateCap);
    // The artwork number occupies bytes 14 to 17, hence the minimum of 18; the format is the
    // 16-bit value at byte 4.
    if (words.size() < 18 || qFromLittleEndian<quint16>(words.constData() + 4) != 2)
        throw std::runtime_error("the word asset carries no artwork number");
    const quint32 artwork = qFromLittleEndian<quint32>(words.constData() + 14);
    // Eight lower-case hex digits, zero-padded: 0x1A2B becomes "00001a2b".
    return QStringLiteral("%1").arg(artwork, 8, 16, QLatin1Char('0'));
}

// Layout: the 9-byte tag, a little-endian 32-bit index length, the JSON index, then the members'
// bytes end to end.
QByteArray packOf(const QList<QPair<QString, QByteArray>>& members)
{
    QJsonObject index;
    QByteArray data;
    for (const auto& [name, bytes] : members) {
        // Offsets count from the start of the data, not of the pack: members of 10 and 20 bytes
        // get offsets 0 and 10. QJsonObject sorts its keys, so index order may differ from data
        // order.
        index.insert(name, QJsonArray{qint64(data.size()), qint64(bytes.size()), QString()});
        data += bytes;
    }
    const QByteArray indexText = QJsonDocument(index).toJson(QJsonDocument::Compact);
    QByteArray out("RIDUZODU1");
    char length[4];
    qToLittleEndian<quint32>(quint32(indexText.size()), length);
    out.append(length, 4);
    return out + indexText + data;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return file.readAll();
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file
    // intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

} // namespace

QString samplePatchArtwork(const QByteArray& words)
{
    return artworkOfWords(words);
}

QByteArray samplePatchPack(const QByteArray& pageArt, const QByteArray& words, qint64 seq)
{
    QByteArray svg = inflateDetected(pageArt, kPatchSampleInflateCap);
    // The paper is the first group of every page; only its fill changes.
    const QByteArray paper = "<g fill=\"var(--mushaf-bg,#FBF6E9)\">";
    const qsizetype at = svg.indexOf(paper);
    if (at < 0)
        throw std::runtime_error("page 3's art has no paper path");
    svg.replace(at, paper.size(), "<g fill=\"var(--mushaf-gold,#B8912F)\">");
    const QString artwork = artworkOfWords(words);
    // Base and artwork are the same number because the patch keeps the artwork it applies to.
    const QJsonObject manifest{{"oid", kPatchOid}, {"seq", seq}, {"base", artwork}, {"artwork", artwork}};
    return packOf({{QStringLiteral("manifest.json"), QJsonDocument(manifest).toJson(QJsonDocument::Compact)},
                   {kPatchPageKey, gzipCompress(svg, 9)}});
}

QString writePatchSample(const QString& assetRoot, const QString& supportFolder, const QString& build)
{
    const QDir assets(assetRoot);
    // Uses the default seq of 1, which the record below repeats as a literal; change both
    // together.
    const QByteArray pack = samplePatchPack(readWhole(assets.filePath(kPatchPageKey)),
                                            readWhole(assets.filePath(kPatchWordsKey)));
    const QString folder = QDir(supportFolder).filePath(QStringLiteral("mushaf_patch"));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("cannot create " + folder).toStdString());
    // The store's local name of the active stage.
    const QByteArray local =
        QCryptographicHash::hash("mushaf-pack:page-patch-active", QCryptographicHash::Sha256).toHex().left(32);
    // The pack goes first, so if writing it throws, no new record is written.
    writeWhole(QDir(folder).filePath(QString::fromLatin1(local)), pack);
    // Written by hand to keep the record's key order.
    const auto text = [](const QString& value) {
        // Wrapping the value in an array lets Qt quote and escape it; cutting the first and last
        // characters removes the brackets, so ["a"] leaves "a" with its quotes.
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    const QByteArray record = "{\"oid\":" + text(kPatchOid) + ",\"seq\":1,\"build\":" + text(build) +
                              ",\"artwork\":" + text(artworkOfWords(readWhole(assets.filePath(kPatchWordsKey)))) + "}";
    writeWhole(QDir(folder).filePath(QStringLiteral("page-patch-active.json")), record);
    return folder;
}

} // namespace sq::sample_assets
