#pragma once

// The source sheet's state: the three sources as rows, which one is selected, the round's
// size, and whether the selected source starts with words missed before. The sheet binds to
// it; the choice leaves through `chosen` (or `dismissed`).

#include "features/study_tools/vocab/vocab_round.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class VocabSourceSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the round's opener")
    // {title, detail, count (text, empty for an empty source), enabled, selected}, ward first.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(int size READ size NOTIFY changed)
    // {value, label (the reader's digits), spoken (VocabCopy::words), selected}.
    Q_PROPERTY(QVariantList sizes READ sizes NOTIFY changed)
    Q_PROPERTY(bool startsWithMissed READ startsWithMissed NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)

public:
    VocabSourceSheetState(QList<VocabSource> sources, VocabMemory memory, VocabLastChoice preset,
                          QObject* parent = nullptr);

    // The preset kind's source when it has items, else the page's, else the first with items;
    // none when every source is empty.
    static std::optional<int> initialSelection(const QList<VocabSource>& sources, VocabSourceKind preset);

    QVariantList rows() const;
    int selected() const { return m_selected.value_or(-1); }
    int size() const { return m_size; }
    QVariantList sizes() const;
    bool startsWithMissed() const;
    bool canStart() const { return m_selected.has_value(); }

    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void setSize(int size);
    // Closes with the selected source and size; nothing without a selection.
    Q_INVOKABLE void start();
    Q_INVOKABLE void dismiss();

    const QList<VocabSource>& sources() const { return m_sources; }

signals:
    void changed();
    void chosen(int source, int size);
    void dismissed();

private:
    QList<VocabSource> m_sources;
    VocabMemory m_memory;
    std::optional<int> m_selected;
    int m_size = 7;
    bool m_closed = false;
};

} // namespace sq
