/*
 * Builds the product rows in memory and derives from them what views need: store labels,
 * screenshot addresses, share text and lookup by id. `familyCatalogue` chooses between the shipped
 * list and the fixture on its first call and keeps that list, so references to it and pointers
 * from `familyAppById` stay usable while the program runs. The web base is a separate, replaceable
 * process-wide value; `shotUrls` does not read it but takes its base as an argument.
 */
#include "features/family_apps/family_catalogue.h"

#include "core/platform/test_mode.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The texts are read with `fromLatin1`, so they have to stay within Latin-1.
struct FamilyStoreFacts
{
    const char* label;
    int glyph;
    const char* name;
};

// By FamilyStore, in its order.
constexpr FamilyStoreFacts kFamilyStores[] = {
    {"App Store", 0xF179, "appStore"},         // apple
    {"Mac App Store", 0xF179, "macAppStore"},  // apple
    {"Google Play", 0xF3AB, "googlePlay"},     // google-play
    {"Windows", 0xF3CA, "windows"},            // windows
};

// The enum's value is the index: googlePlay is 2 and reads the third row. A store added to
// FamilyStore needs its row at the same position in the table.
const FamilyStoreFacts& familyStoreFacts(FamilyStore store)
{
    return kFamilyStores[static_cast<int>(store)];
}

} // namespace

QString familyStoreLabel(FamilyStore store)
{
    return QString::fromLatin1(familyStoreFacts(store).label);
}

int familyStoreGlyph(FamilyStore store)
{
    return familyStoreFacts(store).glyph;
}

QString familyStoreName(FamilyStore store)
{
    return QString::fromLatin1(familyStoreFacts(store).name);
}

QList<QUrl> FamilyAppInfo::shotUrls(const QUrl& webBase) const
{
    QList<QUrl> urls;
    // A row without screenshots, such as the fixture's hisn with its default count of 0, gives an
    // empty list; a negative count does the same and never reaches `reserve`.
    if (shotCount <= 0)
        return urls;
    // The base's own path stays in front; each added part is one encoded segment.
    QString basePath = webBase.path(QUrl::FullyEncoded);
    // Trailing slashes go, so the join below has exactly one: a base path "/x//" becomes "/x", and
    // "/" becomes empty.
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    // Encoding turns "/" into %2F and "?" into %3F, which keeps the folder one segment.
    // FamilyShotCache::localName splits the path while it is still encoded and relies on this.
    const QString folder = QString::fromLatin1(QUrl::toPercentEncoding(shotsId));
    urls.reserve(shotCount);
    for (int n = 1; n <= shotCount; ++n) {
        QUrl url = webBase;
        // A query or fragment on the base would otherwise be repeated on each screenshot's
        // address.
        url.setQuery(QString());
        url.setFragment(QString());
        // StrictMode takes the text as already encoded; the default mode would encode the percent
        // signs again and make %2F into %252F. For adhkar on a base without a path, n = 1 gives
        // "/apps/sadafiyyah-adhkar/1.webp".
        url.setPath(basePath + u"/apps/"_s + folder + u'/' + QString::number(n) + u".webp"_s, QUrl::StrictMode);
        urls.append(url);
    }
    return urls;
}

QString FamilyAppInfo::shareText() const
{
    // Without a share address the text still ends with the full stop and the newline.
    return name + u": "_s + tagline + u".\n"_s + shareUrl.value_or(QString());
}

QString familyPlatformsText()
{
    return u"آيفون وآيباد · ماك · أندرويد · ويندوز"_s;
}

