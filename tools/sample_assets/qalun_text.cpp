/*
 * Regroups the words of the Hafs source text into Qalun ayahs and writes an ayah back out as text.
 * buildQalunText splits each source ayah with sourceWords, asks the conversion tables which ayah
 * numbers it belongs to, and cuts it with splitNearMiddle when there are two. The hizb and sajda
 * signs are stripped on the way in, and databaseText puts them back from the ayah's flags. Those
 * flags and the reference page keep their defaults here, so they must be filled in before
 * databaseText is used.
 */
#include "tools/sample_assets/qalun_text.h"

#include "core/ayah_numbering/ayah_numbering.h"

#include <cstdlib>
#include <stdexcept>

namespace sq::sample_assets {
namespace {

constexpr QChar kHizbSign(0x06DE);
constexpr QChar kSajdaSign(0x06E9);

// The source writes the open tanween with the code points of its own font (inverted damma,
// fatha with two dots, subscript alef); Unicode has them at U+08F0..U+08F2.
QChar standardMark(QChar c)
{
    switch (c.unicode()) {
    case 0x0657:
        return QChar(0x08F0); // open fathatan
    case 0x065E:
        return QChar(0x08F1); // open dammatan
    case 0x0656:
        return QChar(0x08F2); // open kasratan
    default:
        return c;
    }
}

} // namespace

QString QalunAyah::databaseText() const
{
    QString text;
    if (opensThumun)
        text += kHizbSign + QLatin1Char(' ');
    for (int i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += words[i].text;
    }
    if (sajda)
        text += kSajdaSign;
    text += QLatin1Char(' ') + arabicIndicNumber(ayah);
    return text;
}

int QalunText::ayahCount() const
{
    int count = 0;
    for (const QalunSurah& surah : surahs)
        count += int(surah.ayahs.size());
    return count;
}

QStringList sourceWords(const QString& text)
{
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (c.isSpace()) {
            // The check skips runs of spaces, and also a hizb sign standing between two spaces,
            // which leaves no letters behind.
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else if (c != kHizbSign && c != kSajdaSign) {
            word += standardMark(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

int splitNearMiddle(const QStringList& words)
{
    // With fewer than two words the cut falls after the last one, so the second part is empty.
    if (words.size() < 2)
        return int(words.size());
    qsizetype total = 0;
    for (const QString& w : words)
        total += w.size();
    int best = 1;
    qsizetype bestDiff = -1;
    qsizetype before = 0;
    for (int k = 1; k < words.size(); ++k) {
        before += words[k - 1].size();
        // This is twice the distance from the middle, which avoids halves. Lengths 3, 2 and 4
        // total 9: k = 1 gives |6 - 9| = 3 and k = 2 gives |10 - 9| = 1, so the cut is 2. Sizes
        // count marks as well as letters.
        const qsizetype diff = std::abs(2 * before - total);
        if (bestDiff < 0 || diff < bestDiff) {
            bestDiff = diff;
            best = k;
        }
    }
    return best;
}

QString arabicIndicNumber(int n)
{
    QString digits = QString::number(n);
    // Each character is shifted by its distance from '0', so n must not be negative: 45 becomes
    // U+0664 U+0665.
    for (QChar& c : digits)
        c = QChar(0x0660 + (c.unicode() - '0'));
    return digits;
}

QalunText buildQalunText(const QList<HafsSurah>& hafs, const RiwayaLists& qalunLists)
{
    QalunText text;
    text.basmala = sourceWords(hafs[0].ayahs[0]);
    for (const HafsSurah& source : hafs) {
        QalunSurah surah;
        surah.number = source.number;
        surah.transliteration = source.transliteration;
        surah.makki = qalunLists.surahs[source.number - 1].makki;
        for (int h = 1; h <= source.ayahs.size(); ++h) {
            const QStringList words = sourceWords(source.ayahs[h - 1]);
            const QList<int> qalun = qalunAyahNumbersForTafsir(source.number, h);
            const int cut = qalun.size() == 2 ? splitNearMiddle(words) : int(words.size());
            for (int i = 0; i < words.size(); ++i) {
                const int number = i < cut ? qalun.first() : qalun.last();
                // Ayahs are created up to the wanted number, so index n - 1 holds ayah n. A number
                // the tables skip leaves an ayah without words, which the check after the loop
                // reports.
                while (surah.ayahs.size() < number) {
                    QalunAyah ayah;
                    ayah.surah = source.number;
                    ayah.ayah = int(surah.ayahs.size()) + 1;
                    surah.ayahs.append(ayah);
                }
                // Words may go only to the last ayah so far. This keeps them in reading order when
                // several Hafs ayahs join into one.
                if (number < surah.ayahs.size())
                    throw std::runtime_error("Hafs " + std::to_string(source.number) + ":" + std::to_string(h) +
                                             " runs back to an earlier Qalun ayah");
                // The word position counts through the whole Hafs ayah and does not restart at the
                // cut: with five words cut at 2, the second part starts at position 3.
                surah.ayahs[number - 1].words.append({words[i], h, i + 1});
            }
        }
        for (const QalunAyah& ayah : surah.ayahs) {
            if (ayah.words.isEmpty())
                throw std::runtime_error("Qalun " + ayah.key().toStdString() + " has no words");
        }
        text.surahs.append(surah);
    }
    return text;
}

} // namespace sq::sample_assets
