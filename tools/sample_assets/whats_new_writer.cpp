// The release notes the program ships, "assets/data/whats_new.json": three sample releases,
// this build's own version first and two older ones (one with a label of its own), whose
// items name what the program really does and use the sheet's icon keys. Every body says it
// is a sample.

#include "tools/sample_assets/asset_build.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace sq::sample_assets {

namespace {

// Adds the sample mark to the body here, so callers pass the plain text and no item can miss it;
// title and subtitle go in as given. An item without a subtitle passes QString(), which keeps the
// key in the JSON with an empty string.
QJsonObject item(const char* icon, const QString& title, const QString& subtitle, const QString& body)
{
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("body"), QStringLiteral("عيّنة: ") + body}};
}

// The label is a QJsonValue rather than a string so that a release can pass Null: the key is then
// written as null, not left out.
QJsonObject release(const QString& version, const QJsonValue& label, const QString& date, const QJsonArray& items)
{
    return {{QStringLiteral("version"), version}, {QStringLiteral("label"), label},
            {QStringLiteral("date"), date}, {QStringLiteral("items"), items}};
}

} // namespace

// The result depends on the given version alone, since all other text and dates are fixed here;
// equal versions give equal bytes.
QByteArray whatsNewSample(const QString& currentVersion)
{
    const QJsonArray current{
        item("question", QStringLiteral("تواصل معنا"), QStringLiteral("محادثة مع المطوّر"),
             QStringLiteral("اكتب رسالتك من الإعدادات وأرفق صورة أو ملفًا أو رسالة صوتية، وتصلك الإجابة في المحادثة نفسها.")),
        item("volume", QStringLiteral("التلاوة"), QString(),
             QStringLiteral("استمع إلى الصفحة أو السورة مع تتبع الآية المقروءة، واضبط التكرار من شريط المشغّل.")),
        item("search", QStringLiteral("البحث في المصحف"), QStringLiteral("نتائج أسرع"),
             QStringLiteral("ابحث في نص المصحف وانتقل إلى الآية من النتائج مباشرة.")),
    };
    const QJsonArray middle{
        item("quran", QStringLiteral("قارئ المصحف"), QStringLiteral("الصفحات كاملة"),
             QStringLiteral("تصفّح الصفحات بالسحب أو بالأسهم، مع حفظ موضع القراءة بين الجلسات.")),
        item("tour", QStringLiteral("جولة تعريفية"), QString(),
             QStringLiteral("جولة قصيرة تعرّفك بأدوات القارئ من قائمة المساعدة.")),
    };
    const QJsonArray oldest{
        item("moon", QStringLiteral("الوضع الليلي"), QString(),
             QStringLiteral("ألوان داكنة للقراءة ليلًا من إعدادات المظهر.")),
        item("star", QStringLiteral("الإصدار الأول"), QString(),
             QStringLiteral("أول إصدار تجريبي للقارئ.")),
    };
    // Array order is kept in the JSON, so the order here is the order readers get. Only the first
    // entry takes the caller's version.
    const QJsonArray releases{
        release(currentVersion, QJsonValue::Null, QStringLiteral("2026-12-01"), current),
        release(QStringLiteral("0.0.9+3"), QStringLiteral("0.0.9 (عيّنة)"), QStringLiteral("2026-10-15"), middle),
        release(QStringLiteral("0.0.5+1"), QJsonValue::Null, QStringLiteral("2026-08-01"), oldest),
    };
    // QJsonObject sorts its keys, so the order in which fields are listed above does not affect
    // the output.
    return QJsonDocument(QJsonObject{{QStringLiteral("releases"), releases}}).toJson(QJsonDocument::Indented);
}

// The build parameter is unnamed because the notes take nothing from it; the version is compiled
// in through SQ_APP_BUILD_TEXT.
void writeWhatsNew(AssetBuild&, const OutputFolder& out)
{
    out.write(QStringLiteral("assets/data/whats_new.json"),
              whatsNewSample(QString::fromLatin1(SQ_APP_BUILD_TEXT)));
}

} // namespace sq::sample_assets
