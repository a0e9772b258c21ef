#include "features/mawsuah/data/mawsuah_repository.h"

#include "core/async/ready_future.h"
#include "core/ayah_numbering/ayah_numbering.h"

#include <QtCore/QHash>

namespace sq {

MawsuahRepository::MawsuahRepository(QString dir)
    : m_source(std::move(dir))
{
}

MawsuahRepository& MawsuahRepository::instance()
{
    static MawsuahRepository* repository = new MawsuahRepository(QString::fromLatin1(kEncyclopediaDir));
    return *repository;
}

MawsuahRepository& MawsuahRepository::forDir(const QString& dir)
{
    if (dir == QLatin1StringView(kEncyclopediaDir))
        return instance();
    // Never released: screens and cards hold on to what a collection has loaded.
    static auto* byDir = new QHash<QString, MawsuahRepository*>;
    MawsuahRepository*& repository = (*byDir)[dir];
    if (!repository)
        repository = new MawsuahRepository(dir);
    return *repository;
}

QFuture<std::shared_ptr<const MawsuahIndex>> MawsuahRepository::index()
{
    using Index = std::shared_ptr<const MawsuahIndex>;
    if (m_failed)
        return QtFuture::makeReadyFuture(Index());
    return m_source.index().onFailed([this] {
        m_failed = true;
        return Index();
    });
}

QFuture<std::shared_ptr<const MawsuahArticle>> MawsuahRepository::article(int topicId)
{
    using Article = std::shared_ptr<const MawsuahArticle>;
    if (m_failed)
        return QtFuture::makeReadyFuture(Article());
    return m_source.article(topicId).onFailed([] { return Article(); });
}

QFuture<QList<MawsuahAyahHit>> MawsuahRepository::topicsForQaloonAyah(int surah, int ayah)
{
    using Hits = QList<MawsuahAyahHit>;
    if (m_failed)
        return readyFuture(Hits());
    const QList<int> hafs = tafsirAyahNumbersForQalun(surah, ayah);
    // Once the ayah index is in, the answer is at once (the tray asks on every ayah it opens).
    try {
        if (std::optional<Hits> hits = m_source.loadedTopicsForHafsAyahs(surah, hafs))
            return readyFuture(std::move(*hits));
    } catch (const std::exception&) {
        return readyFuture(Hits());
    }
    return m_source.topicsForHafsAyahs(surah, hafs).onFailed([] { return Hits(); });
}

std::optional<int> MawsuahRepository::qaloonAyahForCitation(int surah, int hafsAyah)
{
    // The conversion passes numbers it has no range for through unchanged, so a citation
    // past the surah's end would name an ayah this mushaf does not have.
    if (hafsAyah < 1 || hafsAyah > hafsAyahCount(surah))
        return std::nullopt;
    const QList<int> ayahs = qalunAyahNumbersForTafsir(surah, hafsAyah);
    if (ayahs.isEmpty())
        return std::nullopt;
    return ayahs.first();
}

} // namespace sq
