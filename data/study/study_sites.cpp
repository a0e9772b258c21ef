#include "data/study/study_sites.h"

#include <QtCore/QRegularExpression>

namespace sq {

namespace {

QString withoutWww(QString host)
{
    host = host.toLower();
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    return host;
}

} // namespace

std::optional<QString> fatwaSiteName(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString host = withoutWww(url.host());
    for (const FatwaSite& site : kFatwaSites) {
        // The whole host must match, so another subdomain of a listed site is none.
        if (host == QStringView(site.host))
            return QString::fromUtf16(site.arabicName);
    }
    return std::nullopt;
}

std::optional<QString> studyVideoWatchAddress(const QUrl& link)
{
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (withoutWww(link.host()) != QStringView(kStudyVideoHost))
        return std::nullopt;
    // The path excludes the query, so "/embed/ab1?start=5" still yields the clip "ab1".
    const QString path = link.path();
    const QStringView embed(kStudyVideoEmbedPath);
    if (!path.startsWith(embed))
        return std::nullopt;
    const QString clip = path.mid(embed.size());
    if (!id.match(clip).hasMatch())
        return std::nullopt;
    return QString::fromUtf16(kStudyVideoWatchPrefix) + clip;
}

} // namespace sq
