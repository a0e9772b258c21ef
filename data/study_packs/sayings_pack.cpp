/*
 * Describes the downloadable sayings pack and reads from its database the sayings linked to an
 * ayah, grouped by section. SayingsPack wraps a generic StudyPack, passes on its state changes and
 * condenses its catalogue; SayingsRepository queries the database this pack provides. forAyah
 * translates the ayah to Hafs numbers, reads sayings and then their notes in one transaction, and
 * cleans texts and titles while building the result. A failure on the way is logged and answered
 * with an empty list.
 */
#include "data/study_packs/sayings_pack.h"

#include "core/async/ready_future.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/database/transaction.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

SQ_DECLARE_ERROR(SayingsReadError);

// The throw leaves the transaction's callback and ends in forAyah's failure handler, so one column
// of the wrong type empties the whole answer.
qint64 requiredInteger(const SqlRow& row, QStringView column)
{
    const std::optional<qint64> value = row.integer(column);
    if (!value)
        throw SayingsReadError(u"column "_s + column.toString() + u" is not an integer"_s);
    return *value;
}

QString requiredText(const SqlRow& row, QStringView column)
{
    const std::optional<QString> value = row.text(column);
    if (!value)
        throw SayingsReadError(u"column "_s + column.toString() + u" is not text"_s);
    return *value;
}

// A text column that may be null (then empty); another type fails the read.
QString optionalText(const SqlRow& row, QStringView column)
{
    if (sqlTypeOf(row.value(column)) == SqlType::Null)
        return {};
    return requiredText(row, column);
}

// Three gives "?,?,?". Zero gives an empty string, so forAyah turns away an empty ayah list first.
QString placeholders(qsizetype count)
{
    QStringList marks(count, u"?"_s);
    return marks.join(u',');
}

// The steps of a section title's cleaning, compiled once. Every class is spelled out: the
// white space of the titles is Unicode's, which PCRE2's \s only matches when asked.
struct SectionWordRules
{
    static constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
    // The harakat U+064B..U+0652.
    const QRegularExpression quoted{u"\uFD3F(.*?)\uFD3E"_s};
    const QRegularExpression tatweelHamza{u"\u0640([\u064B-\u0652]*)\u0654"_s};
    const QRegularExpression seatedDaggerAlif{u"[\u0640 ]\u0670\u2060?"_s};
    const QRegularExpression alifHamzaAbove{u"\u0627([\u064B-\u0652]*)\u0654"_s};
    const QRegularExpression alifHamzaBelow{u"\u0627([\u064B-\u0652]*)\u0655"_s};
    const QRegularExpression wawHamza{u"\u0648([\u064B-\u0652]*)\u0654"_s};
    const QRegularExpression yehHamza{u"\u064A([\u064B-\u0652]*)\u0654"_s};
    const QRegularExpression ayahSign{u"\\s*\u06DD\\s*([\u0660-\u0669]+)"_s, kUnicode};
    const QRegularExpression trailingNumber{u"\\s*\\(?[\u0660-\u06690-9]+\\)?\\s*$"_s, kUnicode};
    const QRegularExpression marks{u"[\u0640\u06D6-\u06ED\u2060\u200C\u200D]"_s};
    const QRegularExpression space{u"\\s+"_s, kUnicode};

    static const SectionWordRules& get()
    {
        static const SectionWordRules rules;
        return rules;
    }
};

} // namespace

StudyPackSpec sayingsPackSpec()
{
    StudyPackSpec spec;
    spec.name = u"sayings"_s;
    spec.databaseName = u"sayings.db"_s;
    spec.logTag = u"[SayingsPack] "_s;
    spec.writesInstalledJson = true;
    // These are the tables and columns that forAyah's statements read; keep the two in step.
    spec.tables = {{u"sayings_by_ayah"_s, {u"saying_id"_s, u"surah"_s, u"ayah"_s}},
                   {u"sayings"_s, {u"id"_s, u"text"_s, u"section_id"_s}},
                   {u"saying_sections"_s, {u"id"_s, u"title"_s, u"kind"_s}},
                   {u"saying_notes"_s, {u"saying_id"_s, u"n"_s, u"kind"_s, u"text"_s}}};
    return spec;
}

