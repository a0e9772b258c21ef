#pragma once

// The release notes the program ships ("assets/data/whats_new.json"): its releases newest
// first, each with what it brought, and the order of version texts every home notice shares
// ("1.4.0+37": the version name, "+" and the build number).

#include "core/json/json_value.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

// Negative, zero or positive as `a` is older than, equal to or newer than `b`: the dotted
// numbers in turn (a missing or unreadable one counts as 0, so "1.2" equals "1.2.0" and
// "1.10" is after "1.9"), then the builds, only when both have one.
int compareWhatsNewVersions(const QString& a, const QString& b);

struct WhatsNewItem
{
    QString icon;
    QString title;
    QString subtitle;
    QString body;

    // Texts or null (empty); anything else throws JsonFormatError.
    static WhatsNewItem fromJson(const JsonObject& object);
    bool operator==(const WhatsNewItem&) const = default;
};

struct WhatsNewRelease
{
    QString version;
    std::optional<QString> shownLabel;
    QList<WhatsNewItem> items;

    // The label when the release has one, else the version before its "+" ("1.4.0").
    QString label() const;
    static WhatsNewRelease fromJson(const JsonObject& object);
    bool operator==(const WhatsNewRelease&) const = default;
};

struct WhatsNewCatalogue
{
    static constexpr auto kAssetPath = "assets/data/whats_new.json";

    QList<WhatsNewRelease> releases; // newest first

    // Releases without a version or without items dropped, the rest newest first (equal
    // versions keep the file's order). A value of the wrong type anywhere throws.
    static WhatsNewCatalogue fromJson(const JsonValue& root);
    // The catalogue of the bytes; empty when they are not one (never throws).
    static WhatsNewCatalogue parse(QByteArrayView bytes);
    // The packaged asset; empty on any failure (never fails).
    static QFuture<WhatsNewCatalogue> load(const QString& path = QString::fromLatin1(kAssetPath));

    // The newest release not newer than `installed`.
    std::optional<WhatsNewRelease> latestFor(const QString& installed) const;
    // Every release strictly older than `release`, newest first.
    QList<WhatsNewRelease> before(const WhatsNewRelease& release) const;

    bool operator==(const WhatsNewCatalogue&) const = default;
};

} // namespace sq
