/*
 * Connects the tray to the study cards. One part maps a tool's name to the QML file of its card;
 * the other is a singleton that QML cards call to open the full-screen reader and to word their
 * counts. The reader call takes the surah, ayah and text from the tray's overlay state, so cards
 * pass only their own sections and titles.
 */
#include "features/quran/study/study_cards.h"

#include "core/numerals/arabic_noun.h"
#include "features/quran/study/study_services.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tray_tool_rows.h"
#include "features/study/card_reader/ayah_card_reader.h"

#include <QtQml/QQmlEngine>

using namespace Qt::StringLiterals;

namespace sq {

QUrl StudyTrayCards::cardOf(const QString& tool) const
{
    // A tool that is not in the table gives an empty QUrl, which means it has no study card.
    return cards().value(tool);
}

const QHash<QString, QUrl>& StudyTrayCards::cards()
{
    // Built once, on first use. The keys are the tools' names and need not resemble the file:
    // "mutashabihat" opens StudySimilarCard, and "balagha" and "waqafat" share
    // StudyReflectionCard.
    static const QHash<QString, QUrl> byTool{
        {u"translation"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyTranslationCard.qml"_s)},
        {u"surahInfo"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudySurahInfoCard.qml"_s)},
        {u"sayings"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudySayingsCard.qml"_s)},
        {u"nasekh"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyNasekhCard.qml"_s)},
        {u"ahkam"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyAhkamCard.qml"_s)},
        {u"fatwas"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyFatwasCard.qml"_s)},
        {u"irab"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyIrabCard.qml"_s)},
        {u"sarf"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudySarfCard.qml"_s)},
        {u"wordMeanings"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyWordMeaningsCard.qml"_s)},
        {u"nuzha"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyNuzhaCard.qml"_s)},
        {u"tafsir"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyTafsirCard.qml"_s)},
        {u"qiraat"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyQiraatCard.qml"_s)},
        {u"rasm"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyRasmCard.qml"_s)},
        {u"corpus"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyCorpusCard.qml"_s)},
        {u"asbab"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyAsbabCard.qml"_s)},
        {u"mutashabihat"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudySimilarCard.qml"_s)},
        {u"topics"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyTopicsCard.qml"_s)},
        {u"mawsuah"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyMawsuahCard.qml"_s)},
        {u"qa"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyQaCard.qml"_s)},
        {u"balagha"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyReflectionCard.qml"_s)},
        {u"waqafat"_s, QUrl(u"qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyReflectionCard.qml"_s)},
    };
    return byTool;
}

StudyCards* StudyCards::instance()
{
    // The initialiser runs once, so the reader is hooked to the study screens a single time,
    // before the first caller gets the object.
    static StudyCards* cards = [] {
        openCardReaderThroughStudyScreens();
        return new StudyCards;
    }();
    return cards;
}

StudyCards* StudyCards::create(QQmlEngine*, QJSEngine*)
{
    StudyCards* cards = instance();
    // The QML engine would otherwise own the singleton and delete it on shutdown, leaving
    // instance() with a dangling pointer.
    QQmlEngine::setObjectOwnership(cards, QQmlEngine::CppOwnership);
    return cards;
}

bool StudyCards::openCardReader(QObject* tray, int icon, const QVariantList& sections, const QString& title,
                                const QString& subtitle)
{
    // The cast gives null both for a null tray and for an object of another type. The mounted
    // check must come before the surah, ayah and text are read from the overlay.
    const auto* overlay = qobject_cast<AyahTrayOverlayState*>(tray);
    if (!overlay || !overlay->tray()->mounted())
        return false;
    return AyahCardReader::instance()->open(tray, icon, sections, title, subtitle, overlay->surah(), overlay->ayah(),
                                            overlay->ayahText());
}

QString StudyCards::countWithTalks(const QVariant& noun, const QVariantList& flags) const
{
    QList<bool> talks;
    for (const QVariant& flag : flags)
        talks << flag.toBool();
    // A string is looked up as a noun's name, and an unknown name gives an empty line. Everything
    // else is read as a list of forms.
    if (noun.typeId() == QMetaType::QString) {
        const ArabicNoun* named = ArabicNoun::byName(noun.toString());
        return named ? trayCountWithTalks(*named, talks) : QString();
    }
    const QStringList forms = noun.toStringList();
    // The forms are used by position, so a list that does not hold exactly five is turned away
    // before it is indexed.
    if (forms.size() != 5)
        return {};
    return trayCountWithTalks({forms[0], forms[1], forms[2], forms[3], forms[4]}, talks);
}

} // namespace sq
