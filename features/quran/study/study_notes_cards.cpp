/*
 * Builds the source lines shown under study cards: a fixed one ending in the encyclopedia's site,
 * and one for abrogation entries that credits a single book.
 */
#include "features/quran/study/study_notes_cards.h"

#include "data/study/study_sample.h"
#include "data/study/study_sites.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

QString studyNotesFooter()
{
    return studySourceLine(u"vududuro radedava "_s + QString::fromUtf16(kStudyEncyclopediaSite));
}

QString nasekhFooter(const QVariant& entries)
{
    for (const QVariant& entry : entries.toList()) {
        const QVariantMap e = entry.toMap();
        const QString book = e.value(u"bookName"_s).toString().trimmed();
        // A name made only of spaces trims to nothing, so that entry is passed over and a later
        // one can still supply the credit.
        if (book.isEmpty())
            continue;
        const QString author = e.value(u"author"_s).toString().trimmed();
        const QString credit = u"كتاب «"_s + book + u"»"_s + (author.isEmpty() ? QString() : u" لـ"_s + author);
        return studySourceLine(credit + u"، عن vududuro radedava"_s);
    }
    return studySourceLine(u"عن vududuro radedava"_s);
}

} // namespace sq
