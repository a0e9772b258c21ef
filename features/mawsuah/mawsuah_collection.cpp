/*
 * Holds the fixed catalogue of collections and looks them up by folder. The entries are constants
 * in this file's unnamed namespace, so other code reaches them through the functions at the end:
 * one returns the encyclopedia, one the list of books, and two turn a folder into an entry.
 * Lookups hand out the address of the entry itself, never a copy, so callers can compare
 * collections by pointer and keep the pointer.
 */
#include "features/mawsuah/mawsuah_collection.h"

namespace sq {

namespace {

namespace w = count_words;

// These shared texts are static arrays because the entries hold views that own no characters; a
// view of a temporary string would dangle.
constexpr char16_t kBookUnavailable[] = u"الكتاب غير متاح حاليًا";
constexpr char16_t kNuzhaPublisher[] = u"اللجنة العلمية، إدارة شؤون القرآن الكريم والسنة النبوية";
constexpr char16_t kNuzhaHint[] = u"ابحث في الألفاظ...";

// The values are positional and follow the field order of MawsuahCollection, so a field added or
// moved there shifts every entry here. The {} in fourth place is the short title, left empty, and
// the last {} is the cover.
const MawsuahCollection kEncyclopedia{
    false, u"assets/data/library/mawsuah", u"التفسير الموضوعي", {}, u"مركز تفسير للدراسات القرآنية",
    0x1E8A7A, 0xF558, w::bab, w::mawdu, w::unsur, u"ابحث في الموضوعات...", u"الموسوعة غير متاحة حاليًا", {}};

const MawsuahCollection kQalunManhaj{
    false, u"assets/data/library/awqaf/qalun_manhaj",
    u"المنهج العلمي في أحكام التجويد وأصول رواية الإمام قالون", u"المنهج العلمي",
    u"الهيئة العامة للأوقاف والشؤون الإسلامية", 0x2F7D6B, 0xF687, w::fasl, w::mabhath, w::unwan,
    u"ابحث في المباحث...", kBookUnavailable, u"assets/images/library/qalun_manhaj_cover.jpg"};

const MawsuahCollection kSabilMaqbul{
    false, u"assets/data/library/awqaf/sabil_maqbul", u"السبيل المقبول إلى بيان الآداب والأحكام والأصول",
    u"السبيل المقبول", u"إدارة شؤون القرآن الكريم والسنة النبوية، وزارة الأوقاف والشؤون الإسلامية", 0x8A5A2B,
    0xF518, w::fasl, w::mabhath, w::unwan, u"ابحث في المباحث...", kBookUnavailable,
    u"assets/images/library/sabil_maqbul_cover.jpg"};

// Its line would name the book's two authors, whom nothing here names: it stays empty and
// the book's card shows no publisher line.
const MawsuahCollection kMurshidMueen{
    false, u"assets/data/library/awqaf/murshid_mueen", u"المرشد المعين في رسم وضبط الكتاب المبين",
    u"المرشد المعين", {}, 0x1F6470, 0xF5AD, w::qism, w::fasl, w::unwan, u"ابحث في الفصول...", kBookUnavailable,
    u"assets/images/library/murshid_mueen_cover.jpg"};

// The four entries of this series share publisher, icon, count words and search hint; they differ
// in folder, titles, colour and cover.
const MawsuahCollection kNuzha1{
    false, u"assets/data/library/awqaf/nuzha_l1", u"نزهة الغلمان في بيان غريب القرآن: المستوى الأول",
    u"نزهة الغلمان: المستوى الأول", kNuzhaPublisher, 0xC0392B, 0xF19D, w::qism, w::surah, w::unwan, kNuzhaHint,
    kBookUnavailable, u"assets/images/library/nuzha_l1_cover.jpg"};

const MawsuahCollection kNuzha2{
    false, u"assets/data/library/awqaf/nuzha_l2", u"نزهة الغلمان في بيان غريب القرآن: المستوى الثاني",
    u"نزهة الغلمان: المستوى الثاني", kNuzhaPublisher, 0x2E86C1, 0xF19D, w::qism, w::surah, w::unwan, kNuzhaHint,
    kBookUnavailable, u"assets/images/library/nuzha_l2_cover.jpg"};

const MawsuahCollection kNuzha3{
    false, u"assets/data/library/awqaf/nuzha_l3", u"نزهة الغلمان في بيان غريب القرآن: المستوى الثالث",
    u"نزهة الغلمان: المستوى الثالث", kNuzhaPublisher, 0x5B8C2A, 0xF19D, w::qism, w::surah, w::unwan, kNuzhaHint,
    kBookUnavailable, u"assets/images/library/nuzha_l3_cover.jpg"};

const MawsuahCollection kNuzha4{
    false, u"assets/data/library/awqaf/nuzha_l4", u"نزهة الغلمان في بيان غريب القرآن: المستوى الرابع",
    u"نزهة الغلمان: المستوى الرابع", kNuzhaPublisher, 0x8B2340, 0xF19D, w::qism, w::surah, w::unwan, kNuzhaHint,
    kBookUnavailable, u"assets/images/library/nuzha_l4_cover.jpg"};

} // namespace

const MawsuahCollection& encyclopediaCollection()
{
    return kEncyclopedia;
}

const QList<const MawsuahCollection*>& awqafBookCollections()
{
    // Built on the first call and kept for the life of the program; the order written here is the
    // order callers see.
    static const QList<const MawsuahCollection*> books{&kQalunManhaj, &kSabilMaqbul, &kMurshidMueen, &kNuzha1,
                                                       &kNuzha2,      &kNuzha3,      &kNuzha4};
    return books;
}

const MawsuahCollection* awqafBookByDir(QStringView dir)
{
    for (const MawsuahCollection* book : awqafBookCollections()) {
        // Compares the whole folder text exactly, so "assets/data/library/awqaf/nuzha_l1/" with
        // its trailing slash finds nothing. An empty folder matches no book either.
        if (book->dir == dir)
            return book;
    }
    return nullptr;
}

const MawsuahCollection* mawsuahCollectionByDir(QStringView dir)
{
    // The encyclopedia is checked first because it is not in the list of books.
    if (dir == kEncyclopedia.dir)
        return &kEncyclopedia;
    return awqafBookByDir(dir);
}

} // namespace sq