SayingsPack::SayingsPack(StudyPack::Ports ports, QObject* parent)
    : QObject(parent)
    , m_pack(sayingsPackSpec(), std::move(ports))
{
    // Listeners connect to this object and need not know the inner pack.
    connect(&m_pack, &StudyPack::stateChanged, this, &SayingsPack::stateChanged);
}

SayingsPack& SayingsPack::instance()
{
    // Created on the first call and not deleted, so references to it hold until the process ends
    // and no destructor runs at exit.
    static SayingsPack* pack = new SayingsPack(studyPackAppPorts());
    return *pack;
}

QFuture<std::optional<SayingsPackInfo>> SayingsPack::info()
{
    return m_pack.catalogue().then([](const std::optional<StudyPackCatalogue>& catalogue) -> std::optional<SayingsPackInfo> {
        // Version and file name are both required for an answer. A missing size is not fatal: it
        // is reported as 0, which readers should take as unknown.
        if (!catalogue || !catalogue->version || !catalogue->file)
            return std::nullopt;
        return SayingsPackInfo{*catalogue->version, *catalogue->file,
                               catalogue->size == StudyPackCatalogue::Size::Given ? catalogue->bytes : 0};
    });
}

SayingsRepository& SayingsRepository::instance()
{
    static SayingsRepository* repository = new SayingsRepository(SayingsPack::instance());
    return *repository;
}

QString SayingsRepository::cleanText(const QString& text)
{
    QString cleaned = text;
    // The direction marks go before the trim, because a mark at the very end would shield the
    // space in front of it: "text ", followed by U+200F, comes out as "text".
    cleaned.remove(QChar(0x200F)).remove(QChar(0x200E));
    return cleaned.trimmed();
}

// Takes the first quotation between the ornate brackets and rewrites its Quranic spelling into
// plainer letters; a title without one gives an empty string. The order of the steps matters: most
// look for characters that a later step replaces or removes.
QString SayingsRepository::sectionWords(const QString& title)
{
    const SectionWordRules& r = SectionWordRules::get();
    const QRegularExpressionMatch quote = r.quoted.match(title);
    if (!quote.hasMatch())
        return {};
    QString words = quote.captured(1);
    // Has to run while the tatweel is still there, since the marks step removes it. The harakat
    // between tatweel and hamza are captured and put back after the new letter.
    words.replace(r.tatweelHamza, u"\u0626\\1"_s);
    // Drops the tatweel or space that carries the dagger alif, so the alif joins the word before
    // it.
    words.replace(r.seatedDaggerAlif, u"\u0670"_s);
    // Variant letters are unified before the hamza rules, which look for the plain forms: U+06CC
    // with U+0654 first becomes U+064A with U+0654, and yehHamza then makes it U+0626. U+06E1 must
    // also be changed here, as the marks step would delete it.
    words.replace(QChar(0x06CC), QChar(0x064A))
        .replace(QChar(0x06E1), QChar(0x0652))
        .replace(QChar(0x0671), QChar(0x0627))
        .replace(QChar(0x08F0), QChar(0x064B))
        .replace(QChar(0x08F1), QChar(0x064C))
        .replace(QChar(0x08F2), QChar(0x064D));
    words.replace(r.alifHamzaAbove, u"\u0623\\1"_s);
    words.replace(r.alifHamzaBelow, u"\u0625\\1"_s);
    words.replace(r.wawHamza, u"\u0624\\1"_s);
    words.replace(r.yehHamza, u"\u0626\\1"_s);
    // Turns the ayah sign and its number into a bracketed number, before the marks step would
    // remove the sign.
    words.replace(r.ayahSign, u" (\\1)"_s);
    // Removes just the number at the end: "A (١) B (٢)" becomes "A (١) B", so numbers between
    // ayahs remain.
    words.remove(r.trailingNumber);
    words.remove(r.marks);
    // Removing marks that stood between spaces can leave double spaces, hence the collapse comes
    // last.
    words.replace(r.space, u" "_s);
    return words.trimmed();
}

