// The QML tests' world: the printed test world's services, its ink given at once, a count
// of the haptic feedback the views give, and the counts of the shared word outlines.

#include "core/platform/haptics.h"
#include "features/quran/printed/views/printed_word_paths.h"
#include "features/quran/printed/views/tests/printed_views_world.h"

#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class HapticCount : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int selectionClicks MEMBER selectionClicks NOTIFY changed)
    Q_PROPERTY(int lightImpacts MEMBER lightImpacts NOTIFY changed)

public:
    // As MEMBER properties these can also be written from QML, so a test can set them back to
    // zero.
    int selectionClicks = 0;
    int lightImpacts = 0;
    void note(sq::HapticKind kind)
    {
        if (kind == sq::HapticKind::SelectionClick)
            ++selectionClicks;
        else if (kind == sq::HapticKind::LightImpact)
            ++lightImpacts;
        // Emitted for other kinds too, though neither count moves.
        emit changed();
    }

signals:
    void changed();
};

// Reads the store that all painters in the process share, so the numbers include work done by
// earlier tests. They are methods and not properties because the store sends no change signal: a
// test has to call again for a fresh number.
class WordPathCounts : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE int builds() const { return int(sq::PrintedWordPaths::shared().stats().builds); }
    Q_INVOKABLE int prepared() const { return int(sq::PrintedWordPaths::shared().stats().prepared); }
    Q_INVOKABLE int reuses() const { return int(sq::PrintedWordPaths::shared().stats().reuses); }
    Q_INVOKABLE int fills() const { return int(sq::PrintedWordPaths::shared().stats().fills); }
    Q_INVOKABLE int fillsGiven() const { return int(sq::PrintedWordPaths::shared().stats().fillsGiven); }
    Q_INVOKABLE void clear() { sq::PrintedWordPaths::shared().clear(); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    // Static because only its address is handed over below, and it must outlive this function.
    static sq::testing::ViewsPrintedServices services;
    services.holdInk = false;
    sq::PrintedServices::installForTesting(&services);
    // Ready at once with a null table, so no test waits for baselines to load.
    sq::PrintedBaselines::resetForTesting(
        [] { return QtFuture::makeReadyFuture(sq::PrintedBaselineTablePtr()); });
    sq::PrintedAyahSource::resetForTesting();
    auto* haptics = new HapticCount;
    // The engine owns the counter and deletes it with itself, and the same holds for the path
    // counts below.
    haptics->setParent(engine);
    sq::Haptics::setSink([haptics](sq::HapticKind kind) { haptics->note(kind); });
    engine->rootContext()->setContextProperty(QStringLiteral("hapticCount"), haptics);
    auto* paths = new WordPathCounts;
    paths->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("wordPaths"), paths);
}

#include "printed_views_qml_setup.moc"
