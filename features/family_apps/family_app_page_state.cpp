/*
 * Turns the product catalogue into maps, lists and URLs that QML can show, and opens the store
 * links behind them. Choosing an id looks up the catalogue entry once; the page's getters then
 * work from that pointer on every call and come back empty without it. Screenshots take a slower
 * path: a URL is handed to the shared file cache, and the local file appears later through
 * sourceChanged.
 */
#include "features/family_apps/family_app_page_state.h"

#include "core/assets/asset_bundle.h"
#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "features/family_apps/family_apps.h"
#include "features/family_apps/family_shot_cache.h"


namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap familyLinkView(const FamilyStoreLink& link)
{
    return {{u"store"_s, familyStoreName(link.store)},
            {u"label"_s, familyStoreLabel(link.store)},
            {u"glyph"_s, familyStoreGlyph(link.store)}};
}

} // namespace

QUrl familyIconSource(const FamilyAppInfo& app)
{
    const QString file = app.iconAsset.isEmpty() ? QString() : AssetBundle::filePath(app.iconAsset);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

QVariantList FamilyCatalogueModel::rows() const
{
    QVariantList rows;
    for (const FamilyAppInfo& app : familyCatalogue()) {
        rows.append(QVariantMap{{u"id"_s, app.id},
                                {u"name"_s, app.name},
                                {u"tagline"_s, app.tagline},
                                {u"iconSource"_s, familyIconSource(app)},
                                {u"isThisSystem"_s, app.isThisSystem()},
                                {u"beta"_s, app.beta}});
    }
    return rows;
}

QUrl FamilyCatalogueModel::brandFontSource() const
{
    const QString file = AssetBundle::filePath(u"assets/fonts/fa-brands-400.ttf"_s);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

void FamilyAppPageState::setAppId(const QString& id)
{
    if (id == m_id)
        return;
    m_id = id;
    // The entry is borrowed, not copied, so it must outlive this object. An unknown id is still
    // kept in m_id, with a null entry.
    m_app = familyAppById(id);
    emit changed();
}

QVariantMap FamilyAppPageState::primaryLink() const
{
    if (!m_app)
        return {};
    const auto primary = FamilyApps::primaryFor(*m_app, FamilyApps::platformStore());
    return primary ? familyLinkView(*primary) : QVariantMap();
}

QList<FamilyStoreLink> FamilyAppPageState::others() const
{
    if (!m_app)
        return {};
    const auto platform = FamilyApps::platformStore();
    const auto primary = FamilyApps::primaryFor(*m_app, platform);
    QList<FamilyStoreLink> links = FamilyApps::linksFor(*m_app, platform);
    // The primary link is the first own-store one; only that one leaves the list.
    if (primary) {
        // The index guard covers a primary link that is not in the list. With links A, B, C and
        // primary B, the result is A, C.
        const qsizetype at = links.indexOf(*primary);
        if (at >= 0)
            links.removeAt(at);
    }
    return links;
}

QVariantList FamilyAppPageState::otherLinks() const
{
    QVariantList views;
    for (const FamilyStoreLink& link : others())
        views.append(familyLinkView(link));
    return views;
}

QString FamilyAppPageState::otherLinksLabel() const
{
    if (others().isEmpty())
        return {};
    // The word "other" makes sense only beside a primary link, so without one the label simply
    // says where to get the app.
    return primaryLink().isEmpty() ? u"احصل عليه من"_s : u"منصّات أخرى"_s;
}

QVariantList FamilyAppPageState::shotUrls() const
{
    QVariantList urls;
    if (m_app) {
        for (const QUrl& url : m_app->shotUrls(familyWebBase()))
            urls.append(url);
    }
    return urls;
}

QString FamilyAppPageState::versionText() const
{
    if (!m_app || !m_app->version || m_app->version->isEmpty())
        return {};
    return formatNumerals(u"الإصدار "_s + *m_app->version);
}

bool FamilyAppPageState::openPrimary() const
{
    if (!m_app)
        return false;
    const auto platform = FamilyApps::platformStore();
    const auto primary = FamilyApps::primaryFor(*m_app, platform);
    return primary && FamilyApps::open(*primary, platform);
}

bool FamilyAppPageState::openOther(int index) const
{
    // Rebuilds the list behind otherLinks(), so an index from QML means the same link. An index
    // outside the list opens nothing.
    const QList<FamilyStoreLink> links = others();
    if (index < 0 || index >= links.size())
        return false;
    return FamilyApps::open(links.at(index), FamilyApps::platformStore());
}

bool FamilyAppPageState::openUrl(const QString& url) const
{
    return FamilyApps::openUrl(url);
}

void FamilyShotSource::setUrl(const QUrl& url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    // Each change of URL takes a new number, and an answer carrying an old one is ignored. If A
    // starts as 1 and B as 2, A's late file cannot replace B's.
    const int serial = ++m_serial;
    const bool hadSource = !m_source.isEmpty() || m_missing;
    m_source = QUrl();
    m_missing = false;
    if (hadSource)
        emit sourceChanged();
    // The number has already moved on, so clearing the URL also drops a fetch still under way.
    if (url.isEmpty())
        return;
    whenFinished(this, FamilyShotCache::shared().file(url), [serial](FamilyShotSource& self, QFuture<QString> done) {
        if (serial != self.m_serial)
            return;
        QString path;
        try {
            // A cancelled future may hold no result, and a failed one throws here. Both leave the
            // path empty, which is reported as missing.
            if (done.resultCount() > 0)
                path = done.result();
        } catch (...) {
        }
        self.m_source = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
        self.m_missing = path.isEmpty();
        emit self.sourceChanged();
    });
}

void FamilyShotSource::decodeFailed()
{
    if (m_url.isEmpty())
        return;
    FamilyShotCache::shared().discard(m_url);
    // Moves the number on so that an answer still under way cannot undo the missing state set
    // here.
    ++m_serial;
    m_source = QUrl();
    m_missing = true;
    emit sourceChanged();
}

} // namespace sq
