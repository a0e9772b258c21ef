#pragma once

// What the release-notes sheet shows: the release view (the app icon, «ما الجديد», the
// version and the release's items) or the archive (every earlier release under its version
// pill), the rows of each in order with their texts already through the numeral formatter,
// and where its buttons lead. It opens on the archive exactly when it has no release. UI
// thread; the sheet view binds to it.

#include "packages/whats_new/whats_new_catalogue.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// A release as the sheet's properties carry it: "version", "label" and "items" (each with
// "icon", "title", "subtitle", "body").
QVariantMap whatsNewReleaseMap(const WhatsNewRelease& release);
QVariantList whatsNewReleaseList(const QList<WhatsNewRelease>& releases);

class WhatsNewSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A release map, or nothing: the sheet opened on the archive.
    Q_PROPERTY(QVariant release READ release WRITE setRelease NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList previous READ previous WRITE setPrevious NOTIFY rowsChanged)
    Q_PROPERTY(bool archive READ archive NOTIFY rowsChanged)
    // Each row: "kind" (icon, title, version, empty, pill, item) and its texts.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool showsPrevious READ showsPrevious NOTIFY rowsChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY rowsChanged)
    // Grows at each switch of view: the rows rise in again.
    Q_PROPERTY(int viewRevision READ viewRevision NOTIFY rowsChanged)

public:
    explicit WhatsNewSheetState(QObject* parent = nullptr);

    QVariant release() const { return m_release; }
    void setRelease(const QVariant& release);
    QVariantList previous() const { return m_previous; }
    void setPrevious(const QVariantList& previous);
    bool hasRelease() const;
    bool archive() const { return m_archive.value_or(!hasRelease()); }
    QVariantList rows() const;
    bool showsPrevious() const { return !archive() && !m_previous.isEmpty(); }
    QString primaryLabel() const;
    int viewRevision() const { return m_revision; }

    // «عرض التحديثات السابقة»: from the release view to the archive.
    Q_INVOKABLE void showArchive();
    // «متابعة» closes; «رجوع» goes back to the release, or closes a sheet opened on the archive.
    Q_INVOKABLE void pressPrimary();

signals:
    void rowsChanged();
    void closeRequested();

private:
    void setArchive(bool archive);

    QVariant m_release;
    QVariantList m_previous;
    std::optional<bool> m_archive;
    int m_revision = 0;
};

} // namespace sq
