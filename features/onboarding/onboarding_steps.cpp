/*
 * Supplies the content of the onboarding pages: a fixed list of steps in one language, and the map
 * that a step becomes for the view. Steps carry plain image paths; the tablet path is derived from
 * the plain one, and the image set is inserted last, in toVariant(). That order matters, because
 * hasTabletImage() compares plain paths and would not recognise one that already holds the set.
 */
#include "features/onboarding/onboarding_steps.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves both as the text searched for and as the start of its replacement, so the trailing slash
// has to stay.
const QString kOnboardingFolder = u"assets/images/onboarding/"_s;
const QString kOnboardingSet = u"plain"_s;

} // namespace

// Splits at the last slash, so "assets/images/onboarding/a.webp" gives
// "assets/images/onboarding/tablet/a.webp". The path needs a slash: without one, left(-1) returns
// the whole string and the name appears twice.
QString OnboardingStep::tabletImage() const
{
    const qsizetype slash = image.lastIndexOf(u'/');
    return image.left(slash) + u"/tablet/"_s + image.mid(slash + 1);
}

bool OnboardingStep::hasTabletImage() const
{
    // A fixed list, not a look at the disk: a new tablet picture has to be named here too, or
    // toVariant() sends an empty tabletImage for its step.
    static const QStringList tablets{
        u"assets/images/onboarding/tablet/onboarding_01_mushaf.webp"_s,
        u"assets/images/onboarding/tablet/onboarding_02_ayah_actions.webp"_s,
        u"assets/images/onboarding/tablet/onboarding_03_study_tools.webp"_s,
        u"assets/images/onboarding/tablet/onboarding_06_settings.webp"_s,
    };
    return tablets.contains(tabletImage());
}

QVariantMap OnboardingStep::toVariant(bool desktop) const
{
    return {
        {u"icon"_s, icon},
        {u"regularIcon"_s, regularIcon},
        {u"title"_s, shownTitle(desktop)},
        {u"subtitle"_s, shownSubtitle(desktop)},
        {u"kicker"_s, kicker},
        {u"points"_s, points},
        {u"location"_s, action == OnboardingAction::Location},
        {u"image"_s, onboardingAsset(image)},
        {u"tabletImage"_s, hasTabletImage() ? onboardingAsset(tabletImage()) : QString()},
    };
}

// Text before the folder is kept, and a path without the folder comes back unchanged. Apply it
// once per path: the result still contains the folder, so a second call would insert the set
// again.
QString onboardingAsset(const QString& path)
{
    QString out = path;
    const qsizetype at = out.indexOf(kOnboardingFolder);
    if (at >= 0)
        out.replace(at, kOnboardingFolder.size(), kOnboardingFolder + kOnboardingSet + u'/');
    return out;
}

// The order of the appends is the order of the pages. The language is fixed into the strings here,
// so changing it means building a new list.
QList<OnboardingStep> buildOnboardingSteps(bool english)
{
    auto t = [english](const QString& ar, const QString& en) { return english ? en : ar; };
    QList<OnboardingStep> steps;

    OnboardingStep mushaf;
    mushaf.icon = 0xF687;
    mushaf.kicker = t(u"المصحف"_s, u"The mushaf"_s);
    // Not passed through t(): this title is Arabic in both languages.
    mushaf.title = u"مصحف الصدفية"_s;
    mushaf.subtitle = t(u"صفحات المصحف الليبي برواية قالون عن نافع، مُهيَّأة للقراءة على الهاتف والآيباد."_s,
                        u"The Libyan mushaf, riwāyah of Qālūn from Nāfiʿ, made for phone and iPad."_s);
    mushaf.points = {t(u"نص المصحف الأصلي"_s, u"The original printed text"_s),
                     t(u"علامات حفظ وملاحظات"_s, u"Bookmarks and notes"_s)};
    mushaf.image = u"assets/images/onboarding/onboarding_01_mushaf.webp"_s;
    steps << mushaf;

    OnboardingStep ayah;
    ayah.icon = 0xF25A;
    ayah.regularIcon = true;
    ayah.kicker = t(u"الآية"_s, u"The ayah"_s);
    ayah.title = t(u"اضغط مطوّلًا على الآية"_s, u"Press and hold an ayah"_s);
    // This is the only step with desktop texts; for the others shownTitle() and shownSubtitle()
    // fall back to the common ones.
    ayah.desktopTitle = t(u"انقر الآية بالزر الأيمن"_s, u"Right-click an ayah"_s);
    ayah.subtitle = t(u"ضغطة مطوّلة على الآية تفتح تفسيرها وإعرابها وترجمتها وأسباب نزولها، والاستماع إليها، دون مغادرة الصفحة."_s,
                      u"A long press opens its tafsir, iʿrāb, translation, asbāb al-nuzūl and audio."_s);
    ayah.desktopSubtitle = t(u"نقرة بالزر الأيمن على الآية تفتح تفسيرها وإعرابها وترجمتها وأسباب نزولها، والاستماع إليها، دون مغادرة الصفحة."_s,
                             u"A right click opens its tafsir, iʿrāb, translation, asbāb al-nuzūl and audio."_s);
    ayah.points = {t(u"تفسير وإعراب وترجمة"_s, u"Tafsir, iʿrāb and translation"_s),
                   t(u"أسباب النزول والاستماع"_s, u"Asbāb al-nuzūl and listening"_s)};
    ayah.image = u"assets/images/onboarding/onboarding_02_ayah_actions.webp"_s;
    steps << ayah;

    OnboardingStep study;
    study.icon = 0xF19D;
    study.kicker = t(u"الدراسة والتلاوة"_s, u"Study and recitation"_s);
    study.title = t(u"علوم القرآن وتلاواته"_s, u"Quranic sciences and recitations"_s);
    study.subtitle = t(u"التفسير والإعراب والمتشابهات وأسباب النزول في مكان واحد، وتلاوات قالون لعدة قراء."_s,
                       u"Tafsir, iʿrāb, similar ayahs and asbāb al-nuzūl, with Qālūn recitations."_s);
    study.points = {t(u"علوم القرآن"_s, u"Quranic sciences"_s), t(u"تلاوات قالون"_s, u"Qālūn recitations"_s)};
    study.image = u"assets/images/onboarding/onboarding_03_study_tools.webp"_s;
    steps << study;

    OnboardingStep location;
    location.icon = 0xF3C5;
    location.kicker = t(u"إعداد الموقع"_s, u"Location"_s);
    location.title = t(u"تحديد موقعك"_s, u"Your location"_s);
    location.subtitle = t(u"الموقع اختياري، ويُستخدم لحساب مواقيت الصلاة واتجاه القبلة. يمكن اختيار المدينة يدوياً من الإعدادات في أي وقت."_s,
                          u"Optional: for prayer times and the qibla. You can pick the city in Settings."_s);
    location.points = {t(u"مواقيت الصلاة والقبلة"_s, u"Prayer times and the qibla"_s),
                       t(u"أو اختر مدينتك يدوياً"_s, u"Or choose your city yourself"_s)};
    // Marks the step for toVariant(), which sends it as the "location" flag.
    location.action = OnboardingAction::Location;
    // The number in the file name is not the step's position: this is the fourth step.
    location.image = u"assets/images/onboarding/onboarding_06_settings.webp"_s;
    steps << location;

    return steps;
}

} // namespace sq
