#pragma once

// The question screens' rules: the count phrase of a set's questions, the source line, and
// the card's rules: when a question offers choices, when its answer shows, which option is
// washed how. The views bind; these decide.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

struct QaItem;
struct StudyPlace;

// "سؤال واحد", "سؤالان", "٣ أسئلة", "١١ سؤالًا", "١٠٠ سؤال", through the numerals setting.
QString qaQuestionCount(qint64 n);
// The encyclopedia's book of questions as the source; over the sample, the sample's line.
QString qaSourceLine();

// Choices only with options and a right position among them: a missing, negative or too
// large position leaves a card that reveals its answer by a tap.
bool qaOffersChoices(qsizetype options, std::optional<int> correct);
// A question as a card reads it (a QaItem's map): its options and its right position.
bool qaOffersChoices(const QVariantMap& item);

// A question of a set as a study place, and the set itself: the set as the screens hand it
// on ({id, title, count}), the question as a QaItem's map.
StudyPlace qaItemPlace(const QVariantMap& set, const QVariantMap& item);
StudyPlace qaSetPlace(const QVariantMap& set);

// How an option is washed once one was chosen: "right" for the right one, "wrong" for a
// chosen wrong one, "" otherwise and before the choice.
QString qaOptionWash(int option, std::optional<int> correct, std::optional<int> chosen);

// One question card's state: revealed (for a card without choices) and the chosen option
// (for one with), both only as long as the card lives.
class QaCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool offersChoices READ offersChoices NOTIFY itemChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY shownChanged)
    Q_PROPERTY(int chosen READ chosenOrNone NOTIFY shownChanged)
    Q_PROPERTY(bool answerShown READ answerShown NOTIFY shownChanged)
    Q_PROPERTY(QString answer READ answer NOTIFY itemChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY itemChanged)
    Q_PROPERTY(QStringList options READ options NOTIFY itemChanged)

public:
    explicit QaCardState(QObject* parent = nullptr);

    QVariantMap item() const { return m_item; }
    void setItem(const QVariantMap& item);

    bool offersChoices() const { return m_offers; }
    bool revealed() const { return m_revealed; }
    int chosenOrNone() const { return m_chosen.value_or(-1); }
    bool answerShown() const { return m_revealed || (m_offers && m_chosen); }
    QString answer() const;
    QString explanation() const;
    QStringList options() const;

    // A tap on the card's surface: only a card without choices answers it, showing or
    // hiding its answer. True when the answer has just been shown (the caller's on-answer).
    Q_INVOKABLE bool tap();
    // The first choice only; true when it was taken (the caller's on-answer).
    Q_INVOKABLE bool choose(int option);
    Q_INVOKABLE QString wash(int option) const;

signals:
    void itemChanged();
    void shownChanged();

private:
    std::optional<int> correct() const;

    QVariantMap m_item;
    bool m_offers = false;
    bool m_revealed = false;
    std::optional<int> m_chosen;
};

// The rules for QML.
class QaRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString questionCount(int n) { return qaQuestionCount(n); }
    Q_INVOKABLE static QString sourceLine() { return qaSourceLine(); }
    // The place a card's save button keeps; {} without a set or a question id.
    Q_INVOKABLE static QVariantMap itemPlace(const QVariantMap& set, const QVariantMap& item);
};

} // namespace sq
