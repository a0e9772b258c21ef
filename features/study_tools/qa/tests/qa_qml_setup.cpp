// The question screens in their Qt Quick test: over the sample study database, with the
// visits recorded and then stored in study marks over a store in memory, the places the
// tool's opener is handed recorded instead of opened, and the palette switch; grabbed images
// go beside the test binary.
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/study_marks/study_marks.h"
#include "core/theme/gallery_palette.h"
#include "features/study/shared/study_place_opening.h"
#include "features/study_tools/qa/qa_ports.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class QaTestHooks : public QObject
{
    Q_OBJECT
    // The key of each place visited, in order.
    Q_PROPERTY(QStringList visits READ visits NOTIFY changed)
    // The key of each place handed to the questions' opener, in order.
    Q_PROPERTY(QStringList opened READ opened NOTIFY changed)

public:
    QaTestHooks()
    {
        sq::QaPorts ports = sq::QaPorts::registered();
        ports.visit = [this](const sq::StudyPlace& place) {
            m_visits.append(place.key);
            sq::StudyMarks::instance().visit(place);
            emit changed();
        };
        sq::QaPorts::setForTesting(ports);
        sq::setStudyPlaceOpener(QStringLiteral("qa"), [this](const sq::StudyPlace& place, QObject*) {
            m_opened.append(place.key);
            emit changed();
            return QtFuture::makeReadyFuture(true);
        });
    }
    ~QaTestHooks() override
    {
        sq::setStudyPlaceOpener(QStringLiteral("qa"), {});
        sq::QaPorts::setForTesting(std::nullopt);
    }

    QStringList visits() const { return m_visits; }
    QStringList opened() const { return m_opened; }

    Q_INVOKABLE void prepare(bool dark)
    {
        sq::publishGalleryPalette(dark);
        m_visits.clear();
        m_opened.clear();
        emit changed();
    }
    // Forgets the last and recent places (the saved ones stay).
    Q_INVOKABLE void forgetVisits() { sq::StudyMarks::instance().clearRecent(); }

signals:
    void changed();

private:
    QStringList m_visits;
    QStringList m_opened;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new QaTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("qaTest"), hooks);
}

#include "qa_qml_setup.moc"
