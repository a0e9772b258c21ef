#include "features/quran/study/study_rasm_card.h"

#include "core/numerals/arabic_noun.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "data/rasm/rasm_repository.h"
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
    for (const RasmEntry& entry : entries) {
        const RasmRule* rule = entry.rule.get();
        maps << QVariantMap{{u"position"_s, entry.word},
                            {u"ruleId"_s, rule ? rule->id : QString()},
                            {u"title"_s, rule ? rule->title : QString()},
                            {u"statement"_s, rule ? rule->statement : QString()},
                            {u"pdfPage"_s, rule ? rule->pdfPage : 0},
                            {u"role"_s, rasmRoleName(entry.role)},
                            {u"text"_s, entry.text},
                            {u"sentence"_s, entry.sentence()}};
    }
    return maps;
}

QFuture<QVariant> loadTrayRasm(RasmRepository& repository, int surah, int ayah)
{
    // The printed words of the ayah are warmed for the list's word boxes; their answer and
    // any failure are the views' own business.
    PrintedAyahSource::load(surah, ayah, false);
    return repository.forAyah(surah, ayah)
        .then([](const QList<RasmEntry>& entries) { return QVariant(rasmEntryMaps(entries)); })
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

QVariantList StudyRasmRules::words(const QVariant& entries)
{
    QMap<int, QVariantMap> byWord;
    for (const QVariant& e : entries.toList()) {
        const QVariantMap entry = e.toMap();
        const int word = entry.value(u"position"_s).toInt();
        QVariantMap& shown = byWord[word];
        if (shown.isEmpty())
            shown = {{u"word"_s, word}, {u"text"_s, entry.value(u"text"_s)}, {u"rules"_s, QVariantList()}};
        QVariantList rules = shown.value(u"rules"_s).toList();
        rules << QVariantMap{{u"title"_s, entry.value(u"title"_s)},
                             {u"sentence"_s, entry.value(u"sentence"_s)},
                             {u"role"_s, entry.value(u"role"_s)},
                             {u"pdfPage"_s, entry.value(u"pdfPage"_s)}};
        shown.insert(u"rules"_s, rules);
    }
    QVariantList out;
    for (const QVariantMap& word : std::as_const(byWord))
        out << word;
    return out;
}

bool StudyRasmRules::openPage(QObject* context, int pdfPage)
{
    return BookScreens::instance()->openBookPage(context, pdfPage);
}

} // namespace sq
