/*
 * Builds the sample rows of a gallery for marked ayahs. The constructor asks for the words of each
 * sample ayah, and each answer becomes a variant map inserted at its sample's place, so rows
 * appear one by one as the words arrive. A static preparation step sets up the services and, in
 * test mode, the ayah that must not be printed.
 */
#include "features/tasmee/marks/tasmee_marks_gallery.h"

#include "core/async/when_finished.h"
#include "core/platform/test_mode.h"
#include "features/quran/printed/views/printed_ayah_layout.h"
#include "features/quran/printed/views/printed_gallery.h"
#include "features/tasmee/marks/tasmee_words.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

struct SampleRow
{
    QString caption;
    int surah = 0;
    int ayah = 0;
    QList<int> flagged;
    QList<int> missed;
    double size = 17;
    int maxLines = 0;
    // The flag falls one past the last word.
    bool flagPastTheEnd = false;
};

// The list is static, so the callbacks can capture just an index and look their sample up after
// the constructor has returned.
const QList<SampleRow>& sampleRows()
{
    static const QList<SampleRow> rows = {
        {u"مطبوعة: كلمتان معلَّمتان، الثانية لم تُسمع (عيّنة)"_s, 2, 6, {1, 4}, {4}, 21, 0, false},
        {u"مطبوعة في سطرين (عيّنة)"_s, 2, 26, {2, 20}, {}, 17, 2, false},
        {u"مكتوبة حين لا تطابق الكلمات المطبوعة (عيّنة)"_s, 1, 1, {1, 3}, {3}, 21, 0, false},
        {u"مكتوبة في سطرين تتلاشى (عيّنة)"_s, 2, 255, {3, 4}, {3}, 17, 2, false},
        {u"علامة بعد آخر كلمة: لا موضع لها (عيّنة)"_s, 2, 7, {}, {}, 17, 0, true},
    };
    return rows;
}

QVariantList toVariants(const QList<int>& values)
{
    QVariantList list;
    for (int v : values)
        list.append(v);
    return list;
}

} // namespace

TasmeeMarksGallery::TasmeeMarksGallery(QObject* parent)
    : QObject(parent)
{
    const QList<SampleRow>& samples = sampleRows();
    for (qsizetype i = 0; i < samples.size(); ++i) {
        whenFinished(this, tasmeeAyahWords(samples[i].surah, samples[i].ayah),
                     [i](TasmeeMarksGallery& self, QFuture<QStringList> done) {
                         const SampleRow& sample = sampleRows()[i];
                         // A future that ended without a result gives an empty word list, and the
                         // row is still added.
                         const QStringList words = done.resultCount() > 0 ? done.result() : QStringList();
                         QList<int> flagged = sample.flagged;
                         // Positions start at 0, so the word count is the first position outside
                         // the list: with 7 words the flag is 7, one past the last at 6.
                         if (sample.flagPastTheEnd)
                             flagged = {int(words.size())};
                         QVariantMap row;
                         row.insert(u"order"_s, int(i));
                         row.insert(u"caption"_s, sample.caption);
                         row.insert(u"surah"_s, sample.surah);
                         row.insert(u"ayah"_s, sample.ayah);
                         row.insert(u"words"_s, words);
                         row.insert(u"flagged"_s, toVariants(flagged));
                         row.insert(u"missed"_s, toVariants(sample.missed));
                         row.insert(u"size"_s, sample.size);
                         row.insert(u"maxLines"_s, sample.maxLines);
                         qsizetype at = 0;
                         // Answers may come in any order, so the row goes before the first one
                         // with a higher order: with 0 and 3 present, 2 lands at index 1.
                         while (at < self.m_rows.size() && self.m_rows[at].toMap().value(u"order"_s).toInt() < i)
                             ++at;
                         self.m_rows.insert(at, row);
                         emit self.rowsChanged();
                     });
    }
}

void TasmeeMarksGallery::prepare()
{
    PrintedGallery::ensureServices();
    // Only test mode makes 2:255 unprintable, which gives the fourth sample the typed form its
    // caption names.
    if (isTestMode())
        PrintedAyahLayout::setUnprintableForTesting(2, 255);
}

} // namespace sq
