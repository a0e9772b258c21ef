/*
 * Holds the list of announced features and hands it to the shared badge store. Opening a feature
 * goes through registration first, so callers need not have set up the store.
 */
#include "core/badges/app_new_features.h"

#include <QtCore/QDateTime>

namespace sq {

const QList<NewFeature>& appNewFeatures()
{
    // Built on the first call and kept, so the end instant is fixed with the time zone in force
    // then.
    static const QList<NewFeature> features = [] {
        const qint64 ends = QDateTime(QDate(2027, 2, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
        QList<NewFeature> list;
        const auto add = [&](const char* version, std::initializer_list<const char*> ids) {
            for (const char* id : ids)
                list.append({QString::fromLatin1(id), QString::fromLatin1(version), ends});
        };
        add("1.0.13", {"study.roots", "study.names", "study.nahw", "study.qa", "study.tafsirLibrary",
                       "study.translations", "study.awqafBooks", "study.saved", "support", "account",
                       "reminders"});
        add("1.0.16", {"reader.returnCard"});
        add("1.0.18", {"reader.talqeen", "reader.pageRepeat", "reader.fullPageFrame",
                       "settings.familyApps"});
        add("2.0.0", {"reader.wordHighlight"});
        return list;
    }();
    return features;
}

void ensureNewFeaturesRegistered()
{
    NewBadges::instance()->registerFeatures(appNewFeatures());
}

void markNewFeatureOpened(const QString& id)
{
    // Must come first: markOpened() ignores an id that is not registered.
    ensureNewFeaturesRegistered();
    NewBadges::instance()->markOpened(id);
}

} // namespace sq
