/*
 * Sorts the words of a list of texts under a key that ignores alifs and folds yeh, ta marbuta and
 * hamza forms, then answers a one-word query with the words sharing its key. build() fills the key
 * table; lookup() reads it, drops the spellings the query's own pattern already finds and merges
 * the rest by canonical form. Both take their keys from alifBlindKey, so a change there moves
 * words and queries alike. lookup() also adds to the cache of canonical forms and so changes the
 * object.
 */
#include "packages/quran_search/near_form_index.h"

#include "packages/quran_search/internal/search_chars.h"
#include "packages/quran_search/quran_search_text.h"

#include <algorithm>

namespace sq {

QString quranWordSkeleton(const QString& word)
{
    QString out;
    out.reserve(word.size());
    for (const QChar c : word)
        if (!search_chars::isQueryMark(c.unicode()))
            out.append(c);
    return out;
}

QString alifBlindKey(const QString& word)
{
    QString out;
    out.reserve(word.size());
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (search_chars::isQueryMark(u))
            continue;
        switch (u) {
        case 0x0627: case 0x0623: case 0x0625: case 0x0622: case 0x0671:
            // An alif adds nothing to the key, so كتاب and كتب both give كتب.
            break;
        case 0x0649: case 0x06D2: case 0x06CC:
            out.append(u'\u064A');
            break;
        case 0x0629:
            out.append(u'\u0647');
            break;
        case 0x0624: case 0x0626: case 0x06D3:
            out.append(u'\u0621');
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

NearFormIndex NearFormIndex::build(const QList<QString>& texts)
{
    NearFormIndex index;
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        const qsizetype end = quranTrailingAyahNumberStart(text);
        qsizetype p = 0;
        while (p < end) {
            while (p < end && (text[p] == u' ' || text[p] == u'\u00A0'))
                ++p;
            const qsizetype start = p;
            while (p < end && text[p] != u' ' && text[p] != u'\u00A0')
                ++p;
            if (p == start)
                continue;
            const QString word = text.mid(start, p - start);
            const QString key = alifBlindKey(word);
            // A word of nothing but marks and alifs leaves an empty key and is not indexed.
            if (key.isEmpty())
                continue;
            auto keyAt = index.m_keyAt.constFind(key);
            if (keyAt == index.m_keyAt.cend()) {
                // The stored number is the position the next append will fill, so the insert has
                // to come before the append; the spelling table below works the same way.
                keyAt = index.m_keyAt.insert(key, index.m_keys.size());
                index.m_keys.append(Spellings{});
            }
            Spellings& spellings = index.m_keys[*keyAt];
            auto spellingAt = spellings.at.constFind(word);
            if (spellingAt == spellings.at.cend()) {
                spellingAt = spellings.at.insert(word, spellings.entries.size());
                spellings.entries.append(std::make_pair(word, Occurrences{}));
            }
            Occurrences& occurrences = spellings.entries[*spellingAt].second;
            ++occurrences.count;
            // Texts are walked in ascending order, so comparing with the last index keeps the list
            // sorted without repeats: a word met twice in text 4 counts 2 but lists 4 once.
            if (occurrences.indices.isEmpty() || occurrences.indices.back() != i)
                occurrences.indices.append(i);
        }
    }
    return index;
}

QList<NearForm> NearFormIndex::lookup(const QuranQuery& query)
{
    if (query.isPhrase())
        return {};
    const QString key = alifBlindKey(query.text());
    // Measured after the alifs are gone: قال leaves two units and gets no answer, كتاب leaves
    // three and goes on.
    if (key.size() < 3)
        return {};
    const auto keyAt = m_keyAt.constFind(key);
    if (keyAt == m_keyAt.cend())
        return {};

    // Groups by canonical form, in the order first met; each holds its spellings' entries.
    QList<std::pair<QString, QList<const std::pair<QString, Occurrences>*>>> groups;
    for (const auto& entry : m_keys[*keyAt].entries) {
        auto canonical = m_canonical.constFind(entry.first);
        if (canonical == m_canonical.cend())
            canonical = m_canonical.insert(entry.first, QuranSearchText::canonicalOf(entry.first));
        // A spelling the pattern matches is an ordinary hit of the query, not a near form.
        if (query.pattern().match(*canonical).hasMatch())
            continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == *canonical; });
        if (group == groups.end()) {
            groups.append({*canonical, {}});
            group = groups.end() - 1;
        }
        // The pointer stays valid because lookup() leaves m_keys unchanged while the groups are in
        // use.
        group->second.append(&entry);
    }

    QList<NearForm> forms;
    forms.reserve(groups.size());
    for (auto& [canonical, members] : groups) {
        std::stable_sort(members.begin(), members.end(),
                         [](const auto* a, const auto* b) { return a->second.count > b->second.count; });
        NearForm form;
        for (const auto* member : members) {
            form.spellings.append(member->first);
            form.count += member->second.count;
            form.indices += member->second.indices;
        }
        form.form = form.spellings.first();
        // Two spellings of one group can stand in the same text, so the joined lists need sorting
        // before unique() can drop the repeats.
        std::sort(form.indices.begin(), form.indices.end());
        form.indices.erase(std::unique(form.indices.begin(), form.indices.end()), form.indices.end());
        forms.append(std::move(form));
    }
    std::stable_sort(forms.begin(), forms.end(), [](const NearForm& a, const NearForm& b) {
        if (a.count != b.count)
            return a.count > b.count;
        // Each group has at least one spelling with at least one index, so first() has something
        // to return.
        return a.indices.first() < b.indices.first();
    });
    return forms;
}

} // namespace sq
