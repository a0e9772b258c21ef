/*
 * Collects a tray's surah facts and opens the full information screen with them. Both the QML view
 * and the door go through the same collector, which reads the live tray at each call and caches
 * nothing.
 */
#include "features/quran/study/study_surah_info.h"

#include "core/platform/haptics.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/ayah_tray_state.h"

#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::StringLiterals;

StudySurahInfo* StudySurahInfo::create(QQmlEngine*, QJSEngine*)
{
    // One object serves the whole process; C++ ownership stops an engine from deleting it while
    // the static pointer still refers to it.
    static StudySurahInfo* info = new StudySurahInfo;
    QQmlEngine::setObjectOwnership(info, QQmlEngine::CppOwnership);
    return info;
}

std::optional<QVariantMap> StudySurahInfo::factsOf(QObject* tray)
{
    const auto* overlay = qobject_cast<AyahTrayOverlayState*>(tray);
    if (!overlay || !overlay->tray() || !overlay->tray()->mounted())
        return std::nullopt;
    const AyahTrayState& state = *overlay->tray();
    const int surah = overlay->surah();
    // A count of zero or less becomes a null value, so QML can tell "not known yet" from a number.
    const int ayahCount = state.surahAyahCount(surah);
    const QVariant info = state.sectionValue(TraySection::Extras).toMap().value(u"surahInfo"_s);
    return QVariantMap{{u"surah"_s, surah},
                       {u"name"_s, state.surahName(surah)},
                       {u"ayahCount"_s, ayahCount > 0 ? QVariant(ayahCount) : QVariant()},
                       {u"info"_s, info.typeId() == QMetaType::QVariantMap ? info : QVariant()}};
}

bool StudySurahInfo::open(QObject* tray, const QJSValue& onOpenAyah)
{
    // Both checks come before the haptic tick, so a surah without information gives no feedback.
    const std::optional<QVariantMap> facts = factsOf(tray);
    if (!facts || facts->value(u"info"_s).isNull())
        return false;
    Haptics::lightImpact();
    return StudyScreens::instance()->push(u"SurahInfoScreen"_s,
                                          {{u"facts"_s, *facts}, {u"openAyahAction"_s, QVariant::fromValue(onOpenAyah)}}, tray);
}

} // namespace sq
