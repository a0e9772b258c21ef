/*
 * Composes the text that goes out with an ayah: the bracketed text and its reference, an empty
 * line, the credit and a link. readerShareMessage picks the link from ShareLinks, then
 * ayahShareMessage cleans and joins the texts and adds the reference. The site comes from
 * ShareLinks::from, which the caller runs beforehand; the message functions read no preference
 * themselves.
 */
#include "features/quran/share/share_texts.h"

#include "core/prefs/preference_store.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

namespace sq {

ShareLinks ShareLinks::from(const PreferenceStore* store)
{
    // Starts on the built-in site, which is what a null store, a missing value or a refused one
    // leaves in place.
    ShareLinks links;
    if (!store)
        return links;
    const QString stored = store->getString(QString::fromLatin1(kSiteKey)).value_or(QString()).trimmed();
    // What passes is rebuilt from scheme and authority: a port is kept, while a lone trailing
    // slash is dropped, so the paths added by ayahLink and downloadLink do not begin with two
    // slashes.
    const QUrl url(stored);
    // Only an https origin: a stored value never turns the link into another scheme or path.
    if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() && (url.path().isEmpty() || url.path() == u"/")
        && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty())
        links.site = url.scheme() + QStringLiteral("://") + url.authority();
    return links;
}

QString ShareLinks::ayahLink(int surah, int ayah) const
{
    return QStringLiteral("%1/quran/%2/%3").arg(site).arg(surah).arg(ayah);
}

QString ShareLinks::downloadLink() const
{
    return site + QStringLiteral("/get/quran");
}

QString ayahReference(const QString& surahName, int firstAyah, std::optional<int> lastAyah)
{
    if (!lastAyah)
        return QStringLiteral("[%1: %2]").arg(surahName).arg(firstAyah);
    return QStringLiteral("[%1: %2-%3]").arg(surahName).arg(firstAyah).arg(*lastAyah);
}

QString withoutAyahNumber(const QString& text)
{
    // Needs a space before the digits, so a number glued to the last word stays. Only the last
    // number goes: "a 5 6" becomes "a 5".
    static const QRegularExpression trailing(QStringLiteral("[\\s\\x{00A0}]+[0-9\\x{0660}-\\x{0669}]+[\\s\\x{00A0}]*$"));
    QString out = text;
    const QRegularExpressionMatch match = trailing.match(out);
    if (match.hasMatch())
        out.remove(match.capturedStart(), match.capturedLength());
    return out.trimmed();
}

QString ayahShareMessage(const QStringList& ayahTexts, int firstAyah, std::optional<int> lastAyah,
                         const QString& link, const QString& surahName)
{
    QStringList texts;
    for (const QString& text : ayahTexts) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            texts << trimmed;
    }
    // One non-blank text counts as a single ayah even when a range was given: 5 to 7 with one text
    // left reads [name: 5]. A real range keeps the numbers in its body, the last one included,
    // since they part the ayahs.
    const bool single = !lastAyah || *lastAyah == firstAyah || texts.size() == 1;
    QString body = texts.join(u' ');
    if (single)
        body = withoutAyahNumber(body);
    const QString reference = ayahReference(surahName, firstAyah, single ? std::nullopt : lastAyah);
    return QStringList{QStringLiteral("﴿") + body + QStringLiteral("﴾ ") + reference, QString(),
                       QStringLiteral("من تطبيق «مصحف الصدفية» · رواية قالون"), link}
        .join(u'\n');
}

QString readerShareMessage(int firstAyah, int surah, const QString& surahName, const QStringList& ayahTexts, bool copy,
                           std::optional<int> lastAyah, const ShareLinks& links)
{
    // A passage links to its first ayah; lastAyah shows in the reference alone.
    const QString link = copy ? links.downloadLink() : links.ayahLink(surah, firstAyah);
    return ayahShareMessage(ayahTexts, firstAyah, lastAyah, link, surahName);
}

} // namespace sq
