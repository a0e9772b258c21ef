#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

// One edition whose rights the about screen states, with its logo when the application ships
// one (a ".svg" logo is drawn as a picture, tinted when asked).
struct AboutRightsEntry
{
    QString edition;
    QString rights;
    QString logoAsset;
    double logoWidth = 44;
    bool tint = false;
};

// The about screen's content: the application icon (empty: the splash screen's mark stands
// in), the version line ("الإصدار" until the version information has loaded), the source
// lines, the rights of the printed edition and the privacy sentence. Reads, never writes.
class AppAboutState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl iconSource READ iconSource CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY versionLineChanged)
    Q_PROPERTY(QStringList sources READ sources CONSTANT)
    Q_PROPERTY(QVariantList rights READ rightsValue CONSTANT)
    Q_PROPERTY(QString privacyText READ privacyText CONSTANT)

public:
    static constexpr auto kIconAsset = "assets/images/app_icon.png";

    explicit AppAboutState(QObject* parent = nullptr);

    QUrl iconSource() const;
    QString versionLine() const { return m_versionLine; }
    static QStringList sources();
    static QList<AboutRightsEntry> rights();
    QVariantList rightsValue() const;
    static QString privacyText();

signals:
    void versionLineChanged();

private:
    QString m_versionLine;
};

} // namespace sq
