#pragma once

// The corpus screens' rules over the corpus records: the count phrases, a root's header line,
// a form's places, the places list's entries (one card per run of places in one ayah, with
// the words to mark when every place of the run maps onto this mushaf) and the credit. The
// screens bind; these decide.

#include "data/study/corpus_records.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <functional>
#include <optional>
#include <utility>

namespace sq {

// The edition's [ayah, word] of a word the corpus numbers in Hafs, none when the numberings do
// not map its ayah one to one.
using CorpusWordMap = std::function<std::optional<std::pair<int, int>>(int surah, int hafsAyah, int word)>;

// "موضع واحد", "موضعان", "٣ مواضع", "١١ موضعًا", "١٠١ موضع", through the numerals setting.
QString corpusPlaceCount(qint64 n);
QString corpusAyahCount(qint64 n);
QString corpusSurahCount(qint64 n);

// "ورد في " + places + " · " + ayahs + " · " + surahs.
QString corpusRootHeader(const CorpusRoot& root);

// The places whose lemma is exactly the form; all of them for an empty form.
QList<CorpusPlace> corpusPlacesOfForm(const QList<CorpusPlace>& places, const QString& form);

// One entry per place, in order. The first place of a run in one Hafs ayah carries the card
// {card: true, surah, ayah (the edition's), words (the run's texts joined " · "), marks (the
// edition's word positions, ascending; empty unless every place of the run maps)}; the others
// are {card: false}.
QVariantList corpusPlaceEntries(const QList<CorpusPlace>& places, const CorpusWordMap& map);
// Where the last run of places in one Hafs ayah starts (0 for none): the entries before it
// stay as they are whatever places come after.
qsizetype corpusLastRunStart(const QList<CorpusPlace>& places);

// The credit paragraph: over the sample, the sample's source line; else the analyses and the
// source the data came through, the site's address in brackets when one is set.
QString corpusCreditText(bool sample, const QString& site);
// The site the credit opens: the setting's address when it is an https address with a host,
// else empty (the credit is then not tappable).
QString corpusCreditSite(const QString& setting);

} // namespace sq
