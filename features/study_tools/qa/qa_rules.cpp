/*
 * Turns question sets and questions, handed over as plain maps, into count phrases, study places
 * and the decisions a question card shows. QaCardState settles whether its item offers choices
 * when the item is set; from then on either tap or choose can change what shows, but not both for
 * the same item. One bounds test decides this for the map overload and the card alike.
 */
#include "features/study_tools/qa/qa_rules.h"

#include "core/numerals/arabic_noun.h"
#include "core/study_marks/study_places.h"
#include "features/study/shared/study_place_marks.h"
#include "data/study/study_sample.h"
#include "data/study/study_sites.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace sq {

QString qaQuestionCount(qint64 n)
{
    return nouns::question.count(n);
}

QString qaSourceLine()
{
    return studySourceLine(u"vududuro radedava "_s + QString::fromUtf16(kStudyEncyclopediaSite) + u"، القرآن سؤال وجواب"_s);
}

StudyPlace qaItemPlace(const QVariantMap& set, const QVariantMap& item)
{
    return StudyPlaces::qaItem(set.value(u"id"_s).toInt(), set.value(u"title"_s).toString(), set.value(u"count"_s).toInt(),
                               item.value(u"id"_s).toInt(), item.value(u"question"_s).toString());
}

StudyPlace qaSetPlace(const QVariantMap& set)
{
    return StudyPlaces::qaSet(set.value(u"id"_s).toInt(), set.value(u"title"_s).toString(), set.value(u"count"_s).toInt());
}

QVariantMap QaRules::itemPlace(const QVariantMap& set, const QVariantMap& item)
{
    // Tests for the keys because a missing id would read as 0 and still give a place.
    if (!set.contains(u"id"_s) || !item.contains(u"id"_s))
        return {};
    return studyPlaceMap(qaItemPlace(set, item));
}

bool qaOffersChoices(qsizetype options, std::optional<int> correct)
{
    // With three options the positions 0 to 2 pass, while 3 and -1 fail.
    return options > 0 && correct && *correct >= 0 && *correct < options;
}

namespace {

std::optional<int> correctOf(const QVariantMap& item)
{
    const QVariant v = item.value(u"correct"_s);
    bool ok = false;
    // A missing or null value skips the conversion, so ok stays false and the result is empty
    // rather than position 0.
    const int n = v.isNull() ? 0 : v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

bool qaOffersChoices(const QVariantMap& item)
{
    return qaOffersChoices(item.value(u"options"_s).toStringList().size(), correctOf(item));
}

QString qaOptionWash(int option, std::optional<int> correct, std::optional<int> chosen)
{
    if (!chosen)
        return {};
    // Tested before the chosen option, so a wrong choice also points out the right one: correct 1
    // and chosen 2 wash options 0 to 2 as "", "right", "wrong".
    if (correct && option == *correct)
        return u"right"_s;
    if (option == *chosen)
        return u"wrong"_s;
    return {};
}

QaCardState::QaCardState(QObject* parent)
    : QObject(parent)
{
}

void QaCardState::setItem(const QVariantMap& item)
{
    // Setting an equal map again keeps the revealed answer or the choice.
    if (item == m_item)
        return;
    m_item = item;
    // All fields change before the first signal, so its handlers don't meet the old item's choice.
    m_offers = qaOffersChoices(item);
    m_revealed = false;
    m_chosen.reset();
    emit itemChanged();
    emit shownChanged();
}

std::optional<int> QaCardState::correct() const
{
    return correctOf(m_item);
}

QString QaCardState::answer() const
{
    return m_item.value(u"answer"_s).toString();
}

QString QaCardState::explanation() const
{
    return m_item.value(u"explanation"_s).toString();
}

QStringList QaCardState::options() const
{
    return m_offers ? m_item.value(u"options"_s).toStringList() : QStringList();
}

bool QaCardState::tap()
{
    // False here means refused; below, false means the answer was just hidden.
    if (m_offers)
        return false;
    m_revealed = !m_revealed;
    emit shownChanged();
    return m_revealed;
}

bool QaCardState::choose(int option)
{
    if (!m_offers || m_chosen || option < 0 || option >= options().size())
        return false;
    m_chosen = option;
    emit shownChanged();
    return true;
}

QString QaCardState::wash(int option) const
{
    return qaOptionWash(option, correct(), m_chosen);
}

} // namespace sq
