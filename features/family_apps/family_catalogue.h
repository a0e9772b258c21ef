#pragma once

// The maker's products as the settings list them: the stores a product comes from, one way to
// get it from one store, and one catalogue row. The catalogue is constant and built into the
// program; nothing of it is fetched.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace sq {

// In this order.
enum class FamilyStore { appStore, macAppStore, googlePlay, windows };

// "App Store", "Mac App Store", "Google Play", "Windows": the stores' own Latin names.
QString familyStoreLabel(FamilyStore store);
// The brand glyph of the icon font's brands set.
int familyStoreGlyph(FamilyStore store);
// The store name as written in code ("googlePlay"), for views and logs.
QString familyStoreName(FamilyStore store);

// One way to get a product from one store: the URLs to try on the store's own platform (a
// native store scheme first where the store has one, the web address of the same page last).
// A `windows` link holds one URL, the installer's download page on the maker's web host.
struct FamilyStoreLink
{
    FamilyStore store = FamilyStore::windows;
    QStringList urls;

    // The last of `urls`; empty when there are none.
    QString webUrl() const { return urls.isEmpty() ? QString() : urls.last(); }
    bool operator==(const FamilyStoreLink&) const = default;
};

// The application id of this system itself.
inline constexpr auto kThisSystemPackageId = "com.quillmerra.sadafiyyahquran";
// This system's site and its pages in the two phone stores (its row's share address is the
// site; the app's own share text names all three).
inline constexpr auto kThisSystemSiteUrl = "https://sadafiyyah.app";
inline constexpr auto kThisSystemAppStoreUrl = "https://apps.apple.com/app/sadafiyyah-quran";
inline constexpr auto kThisSystemGooglePlayUrl =
    "https://play.google.com/store/apps/details?id=com.quillmerra.sadafiyyahquran";

// One catalogue row.
struct FamilyAppInfo
{
    QString id;
    QString name;
    QString packageId;
    QString iconAsset; // under "assets/images/family/"
    QString tagline;
    QString description;
    QStringList features;
    QString platforms;
    QString privacyUrl;
    QString shotsId;  // the product's screenshot folder on the maker's web host
    int shotCount = 0; // numbered from 1
    QList<FamilyStoreLink> links;
    std::optional<QString> shareUrl;
    std::optional<QString> website;
    std::optional<QString> version;
    QStringList whatsNew;
    bool beta = false;

    // base + "/apps/" + shotsId + "/" + n + ".webp" for n = 1 .. shotCount, built as path
    // segments: a folder name holding "/" or "?" stays one (encoded) segment.
    QList<QUrl> shotUrls(const QUrl& webBase) const;
    // name + ": " + tagline + ".\n" + shareUrl (empty shareUrl when there is none).
    QString shareText() const;
    bool isThisSystem() const { return packageId == QLatin1String(kThisSystemPackageId); }
};

// "آيفون وآيباد · ماك · أندرويد · ويندوز", every row's platforms.
QString familyPlatformsText();

// The shipped catalogue: this system's row alone until the maker supplies the other two.
QList<FamilyAppInfo> shippedFamilyCatalogue();
// A catalogue for tests and the test screens: a row with a `windows` link and others, this
// system, a beta row and a row without a share address.
QList<FamilyAppInfo> fixtureFamilyCatalogue();
// The catalogue in force: the fixture in test mode when SQ_FAMILY_CATALOGUE is "fixture",
// else the shipped one. Read once.
const QList<FamilyAppInfo>& familyCatalogue();
const FamilyAppInfo* familyAppById(const QString& id);

// The host under which the screenshot folders lie; start-up hands it in (the default is the
// maker's web host).
QUrl familyWebBase();
void setFamilyWebBase(const QUrl& base);

} // namespace sq
