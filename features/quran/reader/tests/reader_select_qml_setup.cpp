// The reader's test screen over the sample assets (SQ_SAMPLE_ASSET_DIR): the real text,
// geometry and word data, settings and marks in memory, and SQ_GALLERY_SELECT naming the
// selection to show; grabbed images go beside the test binary.

#include "core/folders/app_folders.h"
#include "core/guide/guide_targets.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// What a screen reader reads of an item: its accessible name and its accessible children's
// names, and a child's press, all through QAccessible.
class AccessibleProbe : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QString name(QQuickItem* item) const
    {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }
    Q_INVOKABLE QStringList childNames(QQuickItem* item) const
    {
        QStringList out;
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        for (int i = 0; face && i < face->childCount(); ++i) {
            if (QAccessibleInterface* child = face->child(i); child && child->role() == QAccessible::Button)
                out << child->text(QAccessible::Name);
        }
        return out;
    }
    // Presses the button child of that name; false when there is none.
    Q_INVOKABLE bool press(QQuickItem* item, const QString& childName) const
    {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        for (int i = 0; face && i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            if (child && child->text(QAccessible::Name) == childName && child->actionInterface()) {
                child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return true;
            }
        }
        return false;
    }
};

// The files a share kept in the downloads folder.
class ShareProbe : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE QStringList downloads() const { return QDir(sq::AppFolders::downloads()).entryList(QDir::Files); }
    Q_INVOKABLE qint64 sizeOf(const QString& name) const
    {
        return QFileInfo(QDir(sq::AppFolders::downloads()).filePath(name)).size();
    }
};

// The rest a test screen reads or sets: the gallery's start-up variables (set before a
// gallery window is made, cleared by the test) and the guided tour's states.
class ReaderTestProbe : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void setEnvironment(const QString& name, const QString& value) const
    {
        if (value.isEmpty())
            qunsetenv(name.toLocal8Bit().constData());
        else
            qputenv(name.toLocal8Bit().constData(), value.toUtf8());
    }
    Q_INVOKABLE QVariant guideState(const QString& key) const { return sq::GuideTargets::stateOf(key); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    qputenv("SQ_GALLERY_SELECT", "2:255@3-5");
    // Once for the whole run (this runs for each test file): the registered settings keep the
    // store they loaded from.
    static bool storesInstalled = false;
    if (!storesInstalled) {
        storesInstalled = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::QuranNotesRepository::installSharedForTesting(
            std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
        // Shared files land in a downloads folder of the run's own.
        static QTemporaryDir folders;
        sq::AppFolders::setOverrideRoot(folders.path());
    }
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    engine->rootContext()->setContextProperty(QStringLiteral("accessibleProbe"), new AccessibleProbe(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("shareProbe"), new ShareProbe(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("readerProbe"), new ReaderTestProbe(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "reader_select_qml_setup.moc"
