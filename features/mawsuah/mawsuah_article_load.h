#pragma once

// What the article screen waits for before it shows anything: the article, the collection's
// index and the study readers' display settings, read side by side; then the study place of
// an encyclopedia topic. An answer that arrives after the load (its screen) is gone is
// dropped. UI thread.

#include "core/settings/reader_display_settings.h"
#include "core/study_marks/study_place.h"
#include "features/mawsuah/data/mawsuah_article.h"
#include "features/mawsuah/data/mawsuah_index.h"
#include "features/mawsuah/mawsuah_collection.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

struct MawsuahArticleLoaded
{
    std::shared_ptr<const MawsuahArticle> article; // null: missing or unreadable
    std::shared_ptr<const MawsuahIndex> index;     // null likewise
    ReaderDisplaySettings settings;
};

// The place an opened topic records: the encyclopedia's only (the books keep their own
// places), titled by the loaded article (its own title, even an empty one), else by the
// title it was opened with; none without either.
std::optional<StudyPlace> mawsuahArticlePlace(const MawsuahCollection& collection, int topic,
                                              const MawsuahArticle* article, const QString& openedTitle,
                                              const QString& section);

class MawsuahArticleLoad : public QObject
{
    Q_OBJECT

public:
    struct Ports
    {
        std::function<QFuture<std::shared_ptr<const MawsuahArticle>>(const MawsuahCollection&, int topic)> article;
        std::function<QFuture<std::shared_ptr<const MawsuahIndex>>(const MawsuahCollection&)> index;
        std::function<QFuture<ReaderDisplaySettings>()> settings;
        std::function<void(const StudyPlace&)> visit;

        // The collection's repository, the process-wide preferences and study marks.
        static Ports registered();
    };

    explicit MawsuahArticleLoad(Ports ports, QObject* parent = nullptr);

    // `done` runs once, after all three are in and the place is recorded; never once this
    // object is gone.
    void start(const MawsuahCollection& collection, int topic, const QString& title, const QString& section,
               std::function<void(const MawsuahArticleLoaded&)> done);

private:
    Ports m_ports;
};

} // namespace sq
