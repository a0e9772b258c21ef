/*
 * Gathers the texts and image addresses of the about screen for QML. The constructor sets a
 * placeholder version line and starts loading the version information; the result replaces the
 * line and versionLineChanged tells the bindings. The other values are fixed texts or are worked
 * out from bundled assets when read. rights() holds the plain entries and rightsValue() turns them
 * into maps that QML can read.
 */
#include "features/settings/app_about_state.h"

#include "core/app_services/app_version_info.h"
#include "core/assets/asset_bundle.h"
#include "core/async/when_finished.h"
#include "core/licenses/license_registry.h"


namespace sq {

using namespace Qt::Literals::StringLiterals;

AppAboutState::AppAboutState(QObject* parent)
    : QObject(parent)
    , m_versionLine(u"الإصدار"_s)
{
    // The result may come after bindings have read the placeholder. The member is set before the
    // signal, so a binding that reads again gets the new text.
    whenResult(this, AppVersionInfo::load(), [this](const AppVersionInfo& info) {
        m_versionLine = info.displayArabic();
        emit versionLineChanged();
    });
}

QUrl AppAboutState::iconSource() const
{
    // An empty path becomes an empty QUrl, which QML can test for, instead of going through
    // fromLocalFile.
    const QString file = AssetBundle::filePath(QString::fromLatin1(kIconAsset));
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

QStringList AppAboutState::sources()
{
    // Lines 6 and 8 name no person or publisher: they say what the application ships until
    // the maker supplies the credits.
    return {
        u"مصحف ليبيا/الصدفية: رواية قالون عن نافع"_s,
        u"التفسير والإعراب ومعاني الكلمات: مصادر مفتوحة ومجمّعة محلياً"_s,
        u"التنزيلات: المتوارثة عن مشايخ ليبيا في تحفيظ القرآن، من تطبيق «تنزيلة»"_s,
        u"القراءات العشر، ومعاني الكلمات وإعرابها وصرفها، وأسئلة معاني الكلمات، والتفصيل الموضوعي، وفوائد «المختصر في تفسير القرآن الكريم»: مركز تفسير للدراسات القرآنية"_s,
        u"إجابات أسئلة معاني الكلمات: كتاب «السراج في بيان غريب القرآن»"_s,
        u"المتشابهات: جدول الآيات المتشابهة المرفق بالتطبيق، على رواية قالون"_s,
        u"أوقات الصلاة في ليبيا: جداول الهيئة العامة للأوقاف لكل مدينة"_s,
        u"أيقونات إسلامية: مجموعة «"_s + QString::fromLatin1(kIslamiconsPackage) + u"» المرفقة بالتطبيق مع رخصتها، برخصة "_s
            + QString::fromLatin1(kIslamiconsLicenseName),
    };
}

QList<AboutRightsEntry> AppAboutState::rights()
{
    // No logo ships with the application yet, so the entry is text alone.
    return {{u"مصحف ليبيا/الصدفية"_s,
             u"رسم الصفحات ونصّها من طبعة ليبيا لرواية قالون عن نافع، وحقوقها محفوظة لناشرها، وتُعرض هنا للقراءة والدراسة."_s,
             QString(), 44, false}};
}

QVariantList AppAboutState::rightsValue() const
{
    QVariantList list;
    for (const AboutRightsEntry& entry : rights()) {
        // An entry without a logo skips the asset lookup. The one entry of rights() has an empty
        // logoAsset, so its map carries an empty "logo", width 44 and tint false.
        const QString file = entry.logoAsset.isEmpty() ? QString() : AssetBundle::filePath(entry.logoAsset);
        list.append(QVariantMap{
            {u"edition"_s, entry.edition},
            {u"rights"_s, entry.rights},
            {u"logo"_s, file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file)},
            {u"logoWidth"_s, entry.logoWidth},
            {u"tint"_s, entry.tint},
        });
    }
    return list;
}

QString AppAboutState::privacyText()
{
    return u"لا نجمع بياناتك. الموقع يُستخدم فقط لأوقات الصلاة عند تفعيلك له."_s;
}

} // namespace sq
