#include "features/quran/study/study_rasm_card.h"

#include "core/numerals/arabic_noun.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "data/rasm/rasm_repository.h"
#include "data/rasm_ink/rasm_book_ink.h"
#include "features/study/rasm/rasm_ink_rules.h"
#include "core/registry/service_registry.h"
#include "data/study/study_sample.h"
#include "features/books/book_screens.h"
#include "features/quran/printed/printed_ayah_source.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

QVariantList rasmEntryMaps(const QList<RasmEntry>& entries)
{
    QVariantList maps;
    maps.reserve(entries.size());
    for (const RasmEntry& entry : entries)
        maps << rasmEntryMap(entry);
    return maps;
}

QFuture<QVariant> loadTrayRasm(RasmRepository& repository, int surah, int ayah)
{
    // The printed words of the ayah are warmed for the list's word boxes; their answer and
    // any failure are the views' own business.
    PrintedAyahSource::load(surah, ayah, false);
    return repository.forAyah(surah, ayah)
        .then([](const QList<RasmEntry>& entries) {
            // The rules' cited words are placed and their ayahs' printed words loaded while the
            // card opens; the tiles draw whatever is ready.
            QList<std::shared_ptr<const RasmRule>> rules;
            for (const RasmEntry& entry : entries) {
                if (entry.rule && !rules.contains(entry.rule))
                    rules.append(entry.rule);
            }
            ServiceRegistry& registry = ServiceRegistry::global();
            if (registry.isRegistered<RasmBookInk>())
                registry.find<RasmBookInk>().warm(rules);
            return QVariant(rasmEntryMaps(entries));
        })
        .onFailed([surah, ayah](const std::exception& e) {
            debugLog(u"[Rasm] "_s, u"ayah %1:%2 unreadable: "_s.arg(surah).arg(ayah) + QString::fromUtf8(e.what()));
            return QVariant(QVariantList());
        });
}

int rasmWordCount(const QVariantList& entries)
{
    QSet<int> words;
    for (const QVariant& entry : entries)
        words.insert(entry.toMap().value(u"position"_s).toInt());
    return int(words.size());
}

QString rasmBookName()
{
    return isSampleStudyData() ? u"عيّنة الرسم"_s : u"«إنباء الغمر»"_s;
}

QString StudyRasmRules::countText(const QVariant& entries)
{
    const int count = rasmWordCount(entries.toList());
    return count > 0 ? nouns::word.count(count) : QString();
}

QString StudyRasmRules::emptyText()
{
    // The sample is named in the feminine.
    return (isSampleStudyData() ? u"لا تذكر "_s : u"لا يذكر "_s) + rasmBookName() + u" من كلمات هذه الآية شيئًا"_s;
}

QString StudyRasmRules::sourceLine()
{
    return studySourceLine(u"إنباء الغمر"_s);
}

bool StudyRasmRules::openPage(QObject* context, int pdfPage)
{
    return BookScreens::instance()->openBookPage(context, pdfPage);
}

} // namespace sq
