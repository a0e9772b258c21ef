#include "print_label_fixture.h"

#include "core/prefs/preferences.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "data/bookmarks/page_bookmark_store.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// What the tests read and set of the saved pages.
class MarksTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void setSavedPages(const QStringList& texts)
    {
        sq::Preferences::instance().setStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey), texts);
    }
    Q_INVOKABLE QStringList savedPages() const
    {
        return sq::Preferences::instance()
            .getStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey))
            .value_or(QStringList());
    }
};

} // namespace

// The printed names come from the traced fixture labels, preferences from memory, and the
// images the tests grab go beside the binary.
void sqQuickTestSetup(QQmlEngine* engine)
{
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    sq::PageBookmarkStore::installSharedForTesting(nullptr);
    sq::MushafPrintLabels::setByteSourceForTesting(&sq::testing::printLabelAssetBytes);
    sq::MushafPrintLabels::ensureLoaded();
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new MarksTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("marksTest"), hooks);
}

#include "marks_qml_setup.moc"
