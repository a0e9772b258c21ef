#pragma once

// Whether the packaged study data is the generated sample (its builder writes the marker
// "assets/data/study_sample.json"), and the source line a card shows for a fixed source: the
// real one over real data, a plain statement that the text is a generated sample otherwise,
// so that no sample is credited to a real book or person.

#include <QtCore/QString>

namespace sq {

inline constexpr char kStudySampleMarkerKey[] = "assets/data/study_sample.json";

// Read once per process.
bool isSampleStudyData();
// For tests: forget the answer read.
void resetStudySampleForTesting();

// "المصدر: " + `fixed` over real data; over the sample, the sample's own line.
QString studySourceLine(const QString& fixed);
// The same for data that knows by itself whether it is the sample (a downloaded pack).
QString studySourceLine(const QString& fixed, bool sample);
// The source alone, for a line that names it in its own words: `fixed` over real data, the
// sample's own words over the sample.
QString studySourceName(const QString& fixed);

} // namespace sq
