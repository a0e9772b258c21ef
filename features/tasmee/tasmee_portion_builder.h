#pragma once

// The portions a recitation sitting covers, cut from the printed edition's ayah geometry in
// its own numbering: the ayahs that begin on a page, a whole surah, an ayah and every ayah
// after it to the end of the mushaf, chosen thumuns (each up to the next thumun's opening),
// or a whole hizb. Every entry holds one ayah with the page it starts on. Whatever cannot be
// cut (an ayah or surah the geometry lacks, thumuns without a usable opening, an unverified
// geometry) gives none; a failing geometry fails the future. A builder is cheap: make one per
// request. Its ordered ayah list is read on the first request and kept. Results come back on
// the interface thread.

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran/thumun_model.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class LibyanMushafGeometryRepository;

// One step of a sitting: a surah's ayahs (here always one) and the page the first begins on.
struct TasmeeQueueEntry
{
    int surah = 0;
    QList<int> ayahs;
    int page = 0;

    int ayah() const { return ayahs.isEmpty() ? 0 : ayahs.first(); }
    bool operator==(const TasmeeQueueEntry&) const = default;
};

// What a sitting recites: its entries in mushaf order (never empty), with a title and a
// subtitle whose numbers went through the numerals formatter.
struct TasmeePortion
{
    QList<TasmeeQueueEntry> entries;
    QString title;
    QString subtitle;

    int ayahCount() const;
};

class TasmeePortionBuilder
{
public:
    // What the builder reads of the geometry.
    struct Sources
    {
        // Every ayah by surah, then ayah (empty for an unverified geometry).
        std::function<QFuture<QList<LibyanAyahRegion>>()> ayahsInOrder;
        // The distinct ayahs with a region on a page.
        std::function<QFuture<QList<LibyanAyahRegion>>(int page)> ayahsOnPage;
    };

    // Over the page geometry (it must outlive the builder's requests); none: every request
    // gives none.
    explicit TasmeePortionBuilder(const LibyanMushafGeometryRepository* geometry);
    explicit TasmeePortionBuilder(Sources sources);
    ~TasmeePortionBuilder();

    using Result = QFuture<std::optional<TasmeePortion>>;
    // The ayahs that begin on the page ("صفحة " p).
    Result page(int page);
    // The whole surah ("سورة " name).
    Result surah(int surah, const QString& name);
    // The ayah and every later one of the mushaf (nameOf(surah) " " ayah " وما بعدها").
    Result fromAyah(int surah, int ayah, std::function<QString(int surah)> nameOf);
    // Each chosen thumun, in id order, from its opening ayah to the next thumun's opening
    // (or the end of the mushaf). Titled `title`, else "الثمن " id or "الأثمان " low "–" high.
    Result thumuns(QList<ThumunModel> chosen, QList<ThumunModel> all, std::optional<QString> title = std::nullopt);
    // The thumuns of the hizb, titled "الحزب " hizb.
    Result hizb(int hizb, QList<ThumunModel> all);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace sq
