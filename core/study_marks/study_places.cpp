/*
 * Builds the study places of the different tools and shortens question texts into titles. Each
 * builder chooses a tool name, a key that identifies the item within that tool, display texts and
 * the arguments for reopening, then passes them to the local place function, which adds the time.
 * Since a place's id is the tool and the key, whatever a builder leaves out of the key does not
 * tell two places apart. The feature table supplies the tool names and titles of the browse
 * places.
 */
#include "core/study_marks/study_places.h"

#include <QtCore/QRegularExpression>

namespace sq {

namespace {

struct FeatureEntry
{
    BrowseFeature feature;
    const char16_t* name;
    const char16_t* title;
};

// The row order is the order browseFeatures returns. The names become the tool of stored places,
// so renaming one cuts existing places off from their feature.
constexpr FeatureEntry kFeatures[] = {
    {BrowseFeature::translation, u"translation", u"الترجمة"},
    {BrowseFeature::irab, u"irab", u"الإعراب"},
    {BrowseFeature::wordMeanings, u"wordMeanings", u"معاني الكلمات"},
    {BrowseFeature::sarf, u"sarf", u"مشكل الإعراب"},
    {BrowseFeature::balagha, u"balagha", u"البلاغة"},
    {BrowseFeature::topics, u"topics", u"موضوع الآية"},
    {BrowseFeature::waqafat, u"waqafat", u"وقفات"},
    {BrowseFeature::qiraat, u"qiraat", u"القراءات"},
    {BrowseFeature::asbab, u"asbab", u"أسباب النزول"},
    {BrowseFeature::mutashabihat, u"mutashabihat", u"المتشابهات"},
};

const FeatureEntry& entryOf(BrowseFeature feature)
{
    for (const FeatureEntry& entry : kFeatures)
        if (entry.feature == feature)
            return entry;
    // Reached only by a value with no row: a feature added to the enum but not to the table would
    // pass for the first one.
    return kFeatures[0];
}

// The one spot where the time is stamped; the note stays unset. Passing another clock fixes the
// time of a built place.
StudyPlace place(QString tool, QString key, QString title, std::optional<QString> subtitle, JsonObject args,
                 const Clock& clock)
{
    StudyPlace p;
    p.tool = std::move(tool);
    p.key = std::move(key);
    p.title = std::move(title);
    p.subtitle = std::move(subtitle);
    p.args = std::move(args);
    p.atMs = clock.nowMs();
    return p;
}

QString ayahLine(const QString& surahName, int ayah)
{
    return surahName + QStringLiteral(" · الآية ") + QString::number(ayah);
}

} // namespace

const QList<BrowseFeature>& browseFeatures()
{
    static const QList<BrowseFeature> all = [] {
        QList<BrowseFeature> list;
        for (const FeatureEntry& entry : kFeatures)
            list.append(entry.feature);
        return list;
    }();
    return all;
}

QString browseFeatureName(BrowseFeature feature)
{
    return QString::fromUtf16(entryOf(feature).name);
}

QString browseFeatureTitle(BrowseFeature feature)
{
    return QString::fromUtf16(entryOf(feature).title);
}

std::optional<BrowseFeature> browseFeatureByName(const QString& name)
{
    // The match is exact and case-sensitive: "irab" is found, "Irab" gives none.
    for (const FeatureEntry& entry : kFeatures)
        if (name == QStringView(entry.name))
            return entry.feature;
    return std::nullopt;
}

StudyPlace StudyPlaces::tafsir(const QString& bookId, const QString& bookTitle, int surah, const QString& surahName,
                               int ayah, const QString& ayahId, const Clock& clock)
{
    // Book "x", surah 2, ayah 255 give the key "x:2:255", so the same ayah in two books makes two
    // places. ayahId travels in the arguments only.
    return place(QStringLiteral("tafsir"),
                 bookId + QLatin1Char(':') + QString::number(surah) + QLatin1Char(':') + QString::number(ayah),
                 bookTitle, ayahLine(surahName, ayah),
                 {{QStringLiteral("book"), bookId},
                  {QStringLiteral("surah"), surah},
                  {QStringLiteral("ayah"), ayah},
                  {QStringLiteral("ayahId"), ayahId}},
                 clock);
}

StudyPlace StudyPlaces::browse(BrowseFeature feature, int surah, const QString& surahName, int ayah,
                               const Clock& clock)
{
    // The feature's name is the tool, so one ayah visited in two features gives two ids, such as
    // "irab|2:255" and "sarf|2:255". The ayah is the title here and the feature the subtitle,
    // while tafsir puts the book in the title.
    return place(browseFeatureName(feature), QString::number(surah) + QLatin1Char(':') + QString::number(ayah),
                 ayahLine(surahName, ayah), browseFeatureTitle(feature),
                 {{QStringLiteral("surah"), surah}, {QStringLiteral("ayah"), ayah}}, clock);
}

StudyPlace StudyPlaces::root(const QString& root, const Clock& clock)
{
    return place(QStringLiteral("roots"), root, QStringLiteral("جذر «") + root + QStringLiteral("»"),
                 QStringLiteral("جذور القرآن"), {{QStringLiteral("root"), root}}, clock);
}

StudyPlace StudyPlaces::name(int id, const QString& name, const Clock& clock)
{
    // Bare numbers serve as keys here and in nahw; the tool part of the id keeps name 5 and rule 5
    // apart.
    return place(QStringLiteral("names"), QString::number(id), name, QStringLiteral("أعلام القرآن"),
                 {{QStringLiteral("id"), id}}, clock);
}

StudyPlace StudyPlaces::nahw(int id, const QString& title, const Clock& clock)
{
    return place(QStringLiteral("nahw"), QString::number(id), title, QStringLiteral("قواعد النحو"),
                 {{QStringLiteral("id"), id}}, clock);
}

StudyPlace StudyPlaces::qaItem(int setId, const QString& setTitle, int itemCount, int questionId,
                               const QString& questionText, const Clock& clock)
{
    // Questions and sets share the tool "qa", so the prefixes keep "q:7" and "set:7" apart. The
    // set is not in the key: one question reached through two sets is one place.
    return place(QStringLiteral("qa"), QStringLiteral("q:") + QString::number(questionId), excerpt(questionText),
                 QStringLiteral("سؤال وجواب · ") + setTitle,
                 {{QStringLiteral("set"), setId},
                  {QStringLiteral("title"), setTitle},
                  {QStringLiteral("count"), itemCount},
                  {QStringLiteral("item"), questionId}},
                 clock);
}

StudyPlace StudyPlaces::qaSet(int setId, const QString& setTitle, int itemCount, const Clock& clock)
{
    // Carries the same set, title and count arguments as qaItem but no "item", which is how the
    // two can be told apart on reopening.
    return place(QStringLiteral("qa"), QStringLiteral("set:") + QString::number(setId), setTitle,
                 QStringLiteral("القرآن سؤال وجواب"),
                 {{QStringLiteral("set"), setId}, {QStringLiteral("title"), setTitle}, {QStringLiteral("count"), itemCount}},
                 clock);
}

StudyPlace StudyPlaces::awqafBook(const QString& folder, const QString& title, const Clock& clock)
{
    return place(QStringLiteral("awqafBooks"), folder, title, QStringLiteral("كتب الأوقاف"),
                 {{QStringLiteral("dir"), folder}}, clock);
}

StudyPlace StudyPlaces::mawsuahTopic(int topicId, const QString& title, const std::optional<QString>& section,
                                     const Clock& clock)
{
    // The section changes the subtitle and the arguments but not the key, so a topic visited with
    // and without one is the same place.
    const bool hasSection = section && !section->isEmpty();
    JsonObject args{{QStringLiteral("topic"), topicId}, {QStringLiteral("title"), title}};
    if (hasSection)
        args.insert(QStringLiteral("section"), *section);
    return place(QStringLiteral("mawsuah"), QString::number(topicId), title,
                 hasSection ? QStringLiteral("التفسير الموضوعي · ") + *section : QStringLiteral("التفسير الموضوعي"),
                 std::move(args), clock);
}

QString StudyPlaces::excerpt(const QString& text)
{
    // The expressions are static so that each is compiled once, not on every call.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression marks(QStringLiteral("[\\[\\]{}#*_]"));
    // Unicode white space, not only ASCII: questions come with no-break spaces.
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    constexpr qsizetype kMax = 90;
    constexpr qsizetype kKeepSpaceAfter = 54;

    QString clean = text;
    clean.remove(tags);
    clean.remove(marks);
    // Runs after the removals, since they can leave gaps: "a * b" becomes "a", two spaces, "b",
    // and only then a single space.
    clean.replace(spaces, QStringLiteral(" "));
    clean = clean.trimmed();
    if (clean.size() <= kMax)
        return clean;
    qsizetype cutAt = kMax;
    // If unit 89 is the first half of a pair, its second half lies past the cut, so the cut moves
    // to 89 and drops the whole character.
    if (clean.at(cutAt - 1).isHighSurrogate())
        --cutAt;
    QString cut = clean.left(cutAt);
    const qsizetype space = cut.lastIndexOf(QLatin1Char(' '));
    // A last space at 80 leaves 80 units and the ellipsis; one at 54 or earlier would shorten the
    // title too much, so the word is split at the cut instead.
    if (space > kKeepSpaceAfter)
        cut.truncate(space);
    return cut + QStringLiteral("…");
}

} // namespace sq