QFuture<QList<SayingSection>> SayingsRepository::forAyah(int surah, int ayah)
{
    const QList<int> hafs = wordAyahNumbersForQalun(surah, ayah);
    // Copied so that the failure handler, which may run later, does not need this object.
    const QString tag = m_pack.pack().spec().logTag;
    return m_pack.database()
        .then([surah, hafs](const std::optional<Database>& db) -> QFuture<QList<SayingSection>> {
            if (!db || hafs.isEmpty())
                return readyFuture(QList<SayingSection>());
            // Sayings and notes are read in the same transaction, so the notes belong to the state
            // the ids came from.
            return db->transaction([surah, hafs](Transaction& tx) {
                QVariantList args{surah};
                for (int a : hafs)
                    args << a;
                // DISTINCT keeps a saying linked to several of the ayahs from appearing more than
                // once.
                const SqlRows rows = tx.rawQuery(u"SELECT DISTINCT s.id, s.text, s.section_id, ss.title, ss.kind\n"
                                                 "FROM sayings_by_ayah b\n"
                                                 "JOIN sayings s ON s.id = b.saying_id\n"
                                                 "JOIN saying_sections ss ON ss.id = s.section_id\n"
                                                 "WHERE b.surah = ? AND b.ayah IN ("_s
                                                     + placeholders(hafs.size()) + u")\nORDER BY s.id"_s,
                                                 args);
                QList<SayingSection> sections;
                if (rows.isEmpty())
                    return sections;
                QVariantList ids;
                for (const SqlRow& row : rows)
                    ids << requiredInteger(row, u"id");
                QHash<qint64, QList<SayingNote>> notes;
                // Batches bound the number of placeholders in one statement. With a batch of 2,
                // five ids would be read as 2, 2 and 1. kNoteBatch must be positive or the loop
                // would not advance.
                for (qsizetype from = 0; from < ids.size(); from += kNoteBatch) {
                    const QVariantList batch = ids.mid(from, kNoteBatch);
                    const SqlRows noteRows = tx.rawQuery(u"SELECT saying_id, n, kind, text FROM saying_notes WHERE saying_id IN ("_s
                                                             + placeholders(batch.size()) + u") ORDER BY saying_id, n"_s,
                                                         batch);
                    for (const SqlRow& row : noteRows) {
                        notes[requiredInteger(row, u"saying_id")].append(
                            SayingNote{int(requiredInteger(row, u"n")), cleanText(requiredText(row, u"text")),
                                       optionalText(row, u"kind") == u"commentary"_s});
                    }
                }
                std::optional<qint64> previous;
                for (const SqlRow& row : rows) {
                    const qint64 id = requiredInteger(row, u"id");
                    const qint64 section = requiredInteger(row, u"section_id");
                    Saying saying{cleanText(requiredText(row, u"text")), notes.value(id)};
                    // Only neighbours are grouped, as the rows come in saying order: sections 4,
                    // 4, 7, 4 give three groups, the last a second one for 4.
                    if (previous && *previous == section) {
                        sections.last().sayings.append(std::move(saying));
                    } else {
                        sections.append(SayingSection{sectionWords(optionalText(row, u"title")),
                                                      optionalText(row, u"kind").trimmed(), {std::move(saying)}});
                    }
                    previous = section;
                }
                return sections;
            });
        })
        .unwrap()
        .onFailed([tag] {
            // unwrap() has flattened the inner future, so a failure to get the database and one
            // inside the transaction both arrive here.
            debugLog(tag, u"read failed: "_s + exceptionText(std::current_exception()));
            return QList<SayingSection>();
        });
}

} // namespace sq
