/*
 * Finds the registered study ports on each call and falls back to empty answers, so callers need
 * no null check. The fallback's futures are already finished when returned.
 */
#include "features/quran/tray/tray_study_content.h"
#include "features/quran/tray/tray_study_cards.h"

#include "core/registry/service_registry.h"

#include <QtCore/QMetaEnum>

namespace sq {

QString traySectionName(TraySection section)
{
    // The name comes from the enumerator's spelling (Mutashabihat gives "mutashabihat"), so
    // renaming one changes it; a value outside the enum gives a null key and an empty name.
    const char* key = QMetaEnum::fromType<TraySection>().valueToKey(int(section));
    QString name = QString::fromLatin1(key ? key : "");
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

QFuture<QVariant> EmptyTrayStudyContent::load(TraySection, const TrayStudyRequest&)
{
    return QtFuture::makeReadyFuture(QVariant());
}

QFuture<QList<TrayTafsirBook>> EmptyTrayStudyContent::tafsirBooks()
{
    return QtFuture::makeReadyFuture(QList<TrayTafsirBook>());
}

QFuture<TrayTafsirPassage> EmptyTrayStudyContent::tafsirPassage(const QString&, const TrayStudyRequest&)
{
    return QtFuture::makeReadyFuture(TrayTafsirPassage());
}

TrayStudyContent& TrayStudyContent::shared()
{
    if (TrayStudyContent* registered = ServiceRegistry::global().tryFind<TrayStudyContent>())
        return *registered;
    // Built once, on the first call that finds no port; a port registered later still wins.
    static EmptyTrayStudyContent none;
    return none;
}

QUrl TrayStudyCards::registeredCardOf(const QString& tool)
{
    const TrayStudyCards* cards = ServiceRegistry::global().tryFind<TrayStudyCards>();
    return cards ? cards->cardOf(tool) : QUrl();
}

} // namespace sq
