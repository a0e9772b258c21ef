#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/theme/gallery_palette.h"
#include "features/support/app_support.h"
#include "word_study_test_world.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// The study fixture as every study port, the pack's state, the palette and the digits, the
// test page's word index, and the haptic clicks counted.
class WordStudyTestHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int clicks READ clicks)

public:
    WordStudyTestHooks()
    {
        sq::Haptics::setSink([this](sq::HapticKind) { ++m_clicks; });
    }
    ~WordStudyTestHooks() override { sq::Haptics::setSink({}); }

    int clicks() const { return m_clicks; }

    Q_INVOKABLE void prepare(const QString& pack, bool dark, bool eastern)
    {
        sq::FixtureStudyContent& fixture = sq::FixtureStudyContent::registerBundled();
        fixture.setState(sq::FixtureStudyContent::packStateNamed(pack));
        sq::setNumeralsUseEastern(eastern);
        sq::publishGalleryPalette(dark);
    }
    Q_INVOKABLE void setProgress(double progress)
    {
        sq::FixtureStudyContent& fixture = sq::FixtureStudyContent::registerBundled();
        sq::WordInfoPackState state = fixture.state();
        state.progress = progress;
        fixture.setState(state);
    }
    Q_INVOKABLE void holdReads(bool hold)
    {
        sq::FixtureStudyContent::registerBundled().holdInstalledChecks = hold;
    }
    Q_INVOKABLE QVariant wordIndex()
    {
        if (!m_index)
            m_index = sq::testing::studyWordIndex();
        return QVariant::fromValue(m_index);
    }

private:
    int m_clicks = 0;
    sq::MushafWordIndexPtr m_index;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new WordStudyTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("studyTest"), hooks);
    // A service nobody answers: the support chat's controller can be made, its screen pushed
    // (no navigator shows it here).
    sq::AppSupport::setServiceOrigin(QUrl(QStringLiteral("http://127.0.0.1:9")));
}

#include "word_study_qml_setup.moc"
