#pragma once

// The eight collections the program ships, each described before its index is read: its
// folder, titles, publisher line, colour, icon, the words it counts its parts by, its search
// hint, the text shown when it cannot be read, and its cover. One object each, compared by
// address (only references to the constants are handed out); there is no configuration or
// download of collections.

#include "features/mawsuah/arabic_count_words.h"
#include "features/mawsuah/data/mawsuah_repository.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace sq {

struct MawsuahCollection
{
    bool hafsScript = false; // Quran runs in the Hafs script rather than the edition's own
    QStringView dir;         // asset folder, no trailing slash
    QStringView title;
    QStringView shortTitle;  // empty: none
    QStringView publisher;   // may name a real body: shown through the study data's source rule
    quint32 color = 0;       // opaque RGB
    char32_t icon = 0;       // Font Awesome solid glyph
    ArabicCountWords sectionWords;
    ArabicCountWords topicWords;
    ArabicCountWords headingWords;
    QStringView searchHint;
    QStringView unavailableText;
    QStringView cover; // asset key of the cover image; empty: none

    MawsuahRepository& repository() const { return MawsuahRepository::forDir(dir.toString()); }
};

// The thematic encyclopedia.
const MawsuahCollection& encyclopediaCollection();
// The seven endowment books in display order.
const QList<const MawsuahCollection*>& awqafBookCollections();
// The book of a folder, or null (the encyclopedia's folder is none of them).
const MawsuahCollection* awqafBookByDir(QStringView dir);
// The encyclopedia or a book by its folder, or null.
const MawsuahCollection* mawsuahCollectionByDir(QStringView dir);

} // namespace sq
