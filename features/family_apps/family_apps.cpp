/*
 * Orders a product's store links, picks the own store's link and hands addresses to a URL handler.
 * `open` walks a link's URLs through `openUrl`, which parses strictly, asks `isOpenable` and then
 * calls the installed handler or, without one, QDesktopServices. The accepted store schemes are
 * gathered from the catalogue once and kept, so the catalogue in force has to be settled before
 * the first store scheme is checked.
 */
#include "features/family_apps/family_apps.h"

#include "core/platform/debug_log.h"

#include <QtCore/QSet>
#include <QtGui/QDesktopServices>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

FamilyApps::UrlHandler& familyUrlHandler()
{
    static FamilyApps::UrlHandler handler;
    return handler;
}

// Schemes never handed on, whatever a catalogue row says.
bool isRefusedFamilyScheme(const QString& scheme)
{
    static const QSet<QString> refused{u"http"_s, u"file"_s, u"javascript"_s, u"vbscript"_s,
                                       u"data"_s, u"ftp"_s, u"about"_s, u"blob"_s};
    return refused.contains(scheme);
}

const QSet<QString>& catalogueStoreSchemes()
{
    // The shipped catalogue's one row has no links, so there the set is empty and only https
    // passes; the fixture gives itms-apps, market and macappstore.
    static const QSet<QString> schemes = [] {
        QSet<QString> found;
        for (const FamilyAppInfo& row : familyCatalogue()) {
            for (const FamilyStoreLink& link : row.links) {
                for (const QString& text : link.urls) {
                    const QString scheme = QUrl(text).scheme().toLower();
                    if (!scheme.isEmpty() && scheme != u"https"_s && !isRefusedFamilyScheme(scheme))
                        found.insert(scheme);
                }
            }
        }
        return found;
    }();
    return schemes;
}

} // namespace

std::optional<FamilyStore> FamilyApps::platformStore()
{
    return FamilyStore::windows;
}

QList<FamilyStoreLink> FamilyApps::linksFor(const FamilyAppInfo& app, std::optional<FamilyStore> platform)
{
    QList<FamilyStoreLink> links;
    if (app.isThisSystem() || app.beta)
        return links;
    if (platform) {
        for (const FamilyStoreLink& link : app.links) {
            if (link.store == *platform)
                links.append(link);
        }
    }
    // The own store's links are already in, so they are skipped here and none appears twice. For
    // the fixture's adhkar row on windows the result is windows, appStore, googlePlay,
    // macAppStore.
    for (const FamilyStoreLink& link : app.links) {
        if (!platform || link.store != *platform)
            links.append(link);
    }
    return links;
}

std::optional<FamilyStoreLink> FamilyApps::primaryFor(const FamilyAppInfo& app, std::optional<FamilyStore> platform)
{
    if (!platform)
        return std::nullopt;
    for (const FamilyStoreLink& link : linksFor(app, platform)) {
        if (link.store == *platform)
            return link;
    }
    return std::nullopt;
}

bool FamilyApps::open(const FamilyStoreLink& link, std::optional<FamilyStore> platform)
{
    const QStringList tries = platform && link.store == *platform ? link.urls : QStringList{link.webUrl()};
    for (const QString& url : tries) {
        // A link without URLs gives an empty web URL, which is passed over, so `open` ends in
        // false.
        if (!url.isEmpty() && openUrl(url))
            return true;
    }
    return false;
}

bool FamilyApps::isOpenable(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return !url.host().isEmpty();
    return !isRefusedFamilyScheme(scheme) && catalogueStoreSchemes().contains(scheme);
}

bool FamilyApps::openUrl(const QString& text)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it, and `isOpenable`
    // then refuses it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isOpenable(url)) {
        debugLog(u"family apps: "_s, u"link refused: "_s + url.scheme());
        return false;
    }
    // An exception from the handler counts as not opened, so `open` goes on to the link's next
    // URL.
    try {
        if (const UrlHandler& handler = familyUrlHandler())
            return handler(url);
        return QDesktopServices::openUrl(url);
    } catch (...) {
        return false;
    }
}

void FamilyApps::setUrlHandlerForTesting(UrlHandler handler)
{
    familyUrlHandler() = std::move(handler);
}

} // namespace sq
