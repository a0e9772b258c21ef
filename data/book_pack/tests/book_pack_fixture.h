#pragma once

// Small printed book packs written on the spot for the tests: a manifest over N pages (with
// their digests), a text file, and whatever extra or hostile entries a test adds.

#include "core/zip/zip_writer.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPair>

#include <functional>

namespace sq::book_pack_testing {

inline QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

struct PackSpec
{
    int pages = 3;
    QByteArray generation = "one"; // written into every page, so two installs differ
    QString id = QStringLiteral("reviv_alghamr");
    bool textDigest = true;
    bool includeText = true;
    bool includeManifest = true;
    // Changes the manifest object before it is written.
    std::function<void(QJsonObject&)> editManifest;
    // Entries added after the pack's own, in order.
    QList<QPair<QString, QByteArray>> extra;
    QList<QString> symlinks;
    // The bytes of each page; unset: a line of text naming the page and the generation.
    std::function<QByteArray(int page)> pageContent;
};

inline QByteArray pageBytes(const QByteArray& generation, int page)
{
    return "page " + QByteArray::number(page) + " of " + generation;
}

inline QByteArray textBytes()
{
    return QStringLiteral(R"({"1":["كتاب مطبوع — عيّنة مولَّدة"],"2":["بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ","سطر ثان"],"3":["ٱلرَّحْمَٰنِ"]})").toUtf8();
}

// Writes the pack and answers its digest.
inline QString writePack(const QString& path, const PackSpec& spec = {})
{
    auto content = [&spec](int p) { return spec.pageContent ? spec.pageContent(p) : pageBytes(spec.generation, p); };
    QJsonArray pages;
    for (int p = 1; p <= spec.pages; ++p) {
        QJsonObject e{{"page", p}, {"file", QStringLiteral("pages/%1.svg.br").arg(p, 3, 10, QLatin1Char('0'))},
                      {"sha256", sha256Of(content(p))}};
        if (p > 1)
            e.insert("folio", p - 1);
        pages.append(e);
    }
    QJsonObject text{{"file", "text.json"}};
    if (spec.textDigest)
        text.insert("sha256", sha256Of(textBytes()));
    QJsonObject manifest{{"format", "book-pages"}, {"format_version", 2}, {"id", spec.id}, {"version", 1},
                         {"title", QStringLiteral("كتاب (عيّنة)")}, {"text", text}, {"pages", pages}};
    if (spec.editManifest)
        spec.editManifest(manifest);
    {
        ZipWriter zip(path);
        if (spec.includeManifest)
            zip.add("manifest.json", QJsonDocument(manifest).toJson());
        for (int p = 1; p <= spec.pages; ++p)
            zip.add(QStringLiteral("pages/%1.svg.br").arg(p, 3, 10, QLatin1Char('0')), content(p));
        if (spec.includeText)
            zip.add("text.json", textBytes());
        for (const auto& [name, bytes] : spec.extra)
            zip.add(name, bytes);
        for (const QString& link : spec.symlinks)
            zip.add(link, "/etc/passwd", 0, ZipWriter::Kind::Symlink);
        zip.close();
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return sha256Of(f.readAll());
}

} // namespace sq::book_pack_testing
