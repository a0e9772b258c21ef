#pragma once

// What the family-apps views show of the catalogue: the section's rows, one product page's
// facts and links, and one screenshot's file. In QML: FamilyCatalogue (singleton),
// FamilyAppPageState and FamilyShotSource.

#include "features/family_apps/family_catalogue.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// "file:" URL of a row's icon under the asset root; empty when the asset is missing.
QUrl familyIconSource(const FamilyAppInfo& app);

class FamilyCatalogueModel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FamilyCatalogue)
    QML_SINGLETON
    // One map per row: id, name, tagline, iconSource, isThisSystem, beta.
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    // The icon font's brands set (the stores' glyphs) under the asset root; empty without it.
    Q_PROPERTY(QUrl brandFontSource READ brandFontSource CONSTANT)

public:
    using QObject::QObject;
    QVariantList rows() const;
    QUrl brandFontSource() const;
};

class FamilyAppPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY changed)
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString tagline READ tagline NOTIFY changed)
    Q_PROPERTY(QUrl iconSource READ iconSource NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QStringList features READ features NOTIFY changed)
    Q_PROPERTY(QString platforms READ platforms NOTIFY changed)
    Q_PROPERTY(bool isThisSystem READ isThisSystem NOTIFY changed)
    Q_PROPERTY(bool beta READ beta NOTIFY changed)
    Q_PROPERTY(bool showShare READ showShare NOTIFY changed)
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)
    // The primary link as {store, label, glyph}, empty without one; the others in order.
    Q_PROPERTY(QVariantMap primaryLink READ primaryLink NOTIFY changed)
    Q_PROPERTY(QVariantList otherLinks READ otherLinks NOTIFY changed)
    Q_PROPERTY(QString otherLinksLabel READ otherLinksLabel NOTIFY changed)
    Q_PROPERTY(QVariantList shotUrls READ shotUrls NOTIFY changed)
    Q_PROPERTY(bool showWhatsNew READ showWhatsNew NOTIFY changed)
    Q_PROPERTY(QStringList whatsNew READ whatsNew NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(bool showWebsite READ showWebsite NOTIFY changed)
    Q_PROPERTY(QString website READ website NOTIFY changed)
    Q_PROPERTY(QString privacyUrl READ privacyUrl NOTIFY changed)

public:
    using QObject::QObject;

    QString appId() const { return m_id; }
    void setAppId(const QString& id);
    bool known() const { return m_app != nullptr; }
    QString name() const { return m_app ? m_app->name : QString(); }
    QString tagline() const { return m_app ? m_app->tagline : QString(); }
    QUrl iconSource() const { return m_app ? familyIconSource(*m_app) : QUrl(); }
    QString description() const { return m_app ? m_app->description : QString(); }
    QStringList features() const { return m_app ? m_app->features : QStringList(); }
    QString platforms() const { return m_app ? m_app->platforms : QString(); }
    bool isThisSystem() const { return m_app && m_app->isThisSystem(); }
    bool beta() const { return m_app && m_app->beta; }
    bool showShare() const { return m_app && m_app->shareUrl && !m_app->beta; }
    QString shareText() const { return m_app ? m_app->shareText() : QString(); }
    QVariantMap primaryLink() const;
    QVariantList otherLinks() const;
    QString otherLinksLabel() const;
    QVariantList shotUrls() const;
    bool showWhatsNew() const { return m_app && (m_app->isThisSystem() || !m_app->whatsNew.isEmpty()); }
    QStringList whatsNew() const { return m_app ? m_app->whatsNew : QStringList(); }
    // "الإصدار " and the version through the numerals formatter; empty without a version.
    QString versionText() const;
    bool showWebsite() const { return m_app && m_app->website && !m_app->beta; }
    QString website() const { return m_app ? m_app->website.value_or(QString()) : QString(); }
    QString privacyUrl() const { return m_app ? m_app->privacyUrl : QString(); }

    // The primary link, and the others by their index in otherLinks; true once one opened.
    Q_INVOKABLE bool openPrimary() const;
    Q_INVOKABLE bool openOther(int index) const;
    Q_INVOKABLE bool openUrl(const QString& url) const;

signals:
    void changed();

private:
    QList<FamilyStoreLink> others() const;

    QString m_id;
    const FamilyAppInfo* m_app = nullptr;
};

// One screenshot's file from the shared cache: `source` is empty until it is on disk and
// again when there is none. A file the image view could not decode is handed back with
// `decodeFailed`, which deletes it, so the next view fetches it again.
class FamilyShotSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(bool missing READ missing NOTIFY sourceChanged)

public:
    using QObject::QObject;
    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    QUrl source() const { return m_source; }
    bool missing() const { return m_missing; }
    Q_INVOKABLE void decodeFailed();

signals:
    void urlChanged();
    void sourceChanged();

private:
    QUrl m_url;
    QUrl m_source;
    bool m_missing = false;
    int m_serial = 0;
};

} // namespace sq
