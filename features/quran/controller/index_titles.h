#pragma once

// Titles of the index screen (the fahras): each thumun is titled with its opening words,
// vocalised as printed where the verse texts allow, and the five tab words are taken from the
// same texts. Texts are compared under the text database's thumun fold
// (QuranRepository::normalizeThumnTextForMatch); lengths count characters.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// Whether the text holds a vocalisation mark: U+064B..U+065F, U+0670, U+0610..U+061A,
// U+06D6..U+06ED or U+08F0..U+08FF.
bool arabicHasTashkeel(const QString& text);
// The text without its vocalisation marks, trimmed.
QString stripArabicTashkeel(const QString& text);

// A thumun's title: its name when already vocalised, else the vocalised phrase of the verse
// that spells it, else the verse's opening words when the verse is vocalised, else the name.
QString displayThumnTitle(const QString& thumnName, const std::optional<QString>& verseText);

// The run of the verse's words that spells the title under the fold, with the verse's marks;
// failing a whole match, the run that begins with the title's first (at most 12) folded
// characters. None without a verse, for a title of one folded character or less, or with no
// such run.
std::optional<QString> extractVocalizedPhrase(const QString& title, const std::optional<QString>& verseText);

// The verse's first words: 4 for a title of at most one word, else one more than the title's
// words, at most 10.
QString openingWordsFromAyah(const QString& title, const QString& verseText);

// The first vocalised spelling of a plain word in the verse texts (mushaf order): a verse word
// that folds to it, or else a vocalised phrase of that verse; the word itself when none is
// found. Ready at once.
QFuture<QString> findVocalizedLexemeInMushaf(const QStringList& verseTexts, const QString& word);

// The trimmed found text, or the plain word when that is empty.
QString fahrasTabCaption(const QString& found, const QString& word);
// The text without marks, or the default when nothing is left.
QString plainTabWord(const QString& text, const QString& defaultWord);

// The words on the five index tabs.
struct FahrasTabLabels
{
    Q_GADGET
    Q_PROPERTY(QString surah MEMBER surah)
    Q_PROPERTY(QString naqza MEMBER naqza)
    Q_PROPERTY(QString juz MEMBER juz)
    Q_PROPERTY(QString hizb MEMBER hizb)
    Q_PROPERTY(QString thumn MEMBER thumn)

public:
    QString surah = QStringLiteral("سورة");
    QString naqza = QStringLiteral("نقزة");
    QString juz = QStringLiteral("جزء");
    QString hizb = QStringLiteral("حزب");
    QString thumn = QStringLiteral("ثمن");

    // The form the tabs show: each label without marks, or its plain tab word.
    Q_INVOKABLE sq::FahrasTabLabels forUiTabs() const;
    bool operator==(const FahrasTabLabels&) const = default;
};

// The tab labels from the texts of all verses in mushaf order, worked out in a worker
// ("fahras tab labels"; inline in test mode).
QFuture<FahrasTabLabels> resolveFahrasTabLabels(const QStringList& verseTexts);
// The same, on the calling thread.
FahrasTabLabels fahrasTabLabelsFrom(const QStringList& verseTexts);

} // namespace sq
