#pragma once

// How the encyclopedia's screens open one another: by name through the study screens, so the
// reader's menu, the study tools, the search and these screens all push the same screens.
// "MawsuahSectionsScreen" (`collection`, a catalogue folder; empty for the encyclopedia),
// "MawsuahTopicsScreen" (`collection`, `sectionIndex`: the section's place in the index) and
// "MawsuahArticleScreen" (`topic`, `collection`, `title`, `section`, `headingIndex`). UI thread.

#include "features/mawsuah/mawsuah_collection.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace sq::mawsuah_screens {

inline constexpr char16_t kSectionsScreen[] = u"MawsuahSectionsScreen";
inline constexpr char16_t kTopicsScreen[] = u"MawsuahTopicsScreen";
inline constexpr char16_t kArticleScreen[] = u"MawsuahArticleScreen";

// The collection a screen's `collection` input names: the catalogue's entry of that folder,
// the encyclopedia for an empty one, else none (no folder from outside the catalogue is read).
const MawsuahCollection* collectionOf(const QString& dir);

bool openTopics(QObject* context, const MawsuahCollection& collection, int sectionIndex);
// At the top of the article (heading 0).
bool openArticle(QObject* context, const MawsuahCollection& collection, int topicId, const QString& title,
                 const QString& section);

} // namespace sq::mawsuah_screens
