/*
 * Cuts an ayah's text into words by dropping its digits and splitting on white space. The lookup
 * by surah and ayah sends the repository's text through the same split, and its failures end as an
 * empty list.
 */
#include "features/tasmee/marks/tasmee_words.h"

#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"

#include <QtCore/QRegularExpression>

namespace sq {

QStringList tasmeeSplitAyah(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("[\u0660-\u0669\u06F0-\u06F9]"));
    // White space as Unicode counts it (no-break spaces too), not only ASCII.
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString bare = text;
    // Digits go before the split, so a lone "٢" leaves nothing behind and "العالمين٢" stays one
    // word in its place.
    bare.remove(digits);
    QStringList words;
    for (const QString& piece : bare.split(space, Qt::SkipEmptyParts)) {
        const QString word = piece.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QFuture<QStringList> tasmeeAyahWords(int surah, int ayah)
{
    QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
    if (!quran)
        return readyFuture(QStringList());
    // The failure handler comes last, so it covers a failed read and a failed split alike.
    return onUiThread(quran->getVerse(surah, ayah)
                          .then([](const std::optional<VerseModel>& verse) {
                              return verse ? tasmeeSplitAyah(verse->textAr) : QStringList();
                          })
                          .onFailed([] { return QStringList(); }));
}

} // namespace sq
