#pragma once

// What a memorisation group shows, as rules over the group's record: the counted places, the
// counting line, the place that holds the ayah being studied, the mnemonic lines, and a
// place's words, typed (runs with the group's words marked) and printed (one range of words
// per ayah, with the marks drawn before and after it). A place's words are those its ayahs'
// texts are spoken with; an ayah whose text was not read adds nothing.

#include "data/study/study_content_repository.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

namespace sq {

// The spoken words of each (surah, ayah) read.
using TanzilAyahWords = QHash<std::pair<int, int>, QStringList>;

// "موضع واحد", "موضعين", "n مواضع", above 10 "n موضعًا" (the count in the shown numerals).
QString tanzilPlacesText(int n);
// "تأتي في …" when the teachers' count is above 1 and the places listed match it, "يعدّها
// المشايخ …" when it is above 1 and they do not, else "لا تأتي إلا في هذا الموضع".
QString tanzilCountLine(const TanzilGroup& group);
// The place's surah, with the ayah between its first and last ayah.
bool tanzilPlaceIsHere(const TanzilPlace& place, int surah, int ayah);
// The lines of the mnemonic verse: blank lines skipped, the halves of a line at "***" trimmed
// and joined by four blanks.
QStringList tanzilMnemonicLines(const std::optional<QString>& verse);

struct TanzilRun
{
    QString text;
    bool highlight = false;
    bool operator==(const TanzilRun&) const = default;
};

// The place's typed text: "… " before a first word past 1, each word and a blank, "﴿n﴾ " after
// every ayah but the last, "…" after a last word short of the ayah's end.
QList<TanzilRun> tanzilSnippet(const TanzilPlace& place, const TanzilAyahWords& words);
QString tanzilSnippetText(const QList<TanzilRun>& runs);

struct TanzilPrintedAyah
{
    int surah = 0;
    int ayah = 0;
    int fromWord = 1;
    int toWord = 1;
    QString before; // "…" or empty
    QString after;  // "﴿n﴾", "…" or empty
    QList<int> highlighted;
    bool operator==(const TanzilPrintedAyah&) const = default;
};

// One range per ayah of the place whose words were read, in order.
QList<TanzilPrintedAyah> tanzilPrintedAyahs(const TanzilPlace& place, const TanzilAyahWords& words);

} // namespace sq
