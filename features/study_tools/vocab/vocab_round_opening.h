#pragma once

// The round's way in from the reader's menu: the sources of the reader's page, the reader's
// memory and last choice, the source sheet, then the picked round on its printed pages.

#include "data/mushaf_words/mushaf_word_index.h"
#include "features/study_tools/vocab/vocab_round.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QMap>

class QQuickItem;

namespace sq {

class VocabLibrary;

// Hands the opener to the reader's menu (its "غريب القرآن" row); start-up calls it.
void installVocabRounds();

// Finishes once the round has opened, or as soon as the sheet is dismissed or nothing of the
// round can be placed. `library` null: the process-wide one.
QFuture<void> openVocabRound(QQuickItem* context, VocabLibrary* library = nullptr);

// The sheet's initial height as a fraction of a window `height` tall: 520 px, within 0.3 … 0.94.
double vocabSheetFraction(double height);

// The picked items whose page has a word index holding all their words, in their order.
QList<VocabItem> vocabItemsOnPages(const QList<VocabItem>& picked, const QMap<int, MushafWordIndexPtr>& pages);

} // namespace sq
