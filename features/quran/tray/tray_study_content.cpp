#include "features/quran/tray/tray_study_content.h"

#include "core/registry/service_registry.h"

#include <QtCore/QMetaEnum>

namespace sq {

QString traySectionName(TraySection section)
{
    const char* key = QMetaEnum::fromType<TraySection>().valueToKey(int(section));
    QString name = QString::fromLatin1(key ? key : "");
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

TrayStudyContent& TrayStudyContent::shared()
{
    auto& registry = ServiceRegistry::global();
    registry.lazyPut<TrayStudyContent>([] { return std::make_unique<TrayStudyContentStandIn>(); });
    return registry.find<TrayStudyContent>();
}

QFuture<QVariant> TrayStudyContentStandIn::load(TraySection, const TrayStudyRequest&)
{
    return QtFuture::makeReadyFuture(QVariant());
}

QFuture<QList<TrayTafsirBook>> TrayStudyContentStandIn::tafsirBooks()
{
    return QtFuture::makeReadyFuture(QList<TrayTafsirBook>());
}

QFuture<QString> TrayStudyContentStandIn::tafsirText(const QString&, const TrayStudyRequest&)
{
    return QtFuture::makeReadyFuture(QString());
}

} // namespace sq
