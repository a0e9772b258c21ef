#pragma once

// One vocabulary round as its screen shows it: the word asked on its printed page and its
// four ways to answer, the answer once given, then the summary with the round's pages and the
// missed words, a review of those or another round drawn from the same source.

#include "core/theme/mushaf_palette.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/study_tools/vocab/vocab_round.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <random>

namespace sq {

// The palette of the round's drawings: the settings' when they are registered, else the
// built-in dark or light one by the chrome.
MushafPalette vocabActivePalette();

class VocabRoundState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the round's opener")
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(int position READ position NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool inSummary READ inSummary NOTIFY changed)
    // One per item: "known", "missed", "current" or "open".
    Q_PROPERTY(QStringList segments READ segments NOTIFY changed)
    Q_PROPERTY(QVariantMap question READ question NOTIFY changed)
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
    Q_PROPERTY(sq::MushafPalette palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(QString sourceNote READ sourceNote CONSTANT)

public:
    using PageLoader = std::function<QFuture<QMap<int, MushafWordIndexPtr>>(const QList<int>& pages)>;
    using Generator = std::function<std::mt19937()>;

    struct Setup
    {
        VocabSource source;
        QList<VocabItem> items;
        QMap<int, MushafWordIndexPtr> pages;
        VocabMemory memory;
        QHash<int, QString> surahNames;
        int count = 7;
        PageLoader loadPages;
        Generator generator; // empty: a fresh one each round
    };

    explicit VocabRoundState(Setup setup, QObject* parent = nullptr);

    QString subtitle() const { return m_setup.source.subtitle; }
    int position() const { return m_position; }
    int total() const { return int(m_items.size()); }
    bool inSummary() const { return m_position >= m_items.size(); }
    QStringList segments() const;
    QVariantMap question() const;
    QVariantMap summary() const;
    MushafPalette palette() const { return m_palette; }
    QString sourceNote() const;

    const QList<VocabItem>& items() const { return m_items; }
    const QList<std::optional<int>>& picked() const { return m_picked; }
    const VocabMemory& memory() const { return m_setup.memory; }
    const QMap<int, MushafWordIndexPtr>& pages() const { return m_setup.pages; }
    // The missed items in the order asked, and how many were known.
    QList<VocabItem> missedItems() const;
    int knownCount() const { return total() - int(missedItems().size()); }

    // The current item's answer: an option's position, or −1 for "لا أعرفها". False when it
    // was answered already (nothing changes then).
    Q_INVOKABLE bool answer(int choice);
    // On to the next item, or the summary after the last; only once the item is answered.
    Q_INVOKABLE void next();
    // The missed items asked again, from the first.
    Q_INVOKABLE void review();
    // A new pick from the source; the summary stays when none of it can be placed.
    Q_INVOKABLE void anotherRound();
    // The summary's buttons: with missed words the review, then another round; else another
    // round, then back to the page (`closed`).
    Q_INVOKABLE void primary();
    Q_INVOKABLE void secondary();
    // Sets this state's parent, so that it goes with the screen that shows it.
    Q_INVOKABLE void adopt(QObject* owner);

    // Finishes once another round has been placed (or not).
    QFuture<void> anotherRoundDone() const { return m_another; }

signals:
    void changed();
    void paletteChanged();
    void closed();

private:
    void start(QList<VocabItem> items);
    bool knew(int i) const;

    Setup m_setup;
    QList<VocabItem> m_items;
    QList<std::optional<int>> m_picked;
    int m_position = 0;
    MushafPalette m_palette;
    QFuture<void> m_another = QtFuture::makeReadyFuture();
};

} // namespace sq
