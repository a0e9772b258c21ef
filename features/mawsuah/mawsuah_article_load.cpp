/*
 * Gathers the three answers an article screen needs and hands them over together. Each request
 * goes out through a port, and a shared counter lets the last answer build the result, record the
 * study place and call back. A failed request becomes an empty value, so it does not hold up the
 * others.
 */
#include "features/mawsuah/mawsuah_article_load.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/prefs/preferences.h"
#include "core/study_marks/study_marks.h"

#include <QtCore/QCoreApplication>

namespace sq {

std::optional<StudyPlace> mawsuahArticlePlace(const MawsuahCollection& collection, int topic,
                                              const MawsuahArticle* article, const QString& openedTitle,
                                              const QString& section)
{
    // Compared by address: a copy of the encyclopedia's collection would record nothing.
    if (&collection != &encyclopediaCollection())
        return std::nullopt;
    if (!article && openedTitle.isEmpty())
        return std::nullopt;
    return StudyPlaces::mawsuahTopic(topic, article ? article->title : openedTitle, section);
}

MawsuahArticleLoad::Ports MawsuahArticleLoad::Ports::registered()
{
    Ports ports;
    ports.article = [](const MawsuahCollection& collection, int topic) { return collection.repository().article(topic); };
    ports.index = [](const MawsuahCollection& collection) { return collection.repository().index(); };
    ports.settings = [] {
        // The application object as context makes the continuation run on its thread. Without a
        // store the default settings serve.
        return Preferences::ready().then(QCoreApplication::instance(), [](PreferenceStore* store) {
            return store ? ReaderDisplaySettings::load(*store) : ReaderDisplaySettings();
        });
    };
    ports.visit = [](const StudyPlace& place) { StudyMarks::instance().visit(place); };
    return ports;
}

MawsuahArticleLoad::MawsuahArticleLoad(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

namespace {

// A cancelled future can be finished without a result, and a failed one throws; both give the
// fallback.
template <class T>
T resultOf(const QFuture<T>& future, T fallback)
{
    try {
        return future.resultCount() > 0 ? future.result() : fallback;
    } catch (...) {
        return fallback;
    }
}

} // namespace

void MawsuahArticleLoad::start(const MawsuahCollection& collection, int topic, const QString& title,
                               const QString& section, std::function<void(const MawsuahArticleLoaded&)> done)
{
    using ArticleP = std::shared_ptr<const MawsuahArticle>;
    using IndexP = std::shared_ptr<const MawsuahIndex>;
    // An absent port gets a finished future with an empty answer, so the count below still reaches
    // zero.
    const QFuture<ArticleP> article = m_ports.article ? m_ports.article(collection, topic) : readyFuture(ArticleP());
    const QFuture<IndexP> index = m_ports.index ? m_ports.index(collection) : readyFuture(IndexP());
    const QFuture<ReaderDisplaySettings> settings =
        m_ports.settings ? m_ports.settings() : readyFuture(ReaderDisplaySettings());
    // The three side by side; the last to finish goes on.
    const auto left = std::make_shared<int>(3);
    // The closure is copied into three callbacks, which is why the counter is shared. The
    // collection is kept as a bare pointer and must outlive the load.
    const auto finish = [left, article, index, settings, topic, title, section, collection = &collection,
                         done = std::move(done)](MawsuahArticleLoad& self) {
        if (--*left > 0)
            return;
        MawsuahArticleLoaded loaded{resultOf(article, ArticleP()), resultOf(index, IndexP()),
                                    resultOf(settings, ReaderDisplaySettings())};
        // The visit comes before done, so the place is already recorded when the caller reacts.
        if (const std::optional<StudyPlace> place =
                mawsuahArticlePlace(*collection, topic, loaded.article.get(), title, section);
            place && self.m_ports.visit)
            self.m_ports.visit(*place);
        done(loaded);
    };
    // The callbacks receive this object as self instead of capturing it.
    whenFinished(this, article, [finish](MawsuahArticleLoad& self, QFuture<ArticleP>) { finish(self); });
    whenFinished(this, index, [finish](MawsuahArticleLoad& self, QFuture<IndexP>) { finish(self); });
    whenFinished(this, settings, [finish](MawsuahArticleLoad& self, QFuture<ReaderDisplaySettings>) { finish(self); });
}

} // namespace sq
