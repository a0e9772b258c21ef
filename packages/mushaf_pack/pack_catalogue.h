#pragma once

// The pack catalogue: which page patches and mushaf packs exist. A built-in table names the
// catalogue's file and the base addresses it is fetched from; PackCatalogue fetches it from
// every source, trusts only a copy carrying a detached Ed25519 signature (file name + ".sig")
// by one of the trusted public keys, keeps the newest by "seq" and caches it with its
// signature. A forged catalogue would name any patch's size, digest and addresses, so nothing
// of an unsigned one is read.

#include "core/json/json_value.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

class HttpClient;

inline constexpr qint64 kPackCatalogueMaxBytes = 1ll << 20;
inline constexpr qint64 kPackCatalogueSignatureBytes = 64;
inline constexpr int kPackCatalogueFetchMs = 12000;

// A page-patch row ("kind" "patch").
struct PagePatchRow
{
    QString oid;
    QString app;
    qint64 seq = 0;
    qint64 bytes = 0;
    QString sha256;
    QString base;
    QString artwork;
    QStringList sources; // each base address followed by the oid

    // Throws JsonFormatError for a missing or mistyped key, or an oid that is not
    // [A-Za-z0-9._-]{1,128} without "..".
    static PagePatchRow fromRow(const JsonValue& row, const QStringList& baseAddresses);
    friend bool operator==(const PagePatchRow&, const PagePatchRow&) = default;
};

enum class CatalogueStatus { ready, soon };

// A mushaf pack row (every other "kind").
struct CatalogueEntry
{
    QString id;
    QString version = QStringLiteral("0");
    QString url; // always empty
    qint64 bytes = 0;
    QString sha256;
    CatalogueStatus status = CatalogueStatus::ready;
    QString nameAr;
    QString riwayaAr;
    qint64 pages = 0;
    qint64 totalAyahs = 0;
    std::optional<QString> minAppVersion;
    std::optional<QString> noticeAr;
    std::optional<QString> rasmAr;
    QString oid;
    QStringList sources;

    // Throws JsonFormatError as PagePatchRow::fromRow does.
    static CatalogueEntry fromRow(const JsonValue& row, const QStringList& baseAddresses);
    // Without the oid and the sources; "status" only when soon, the optional texts where present.
    JsonValue toJson() const;
};

struct PackSourceTable
{
    // Empty: there is no catalogue.
    QString catalogueName;
    QStringList sources;
    QList<JsonValue> builtInRows;

    // The page-patch rows among the built-in rows, in row order.
    QList<PagePatchRow> builtInPatches() const;
};

struct PackCatalogueResult
{
    qint64 seq = 0;
    QList<PagePatchRow> patches;
};

// True when `signature` is a 64-byte Ed25519 signature of `bytes` by one of the 32-byte keys.
bool verifyPackCatalogueSignature(QByteArrayView bytes, QByteArrayView signature,
                                  const QList<QByteArray>& trustedKeys);
// The catalogue document read strictly; throws JsonFormatError. No signature is checked.
PackCatalogueResult readPackCatalogue(QByteArrayView bytes, const QStringList& baseAddresses);

class PackCatalogue
{
public:
    // `cacheFolder` is "mushaf_patch/k" under the application-support folder in the program.
    PackCatalogue(PackSourceTable table, QString cacheFolder, HttpClient& http, QList<QByteArray> trustedKeys);

    // The newest verified catalogue of the cache and every source, or none. Never fails.
    QFuture<std::optional<PackCatalogueResult>> load();
    // The cached catalogue, verified and opened, or none.
    QFuture<std::optional<PackCatalogueResult>> cached();

    const PackSourceTable& table() const { return m_table; }

private:
    PackSourceTable m_table;
    QString m_cacheFolder;
    HttpClient& m_http;
    QList<QByteArray> m_trustedKeys;
};

} // namespace sq
