#pragma once

// The exam's parameters of one printed ayah, as far as the printed ayah's hiding hook reads
// them: the words numbered up to `revealedCount` show; beyond it, with a set of words revealed
// one by one, only those show; without a set everything shows.
// QML: ExamPrintedAyah, for PrintedAyah's `hidden: w => exam.hidden(w)`.

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class ExamPrintedAyah : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int revealedCount READ revealedCount WRITE setRevealedCount NOTIFY changed)
    // The word numbers revealed beyond the count; null for no set.
    Q_PROPERTY(QVariant revealedWords READ revealedWordsValue WRITE setRevealedWordsValue NOTIFY changed)

public:
    explicit ExamPrintedAyah(QObject* parent = nullptr);
    ExamPrintedAyah(int revealedCount, std::optional<QSet<int>> revealedWords, QObject* parent = nullptr);

    int revealedCount() const { return m_revealedCount; }
    void setRevealedCount(int count);
    const std::optional<QSet<int>>& revealedWords() const { return m_revealedWords; }
    void setRevealedWords(std::optional<QSet<int>> words);
    QVariant revealedWordsValue() const;
    void setRevealedWordsValue(const QVariant& value);

    // Whether the printed ayah hides its word numbered `word`.
    Q_INVOKABLE bool hidden(int word) const;

signals:
    void changed();

private:
    int m_revealedCount = 0;
    std::optional<QSet<int>> m_revealedWords;
};

} // namespace sq
