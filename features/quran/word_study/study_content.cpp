/*
 * Hashes word keys by the same three numbers their equality compares.
 */
#include "features/quran/word_study/study_content.h"

#include "core/arabic_text/study_text_cleaner.h"

namespace sq {

size_t qHash(const WordReadingKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.surah, key.ayah, key.word);
}

} // namespace sq
