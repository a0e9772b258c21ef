#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::sample_assets {

// The vocalised surah names as printed, surah n at index n - 1.
const QStringList& surahNamesVocalized();

// The title of a surah's header band and of its printed label: "سُورَةُ " and the name.
QString surahTitle(int surah);

} // namespace sq::sample_assets
