#pragma once

// What the sync service announces to the home notices: a newer version of the program (with
// whether and when it is due again) and the maker's broadcast messages (with the one to show).
// Pure values and rules; the engines that fetch and offer them come with the notices.

#include "core/json/json_value.h"
#include "packages/whats_new/whats_new_catalogue.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace sq {

// "1.4.0+37" → "1.4.0" and 37; a text without "+" or with an unreadable build has no build.
struct SplitVersion
{
    QString version;
    std::optional<qint64> build;
    bool operator==(const SplitVersion&) const = default;
};
SplitVersion splitVersion(const QString& text);

struct UpdateAnnouncement
{
    QString id;
    QString version;
    std::optional<qint64> build;
    bool required = false;
    std::optional<QString> storeUrl;
    QString title;
    QString body;
    QList<WhatsNewItem> items;

    // Throws JsonFormatError "app update without an id" when "id" is no text or empty; a
    // "latest" that is no object counts as empty, items that are no object or no item are
    // skipped.
    static UpdateAnnouncement fromJson(const JsonObject& object);
    // The reply's announcement; none when the bytes are no object or no announcement.
    static std::optional<UpdateAnnouncement> parse(QByteArrayView bytes);
    // By builds when both are known, else by versions (an empty announced version is newer).
    bool isNewerThan(const QString& installedVersion, std::optional<qint64> installedBuild) const;
    bool operator==(const UpdateAnnouncement&) const = default;
};

// What the preferences remember of earlier showings of an announcement.
struct UpdateShowings
{
    static constexpr int kMostShowings = 3;
    static constexpr qint64 kApartMs = 3LL * 24 * 3600 * 1000;

    bool seen = false;
    int shownCount = 0;
    std::optional<qint64> snoozedAtMs;
};

// Due: newer, and then required or asked for (an update push), or not yet seen, or seen fewer
// than three times and at least three days after the last showing or «لاحقًا».
bool updateShouldShow(const UpdateAnnouncement& announcement, bool asked, const QString& installedVersion,
                      std::optional<qint64> installedBuild, qint64 nowMs, const UpdateShowings& showings);
// The remembered showings once it has been shown once more at `nowMs`.
UpdateShowings updateShowingRecorded(const UpdateShowings& before, qint64 nowMs);

struct BroadcastButton
{
    QString label;
    // Exactly one of the two: an https address, or a route of the program.
    std::optional<QUrl> url;
    std::optional<QString> route;
    bool operator==(const BroadcastButton&) const = default;
};

struct BroadcastMessage
{
    QString id;
    QString title;
    QString body;
    std::optional<QString> icon;
    std::optional<BroadcastButton> button;
    std::optional<QDateTime> expiresAt;

    // Throws JsonFormatError "broadcast without an id or a title".
    static BroadcastMessage fromJson(const JsonObject& object);
    bool expired(const QDateTime& now) const { return expiresAt && !(now < *expiresAt); }
    bool operator==(const BroadcastMessage&) const = default;
};

// The "broadcasts" of a reply in its order, the unusable ones skipped; empty when the bytes are
// no such reply.
QList<BroadcastMessage> parseBroadcasts(QByteArrayView bytes);
// The live message named by `id` (seen or not), else the first live one not seen.
std::optional<BroadcastMessage> pickBroadcast(const std::optional<QString>& id, const QList<BroadcastMessage>& messages,
                                              const QDateTime& now, const std::function<bool(const QString&)>& seen);

} // namespace sq
