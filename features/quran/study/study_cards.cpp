#include "features/quran/study/study_cards.h"

#include "core/numerals/arabic_noun.h"
#include "core/platform/haptics.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tray_tool_rows.h"

#include <QtQml/QQmlEngine>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

QVariant textOrNone(const QVariant& value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariantMap readerSection(const QVariantMap& section)
{
    return {{u"body"_s, section.value(u"body"_s).toString()},
            {u"heading"_s, textOrNone(section.value(u"heading"_s))},
            {u"source"_s, textOrNone(section.value(u"source"_s))},
            {u"direction"_s, section.value(u"direction"_s).toString() == u"ltr"_s ? u"ltr"_s : u"rtl"_s}};
}

} // namespace

QUrl StudyTrayCards::cardOf(const QString& tool) const
{
    return cards().value(tool);
}

const QHash<QString, QUrl>& StudyTrayCards::cards()
{
    static const QHash<QString, QUrl> byTool{
        {u"translation"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyTranslationCard.qml"_s)},
        {u"surahInfo"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudySurahInfoCard.qml"_s)},
        // The note tools' shared card, until their own cards.
        {u"nasekh"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyExtrasNotesCard.qml"_s)},
        {u"ahkam"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyExtrasNotesCard.qml"_s)},
        {u"fatwas"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyExtrasNotesCard.qml"_s)},
        {u"irab"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyIrabCard.qml"_s)},
        {u"sarf"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudySarfCard.qml"_s)},
        {u"wordMeanings"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyWordMeaningsCard.qml"_s)},
        {u"nuzha"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyNuzhaCard.qml"_s)},
        {u"tafsir"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyTafsirCard.qml"_s)},
    };
    return byTool;
}

StudyCards* StudyCards::instance()
{
    static StudyCards* cards = new StudyCards;
    return cards;
}

StudyCards* StudyCards::create(QQmlEngine*, QJSEngine*)
{
    StudyCards* cards = instance();
    QQmlEngine::setObjectOwnership(cards, QQmlEngine::CppOwnership);
    return cards;
}

std::optional<QVariantMap> StudyCards::cardReaderProperties(QObject* tray, int icon, const QVariantList& sections,
                                                            const QString& title, const QString& subtitle)
{
    const auto* overlay = qobject_cast<AyahTrayOverlayState*>(tray);
    if (!overlay || !overlay->tray()->mounted() || sections.isEmpty())
        return std::nullopt;
    QVariantList shown;
    shown.reserve(sections.size());
    for (const QVariant& section : sections)
        shown << readerSection(section.toMap());
    return QVariantMap{{u"title"_s, title},
                       {u"surah"_s, overlay->surah()},
                       {u"ayah"_s, overlay->ayah()},
                       {u"icon"_s, icon},
                       {u"ayahText"_s, overlay->ayahText()},
                       {u"subtitle"_s, subtitle},
                       {u"sections"_s, shown}};
}

bool StudyCards::openCardReader(QObject* tray, int icon, const QVariantList& sections, const QString& title,
                                const QString& subtitle)
{
    const std::optional<QVariantMap> properties = cardReaderProperties(tray, icon, sections, title, subtitle);
    if (!properties)
        return false;
    Haptics::lightImpact();
    return StudyScreens::instance()->push(u"AyahCardReaderScreen"_s, *properties, tray);
}

QString StudyCards::countWithTalks(const QVariant& noun, const QVariantList& flags) const
{
    QList<bool> talks;
    for (const QVariant& flag : flags)
        talks << flag.toBool();
    if (noun.typeId() == QMetaType::QString) {
        const ArabicNoun* named = ArabicNoun::byName(noun.toString());
        return named ? trayCountWithTalks(*named, talks) : QString();
    }
    const QStringList forms = noun.toStringList();
    if (forms.size() != 5)
        return {};
    return trayCountWithTalks({forms[0], forms[1], forms[2], forms[3], forms[4]}, talks);
}

} // namespace sq
