/*
 * Carries the package's sajda and hizb-eighth ids over to the Qalun text and answers which eighth
 * holds an ayah. buildDivisions changes the text it is given: reference pages come first, because
 * each Thumun copies its page from its opening ayah, then the sajda and opening flags. The search
 * in thumunOf depends on the ascending order enforced here while appending.
 */
#include "tools/sample_assets/divisions.h"

#include <algorithm>
#include <stdexcept>

namespace sq::sample_assets {
namespace {

constexpr int kOpeningWords = 3;

// Our (surah, ayah) for an ayah id of the package's Qalun numbering.
std::pair<int, int> placeOnOurAyah(const QalunText& text, const RiwayaLists& qalunLists, int ayahId)
{
    const auto [surah, ayah] = qalunLists.surahAyahOf(ayahId);
    if (surah == 0)
        throw std::runtime_error("ayah id " + std::to_string(ayahId) + " lies outside the surah list");
    const int count = int(text.surahs[surah - 1].ayahs.size());
    // An ayah number past our last one is pulled back to it: ayah 7 of a surah with 6 becomes 6.
    return {surah, std::min(ayah, count)};
}

} // namespace

const Thumun& Divisions::thumunOf(int surah, int ayah) const
{
    // Finds the first eighth opening strictly after the ayah, so the one before holds it; an ayah
    // that itself opens an eighth gets that eighth. The list must not be empty.
    const auto after = std::upper_bound(thumuns.begin(), thumuns.end(), std::pair{surah, ayah},
                                        [](const std::pair<int, int>& at, const Thumun& t) {
                                            return at < std::pair{t.surah, t.ayah};
                                        });
    return after == thumuns.begin() ? thumuns.front() : *(after - 1);
}

QList<std::pair<int, int>> Divisions::juzStarts() const
{
    QList<std::pair<int, int>> starts;
    for (const Thumun& t : thumuns) {
        // Sixteen eighths make a juz, so ids 1, 17, 33 and so on match.
        if ((t.id - 1) % 16 == 0)
            starts.append({t.surah, t.ayah});
    }
    return starts;
}

Divisions buildDivisions(QalunText& text, const RiwayaLists& qalunLists, const RiwayaLists& hafsLists)
{
    for (QalunSurah& surah : text.surahs) {
        for (QalunAyah& ayah : surah.ayahs) {
            // The first word decides the page, so an ayah must have at least one word.
            const int hafsId = hafsLists.ayahIdOf(surah.number, ayah.words.first().hafsAyah);
            ayah.referencePage = hafsLists.pageOfAyahId(hafsId);
        }
    }
    for (int id : qalunLists.sajdas) {
        const auto [surah, ayah] = placeOnOurAyah(text, qalunLists, id);
        text.ayah(surah, ayah).sajda = true;
    }

    Divisions divisions;
    if (qalunLists.hizbEighths.size() != 480)
        throw std::runtime_error("the eighth list does not hold 480 entries");
    for (int i = 0; i < qalunLists.hizbEighths.size(); ++i) {
        const auto [surah, ayah] = placeOnOurAyah(text, qalunLists, qalunLists.hizbEighths[i]);
        if (!divisions.thumuns.isEmpty()) {
            const Thumun& last = divisions.thumuns.last();
            // Equal places fail too, so two eighths pulled back to the same last ayah throw.
            if (std::pair{surah, ayah} <= std::pair{last.surah, last.ayah})
                throw std::runtime_error("eighth " + std::to_string(i + 1) + " does not follow the one before");
        }
        QalunAyah& opening = text.ayah(surah, ayah);
        opening.opensThumun = true;
        Thumun thumun;
        thumun.id = i + 1;
        thumun.surah = surah;
        thumun.ayah = ayah;
        thumun.referencePage = opening.referencePage;
        for (int w = 0; w < std::min(kOpeningWords, int(opening.words.size())); ++w)
            thumun.name += (w ? QStringLiteral(" ") : QString()) + opening.words[w].text;
        divisions.thumuns.append(thumun);
    }
    return divisions;
}

} // namespace sq::sample_assets
