// The question screens in their Qt Quick test: over the sample study database, with the
// visits recorded instead of stored, and the palette switch; grabbed images go beside the
// test binary.
#include "core/study_marks/study_place.h"
#include "core/theme/gallery_palette.h"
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

public:
    QaTestHooks()
    {
        sq::QaPorts ports = sq::QaPorts::registered();
        ports.visit = [this](const sq::StudyPlace& place) {
            m_visits.append(place.key);
            emit changed();
        };
        sq::QaPorts::setForTesting(ports);
    }
    ~QaTestHooks() override { sq::QaPorts::setForTesting(std::nullopt); }

    QStringList visits() const { return m_visits; }

    Q_INVOKABLE void prepare(bool dark)
    {
        sq::publishGalleryPalette(dark);
        m_visits.clear();
        emit changed();
    }

signals:
    void changed();

private:
    QStringList m_visits;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new QaTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("qaTest"), hooks);
}

#include "qa_qml_setup.moc"
