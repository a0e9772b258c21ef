/*
 * Decides whether the packaged data is the sample by looking for the marker asset, keeps the
 * answer in an atomic, and words the source lines by it.
 */
#include "data/study/study_sample.h"

#include "core/assets/asset_bundle.h"

#include <atomic>

namespace sq {

namespace {

// -1 unknown, else 0 or 1.
std::atomic<int> g_sample{-1};

QString sampleSource()
{
    return QStringLiteral("عيّنة مولّدة آليًا للتجربة، لا من الكتاب");
}

} // namespace

bool isSampleStudyData()
{
    // Threads that both read -1 look up the same marker and store the same answer, so no lock is
    // needed.
    int known = g_sample.load();
    if (known < 0) {
        known = AssetBundle::exists(QString::fromLatin1(kStudySampleMarkerKey)) ? 1 : 0;
        g_sample = known;
    }
    return known == 1;
}

void resetStudySampleForTesting()
{
    g_sample = -1;
}

QString studySourceLine(const QString& fixed)
{
    return studySourceLine(fixed, isSampleStudyData());
}

QString studySourceLine(const QString& fixed, bool sample)
{
    return QStringLiteral("المصدر: ") + (sample ? sampleSource() : fixed);
}

QString studySourceName(const QString& fixed)
{
    return isSampleStudyData() ? sampleSource() : fixed;
}

} // namespace sq