namespace {

// The package id makes `isThisSystem` true for this row, so `linksFor` returns nothing for it
// whatever links it holds. Links, version and whatsNew keep their empty defaults.
FamilyAppInfo thisSystemRow()
{
    FamilyAppInfo row;
    row.id = u"sadafiyyah"_s;
    row.name = u"مصحف الصدفية"_s;
    row.packageId = QString::fromLatin1(kThisSystemPackageId);
    row.iconAsset = u"assets/images/family/sadafiyyah_quran.png"_s;
    row.tagline = u"المصحف الليبي برواية قالون عن نافع"_s;
    row.description = u"مصحف برواية قالون كما طُبع في ليبيا، تُقرأ صفحاته كما هي مع التلاوة والتفسير وأدوات التدبّر."_s;
    row.features = {u"صفحات المصحف المطبوع بخطّه، تتلوّن مع مظهر القراءة"_s,
                    u"تلاوات بأصوات عدّة مع تتبّع الآية والكلمة"_s,
                    u"تفسير ومعاني كلمات وعلامات وملاحظات على الآيات"_s};
    row.platforms = familyPlatformsText();
    row.privacyUrl = u"https://sadafiyyah.app/privacy"_s;
    row.shotsId = u"sadafiyyah-quran"_s;
    row.shotCount = 4;
    row.shareUrl = QString::fromLatin1(kThisSystemSiteUrl);
    row.website = QString::fromLatin1(kThisSystemSiteUrl);
    return row;
}

QList<FamilyAppInfo> fixtureRows()
{
    FamilyAppInfo adhkar;
    adhkar.id = u"adhkar"_s;
    adhkar.name = u"أذكار الصدفية"_s;
    adhkar.packageId = u"com.quillmerra.sadafiyyahadhkar"_s;
    adhkar.iconAsset = u"assets/images/family/sadafiyyah_adhkar.png"_s;
    adhkar.tagline = u"أذكار اليوم والليلة بمواقيتها"_s;
    adhkar.description = u"أذكار الصباح والمساء وما بعد الصلاة، مع تذكير في وقتها وعدّاد للتسبيح."_s;
    adhkar.features = {u"أذكار الصباح والمساء"_s, u"تذكير بعد كل صلاة"_s, u"عدّاد للتسبيح"_s};
    adhkar.platforms = familyPlatformsText();
    adhkar.privacyUrl = u"https://sadafiyyah.app/adhkar/privacy"_s;
    adhkar.shotsId = u"sadafiyyah-adhkar"_s;
    adhkar.shotCount = 3;
    // The order inside each URL list matters: `open` tries from the front on the own store, and
    // `webUrl` takes the last entry. The windows link stands third, so a listing for windows
    // differs from the order written here.
    adhkar.links = {
        {FamilyStore::appStore, {u"itms-apps://apps.apple.com/app/id6400000001"_s, u"https://apps.apple.com/app/id6400000001"_s}},
        {FamilyStore::googlePlay, {u"market://details?id=com.quillmerra.sadafiyyahadhkar"_s,
                                   u"https://play.google.com/store/apps/details?id=com.quillmerra.sadafiyyahadhkar"_s}},
        {FamilyStore::windows, {u"https://sadafiyyah.app/download/sadafiyyah-adhkar-setup.exe"_s}},
        {FamilyStore::macAppStore, {u"macappstore://apps.apple.com/app/id6400000002"_s, u"https://apps.apple.com/app/id6400000002"_s}},
    };
    adhkar.shareUrl = u"https://sadafiyyah.app/adhkar"_s;
    adhkar.website = u"https://sadafiyyah.app/adhkar"_s;
    adhkar.version = u"2.4.1"_s;
    adhkar.whatsNew = {u"أذكار السفر والمطر"_s, u"خطّ أوضح في الوضع الليلي"_s};

    FamilyAppInfo tilawa;
    tilawa.id = u"tilawa"_s;
    tilawa.name = u"تلاوة الصدفية"_s;
    tilawa.packageId = u"com.quillmerra.sadafiyyahtilawa"_s;
    tilawa.iconAsset = u"assets/images/family/sadafiyyah_tilawa.png"_s;
    tilawa.tagline = u"تسميع الحفظ مع معلّم يصحّح"_s;
    tilawa.description = u"راجع حفظك بصوتك، ويُنبّهك التطبيق إلى ما فاتك."_s;
    tilawa.features = {u"تسميع آية آية"_s, u"سجلّ للأخطاء المتكرّرة"_s};
    tilawa.platforms = familyPlatformsText();
    tilawa.privacyUrl = u"https://sadafiyyah.app/tilawa/privacy"_s;
    tilawa.shotsId = u"sadafiyyah-tilawa"_s;
    tilawa.shotCount = 2;
    // This link stays out of `linksFor` and `primaryFor`, because the row is marked beta below.
    tilawa.links = {{FamilyStore::windows, {u"https://sadafiyyah.app/download/sadafiyyah-tilawa-setup.exe"_s}}};
    tilawa.shareUrl = u"https://sadafiyyah.app/tilawa"_s;
    tilawa.website = u"https://sadafiyyah.app/tilawa"_s;
    tilawa.beta = true;

    FamilyAppInfo hisn;
    hisn.id = u"hisn"_s;
    hisn.name = u"حصن الصدفية"_s;
    hisn.packageId = u"com.quillmerra.sadafiyyahhisn"_s;
    hisn.iconAsset = u"assets/images/family/sadafiyyah_hisn.png"_s;
    hisn.tagline = u"أدعية من الكتاب والسنّة"_s;
    hisn.description = u"أدعية مأثورة مرتّبة بالمناسبة."_s;
    hisn.platforms = familyPlatformsText();
    hisn.privacyUrl = u"https://sadafiyyah.app/hisn/privacy"_s;
    hisn.shotsId = u"sadafiyyah-hisn"_s;
    // With no windows link, `primaryFor` on windows finds nothing, while `linksFor` still returns
    // both links in this order. Share address, website, features and screenshot count stay at
    // their defaults, which exercises the empty cases.
    hisn.links = {
        {FamilyStore::appStore, {u"itms-apps://apps.apple.com/app/id6400000003"_s, u"https://apps.apple.com/app/id6400000003"_s}},
        {FamilyStore::googlePlay, {u"market://details?id=com.quillmerra.sadafiyyahhisn"_s,
                                   u"https://play.google.com/store/apps/details?id=com.quillmerra.sadafiyyahhisn"_s}},
    };

    return {adhkar, thisSystemRow(), tilawa, hisn};
}

// The static is created on first use, so a call during start-up finds the default in place. Access
// takes no lock: set the base before other threads read it.
QUrl& webBaseSlot()
{
    static QUrl base(u"https://sadafiyyah.app"_s);
    return base;
}

} // namespace

QList<FamilyAppInfo> shippedFamilyCatalogue()
{
    return {thisSystemRow()};
}

QList<FamilyAppInfo> fixtureFamilyCatalogue()
{
    return fixtureRows();
}

const QList<FamilyAppInfo>& familyCatalogue()
{
    // Test mode is asked first, so the environment variable alone does not switch the catalogue.
    // The choice is made once; changing the variable after the first call has no effect.
    static const QList<FamilyAppInfo> catalogue =
        isTestMode() && qEnvironmentVariable("SQ_FAMILY_CATALOGUE") == QLatin1String("fixture")
            ? fixtureFamilyCatalogue() : shippedFamilyCatalogue();
    return catalogue;
}

// The pointer leads into the static catalogue, so the caller does not own it; an unknown id gives
// null.
const FamilyAppInfo* familyAppById(const QString& id)
{
    for (const FamilyAppInfo& row : familyCatalogue()) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// Returns a copy: a later `setFamilyWebBase` changes neither a base already fetched nor addresses
// built from it.
QUrl familyWebBase()
{
    return webBaseSlot();
}

void setFamilyWebBase(const QUrl& base)
{
    webBaseSlot() = base;
}

} // namespace sq
