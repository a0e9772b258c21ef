/*
 * Serves the fixed texts of both string tables and turns a locale into the table for its language.
 * lookupAppLocalizations chooses a concrete class by language code, and table() builds that object
 * on the first request and returns the same one afterwards. The derived class hands its name and
 * its AppTexts to the base constructor, and the accessors read that aggregate through text(), so
 * one body per entry serves both languages. The strings returned point straight at the texts
 * instead of holding copies.
 */
#include "packages/qirfa_l10n/app_localizations.h"

#include "packages/qirfa_l10n/app_localizations_ar.h"
#include "packages/qirfa_l10n/app_localizations_en.h"
#include "packages/qirfa_l10n/internal/app_texts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <stdexcept>

namespace sq {
namespace {

// Tables are read by views: they live on the UI thread, whoever asks first.
template <typename Table>
const Table& table()
{
    // There is one static per Table type, so the Arabic and English tables are built separately,
    // each when first asked for. C++ runs the initialiser once even if two threads arrive
    // together; the later one waits for it to finish.
    static Table* const s_table = [] {
        // Created without a parent, because Qt refuses to move an object that has one to another
        // thread. It is not deleted here, so the references handed out stay valid until the
        // process ends.
        auto* object = new Table;
        // moveToThread has to be called from the thread that owns the object, which holds here
        // since this thread has just created it. A first request from a worker thread thus passes
        // the table to the application object's thread. If there is no application object yet, the
        // table stays on the creating thread, and later calls do not check again because this
        // lambda runs once.
        if (QCoreApplication* app = QCoreApplication::instance(); app && object->thread() != app->thread())
            object->moveToThread(app->thread());
        return object;
    }();
    return *s_table;
}

} // namespace

// Stores a reference to texts, not a copy, so the aggregate must outlive the table. Both derived
// classes pass a constexpr object at namespace scope, which lasts for the whole program.
AppLocalizations::AppLocalizations(QString localeName, const AppTexts& texts)
    : m_localeName(std::move(localeName)), m_texts(texts)
{
}

// The result borrows the UTF-16 data behind entry, which must outlive the string and its shared
// copies. A caller that modifies its string gets a buffer of its own first, since QString copies
// on write.
QString AppLocalizations::text(QStringView entry)
{
    // The tables are static data: share them instead of copying.
    return QString::fromRawData(entry.data(), entry.size());
}

// An entry carries one name throughout: the AppTexts field, the value in both tables, this
// accessor, its declaration and its Q_PROPERTY. Adding or renaming an entry means changing them
// all together.
QString AppLocalizations::onboardingMushafTitle() const { return text(m_texts.onboardingMushafTitle); }
QString AppLocalizations::onboardingMushafBody() const { return text(m_texts.onboardingMushafBody); }
QString AppLocalizations::onboardingOriginalText() const { return text(m_texts.onboardingOriginalText); }
QString AppLocalizations::onboardingBookmarksNotes() const { return text(m_texts.onboardingBookmarksNotes); }
QString AppLocalizations::onboardingAyahTitle() const { return text(m_texts.onboardingAyahTitle); }
QString AppLocalizations::onboardingLongPressTitle() const { return text(m_texts.onboardingLongPressTitle); }
QString AppLocalizations::onboardingLongPressBody() const { return text(m_texts.onboardingLongPressBody); }
QString AppLocalizations::onboardingRightClickTitle() const { return text(m_texts.onboardingRightClickTitle); }
QString AppLocalizations::onboardingRightClickBody() const { return text(m_texts.onboardingRightClickBody); }
QString AppLocalizations::onboardingTafsirIrabTranslation() const { return text(m_texts.onboardingTafsirIrabTranslation); }
QString AppLocalizations::onboardingAsbabListening() const { return text(m_texts.onboardingAsbabListening); }
QString AppLocalizations::onboardingStudyTitle() const { return text(m_texts.onboardingStudyTitle); }
QString AppLocalizations::onboardingStudyHeadline() const { return text(m_texts.onboardingStudyHeadline); }
QString AppLocalizations::onboardingStudyBody() const { return text(m_texts.onboardingStudyBody); }
QString AppLocalizations::onboardingQuranicSciences() const { return text(m_texts.onboardingQuranicSciences); }
QString AppLocalizations::onboardingQalunRecitations() const { return text(m_texts.onboardingQalunRecitations); }
QString AppLocalizations::onboardingLocationTitle() const { return text(m_texts.onboardingLocationTitle); }
QString AppLocalizations::onboardingLocationHeadline() const { return text(m_texts.onboardingLocationHeadline); }
QString AppLocalizations::onboardingLocationBody() const { return text(m_texts.onboardingLocationBody); }
QString AppLocalizations::onboardingPrayerTimesQibla() const { return text(m_texts.onboardingPrayerTimesQibla); }
QString AppLocalizations::onboardingChooseCityYourself() const { return text(m_texts.onboardingChooseCityYourself); }
QString AppLocalizations::onboardingSkip() const { return text(m_texts.onboardingSkip); }
QString AppLocalizations::onboardingNext() const { return text(m_texts.onboardingNext); }
QString AppLocalizations::onboardingStart() const { return text(m_texts.onboardingStart); }
QString AppLocalizations::onboardingTurnOn() const { return text(m_texts.onboardingTurnOn); }
QString AppLocalizations::onboardingLater() const { return text(m_texts.onboardingLater); }
QString AppLocalizations::onboardingLocateMe() const { return text(m_texts.onboardingLocateMe); }
QString AppLocalizations::onboardingChooseMyself() const { return text(m_texts.onboardingChooseMyself); }
QString AppLocalizations::onboardingLocating() const { return text(m_texts.onboardingLocating); }
QString AppLocalizations::onboardingNotificationsOn() const { return text(m_texts.onboardingNotificationsOn); }
QString AppLocalizations::onboardingNotificationsLater() const { return text(m_texts.onboardingNotificationsLater); }
QString AppLocalizations::onboardingCityFoundAutomatically() const { return text(m_texts.onboardingCityFoundAutomatically); }
QString AppLocalizations::onboardingCityManual() const { return text(m_texts.onboardingCityManual); }
QString AppLocalizations::onboardingLocationFoundAutomatically() const { return text(m_texts.onboardingLocationFoundAutomatically); }
// This text and the Status one after it are separate entries because the Arabic wordings differ,
// although the English ones are the same.
QString AppLocalizations::onboardingFindingNearestCity() const { return text(m_texts.onboardingFindingNearestCity); }
QString AppLocalizations::onboardingFindingNearestCityStatus() const { return text(m_texts.onboardingFindingNearestCityStatus); }
QString AppLocalizations::onboardingTakingLongerStillTrying() const { return text(m_texts.onboardingTakingLongerStillTrying); }
QString AppLocalizations::onboardingTakingLonger() const { return text(m_texts.onboardingTakingLonger); }
QString AppLocalizations::onboardingLocationServicesOff() const { return text(m_texts.onboardingLocationServicesOff); }
QString AppLocalizations::onboardingLocationServicesOffStatus() const { return text(m_texts.onboardingLocationServicesOffStatus); }
QString AppLocalizations::onboardingLocationPermissionDenied() const { return text(m_texts.onboardingLocationPermissionDenied); }
QString AppLocalizations::onboardingPermissionDeniedSettings() const { return text(m_texts.onboardingPermissionDeniedSettings); }
QString AppLocalizations::onboardingCityNotFound() const { return text(m_texts.onboardingCityNotFound); }
QString AppLocalizations::onboardingChooseCityInSettings() const { return text(m_texts.onboardingChooseCityInSettings); }
QString AppLocalizations::navMushaf() const { return text(m_texts.navMushaf); }
QString AppLocalizations::navStudy() const { return text(m_texts.navStudy); }
QString AppLocalizations::navReciters() const { return text(m_texts.navReciters); }
QString AppLocalizations::navSaved() const { return text(m_texts.navSaved); }
QString AppLocalizations::navSettings() const { return text(m_texts.navSettings); }
// Only reminder texts without arguments are here. Those that insert a name, page or day count are
// virtual and built by the language classes.
QString AppLocalizations::reminderDailyPage() const { return text(m_texts.reminderDailyPage); }
QString AppLocalizations::reminderKhatmaTitle() const { return text(m_texts.reminderKhatmaTitle); }
QString AppLocalizations::reminderFridayTitle() const { return text(m_texts.reminderFridayTitle); }
QString AppLocalizations::reminderFridayBody() const { return text(m_texts.reminderFridayBody); }
QString AppLocalizations::reminderAyahOfDayTitle() const { return text(m_texts.reminderAyahOfDayTitle); }
QString AppLocalizations::reminderComeBackTitle() const { return text(m_texts.reminderComeBackTitle); }

const AppLocalizations& lookupAppLocalizations(const QLocale& locale)
{
    // Only the language is compared, so a territory makes no difference: ar_LY and ar_EG both give
    // "ar" and share one table.
    const QString code = QLocale::languageToCode(locale.language());
    if (code == QLatin1String("ar"))
        return table<AppLocalizationsAr>();
    if (code == QLatin1String("en"))
        return table<AppLocalizationsEn>();
    // There is no silent fallback to Arabic: a French locale ends here with its full name, such as
    // fr_FR, in the message. Callers that may hold some other language should pass it through
    // AppLanguage::normalize first.
    throw std::invalid_argument("AppLocalizations: the delegate failed to load the unsupported locale \""
                                + locale.name().toStdString() + "\"");
}

} // namespace sq
