#pragma once

// The study readers' configuration of outside sites: the domain of the surah information's
// encyclopedia, the fatwa sites a fatwa's source link is credited to (host, then the site's
// Arabic name) and the video site's embed and watch address forms. The built-in hosts sit
// under the reserved ".example" domain, so nothing is credited to a real site unless a build
// configures the real hosts here; the sample database links elsewhere.

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <array>
#include <optional>

namespace sq {

struct FatwaSite
{
    const char16_t* host;
    const char16_t* arabicName;
};

inline constexpr std::array<FatwaSite, 4> kFatwaSites = {{
    {u"tadarus.example", u"موقع تدارس القرآن الكريم"},
    {u"questions.example", u"موقع الإسلام سؤال وجواب"},
    {u"ar.path.example", u"موقع طريق الإسلام"},
    {u"portal.example", u"إسلام ويب"},
}};

// The video site: its host, the path of an embedded clip ("/embed/<id>") and the watch
// address of a clip ("<watch prefix><id>").
inline constexpr char16_t kStudyVideoHost[] = u"video.example";
inline constexpr char16_t kStudyVideoEmbedPath[] = u"/embed/";
inline constexpr char16_t kStudyVideoWatchPrefix[] = u"https://video.example/watch?v=";

// The web domain of the encyclopedia the surah information records come from, as their
// source line names it.
inline constexpr char16_t kSurahInfoSourceDomain[] = u"surahs.example";

// The encyclopedia's public site, credited under the placement notes of similar ayahs.
inline constexpr char16_t kStudyEncyclopediaSite[] = u"encyclopedia.example";

// The Arabic name of the fatwa site of a link (a leading "www." label dropped), else none.
std::optional<QString> fatwaSiteName(const QString& link);

// The watch address of an embedded clip of the video site (its host, "/embed/" and an id of
// letters, digits, "_" and "-"), else none.
std::optional<QString> studyVideoWatchAddress(const QUrl& link);

} // namespace sq
