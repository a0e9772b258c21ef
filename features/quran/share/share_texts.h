#pragma once

// The texts that go with a shared or copied ayah: the ayah in the ornate brackets with its
// reference, the credit line and a link. Pure text; the site's host is a setting.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

class PreferenceStore;

// The ayah share menu's values, in its order.
enum class ShareChoice { Image, Text, Studio };

// The maker's site in links: "share_site_origin" when it holds an https origin, else the
// built-in one.
struct ShareLinks
{
    static constexpr auto kSiteKey = "share_site_origin";
    static QString defaultSite() { return QStringLiteral("https://sadafiyyah.app"); }

    QString site = defaultSite();

    static ShareLinks from(const PreferenceStore* store);
    // "<site>/quran/<surah>/<ayah>".
    QString ayahLink(int surah, int ayah) const;
    // "<site>/get/quran", the download page a copied ayah points to.
    QString downloadLink() const;
};

QString ayahReference(const QString& surahName, int firstAyah, std::optional<int> lastAyah);
// The text without its trailing ayah number (digits between spaces or no-break spaces).
QString withoutAyahNumber(const QString& text);
QString ayahShareMessage(const QStringList& ayahTexts, int firstAyah, std::optional<int> lastAyah,
                         const QString& link, const QString& surahName);
// Copied (`copy`): the download page's link; shared: the ayah's own.
QString readerShareMessage(int firstAyah, int surah, const QString& surahName, const QStringList& ayahTexts,
                           bool copy = false, std::optional<int> lastAyah = std::nullopt,
                           const ShareLinks& links = ShareLinks());

} // namespace sq
