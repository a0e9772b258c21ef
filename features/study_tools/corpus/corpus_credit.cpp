/*
 * Gives the corpus credit's text and its site, and opens that site on a tap. text() and open()
 * both go through site(), which is empty over the sample data, so the wording and the tap follow
 * the same setting.
 */
#include "features/study_tools/corpus/corpus_credit.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/study/study_sample.h"
#include "features/study_tools/corpus/corpus_rules.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace sq {

namespace {

// One function shared by the whole process, made on first use. While it is empty, open() uses the
// system's handler; a test that sets it should clear it afterwards.
std::function<bool(const QString&)>& opener()
{
    static std::function<bool(const QString&)> open;
    return open;
}

} // namespace

QString CorpusCreditLine::text()
{
    return corpusCreditText(isSampleStudyData(), site());
}

QString CorpusCreditLine::site()
{
    if (isSampleStudyData())
        return QString();
    return corpusCreditSite(Preferences::instance().getString(QString::fromLatin1(kSiteKey)).value_or(QString()));
}

bool CorpusCreditLine::open()
{
    const QString address = site();
    if (address.isEmpty())
        return false;
    if (opener())
        return opener()(address);
    return QDesktopServices::openUrl(QUrl(address));
}

void CorpusCreditLine::setOpenerForTesting(std::function<bool(const QString&)> open)
{
    opener() = std::move(open);
}

} // namespace sq
