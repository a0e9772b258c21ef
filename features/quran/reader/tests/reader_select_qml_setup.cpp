// The reader's test screen over the sample assets (SQ_SAMPLE_ASSET_DIR): the real text,
// geometry and word data, settings and marks in memory, and SQ_GALLERY_SELECT naming the
// selection to show; the screens the library pushes handed to the test; grabbed images go
// beside the test binary.

#include "core/folders/app_folders.h"
#include "core/print_labels/print_label.h"
#include "core/guide/guide_targets.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/study/study_content_repository.h"
#include "features/library/library_screens.h"
#include "features/quran/share/card_options_store.h"
#include "features/quran/reader/leaf_word_audio.h"
#include "features/quran/tray/tray_study_content.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/study_tools/vocab/vocab_round_opening.h"
#include "features/study_tools/vocab/vocab_round_state.h"
#include "features/study_tools/vocab/vocab_source_sheet_state.h"

#include <QtCore/QDir>
#include <QtCore/QPromise>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// The study content the trays load from: empty answers, as a host without any gets, with every
// request's ayah and Hafs numbers kept for the tests.
class RecordingStudyContent : public sq::EmptyTrayStudyContent
{
public:
    QFuture<QVariant> load(sq::TraySection section, const sq::TrayStudyRequest& request) override
    {
        requests << QVariantMap{{QStringLiteral("surah"), request.surah},
                                {QStringLiteral("ayah"), request.ayah},
                                {QStringLiteral("hafs"), QVariant::fromValue(request.tafsirAyahNumbers)}};
        return EmptyTrayStudyContent::load(section, request);
    }
    QVariantList requests;
};

// Word audio for every word of every surah (a voice with word timings, a player that plays
// nothing), for the screens of the word's listen actions.
class EveryWordAudio final : public sq::LeafWordAudio
{
public:
    bool hasPlayer() const override { return true; }
    std::optional<QString> readerReciterId() const override { return QStringLiteral("sample"); }
    bool hasWordTimings() const override { return true; }
    std::optional<QString> wordTimingSlug(const QString&) const override { return QStringLiteral("sample"); }
    bool hasWordTimingFor(const QString&, int) const override { return true; }
    QFuture<std::optional<sq::DoreSurahAlignment>> alignment(const QString&, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<sq::DoreSurahAlignment>());
    }
    QFuture<void> setReciter(const QString&) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> playWord(int, int, sq::AudioDuration, sq::AudioDuration, sq::QuranRepeatGap, int) override
    {
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> playFromAyah(int, int, int, sq::QuranRepeatGap, sq::AudioDuration) override
    {
        return QtFuture::makeReadyFuture();
    }
    int savedEachAyahRepeat() const override { return 0; }
    sq::QuranRepeatGap savedAyahRepeatGap() const override { return {}; }
};

// The files a share kept in the downloads folder, and the clipboard.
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
    // What a text share put on the clipboard.
    Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    // As if no picture had been shared from the card studio yet.
    Q_INVOKABLE void forgetCardOptions() const
    {
        sq::Preferences::instance().remove(QString::fromLatin1(sq::kCardOptionsKey));
    }
    Q_INVOKABLE void setClipboard(const QString& text) const { QGuiApplication::clipboard()->setText(text); }
    // A saved picture as Qt's readers see it: its format and size.
    Q_INVOKABLE QString imageFormat(const QString& name) const
    {
        return QString::fromLatin1(QImageReader(QDir(sq::AppFolders::downloads()).filePath(name)).format());
    }
    Q_INVOKABLE QSize imageSize(const QString& name) const
    {
        return QImageReader(QDir(sq::AppFolders::downloads()).filePath(name)).size();
    }
};

RecordingStudyContent* recordingStudyContent()
{
    static RecordingStudyContent* content = [] {
        auto owned = std::make_unique<RecordingStudyContent>();
        RecordingStudyContent* raw = owned.get();
        if (sq::ServiceRegistry::global().isRegistered<sq::TrayStudyContent>())
            return static_cast<RecordingStudyContent*>(nullptr);
        sq::ServiceRegistry::global().put<sq::TrayStudyContent>(std::move(owned));
        return raw;
    }();
    return content;
}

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
    // Word audio for every word while on (the trays made after the call), else the registry's.
    Q_INVOKABLE void setWordAudio(bool on) const
    {
        static EveryWordAudio audio;
        sq::RegistryWordAudio::installForTesting(on ? &audio : nullptr);
    }
    // The study requests the trays made since the last clear: {surah, ayah, hafs}.
    Q_INVOKABLE QVariantList studyRequests() const
    {
        QVariantList out;
        for (const QVariant& r : recordingStudyContent() ? recordingStudyContent()->requests : QVariantList()) {
            QVariantMap m = r.toMap();
            QVariantList hafs;
            for (const int n : m.value(QStringLiteral("hafs")).value<QList<int>>())
                hafs << n;
            m.insert(QStringLiteral("hafs"), hafs);
            out << m;
        }
        return out;
    }
    Q_INVOKABLE void clearStudyRequests() const
    {
        if (recordingStudyContent())
            recordingStudyContent()->requests.clear();
    }
    // The page picture service as the turns see it: the decodes run so far on this thread and
    // in the decode worker, the pages whose picture is resident and whose decode waits for
    // an idle moment (a page once per palette), and the pages in the compile worker or queued
    // for it.
    Q_INVOKABLE QVariantMap pictures() const
    {
        const sq::LibyanMushafSvg::Stats s = sq::LibyanMushafSvg::stats();
        const auto pagesOf = [](const QStringList& keys) {
            QVariantList pages;
            for (const QString& key : keys)
                if (const std::optional<int> page = sq::mushafPageNumberOf(key))
                    pages << *page;
            return pages;
        };
        QVariantList compiling;
        if (s.compilingPage)
            compiling << *s.compilingPage;
        for (const std::optional<int>& page : s.queuedPages)
            if (page)
                compiling << *page;
        return {{QStringLiteral("interfaceDecodes"), s.interfaceDecodes},
                {QStringLiteral("workerDecodes"), s.workerDecodes},
                {QStringLiteral("resident"), pagesOf(s.residentKeys)},
                {QStringLiteral("held"), pagesOf(s.heldKeys)},
                {QStringLiteral("compiling"), compiling},
                {QStringLiteral("fromArt"), pagesOf(s.fromArt)}};
    }
    // The print labels' outlines as the leaves draw them: the texts parsed so far, the bytes
    // the kept outlines weigh and the most they may.
    Q_INVOKABLE QVariantMap printLabels() const
    {
        return {{QStringLiteral("parsed"), sq::PrintLabel::parsedPathCount()},
                {QStringLiteral("keptBytes"), double(sq::PrintLabel::keptOutlineBytes())},
                {QStringLiteral("budget"), double(sq::PrintLabel::kKeptOutlineBytes)}};
    }
    // The page's precompiled stream read as damaged bytes from now on (the other assets as
    // they are), as a broken asset folder would serve it.
    Q_INVOKABLE void damageStream(int page) const
    {
        sq::MushafAssetSource::setBundle(std::make_shared<DamagedStream>(sq::applicationMushafAssetBundle(), sq::mushafPageVecAsset(page)));
    }
    // Every stream as the assets hold it again, and the picture service's tables forgotten
    // (no reader may be open), so the next reader reads and compiles afresh.
    Q_INVOKABLE void forgetPictures() const
    {
        sq::MushafAssetSource::setBundle(nullptr);
        sq::LibyanMushafSvg::evict();
        sq::LibyanMushafSvg::resetForTests();
    }

private:
    class DamagedStream final : public sq::MushafAssetBundle
    {
    public:
        DamagedStream(std::shared_ptr<sq::MushafAssetBundle> under, QString key) : m_under(std::move(under)), m_key(std::move(key)) {}
        QFuture<QByteArray> load(const QString& key) override
        {
            if (key != m_key)
                return m_under->load(key);
            // A read under way, as the application's are.
            auto read = std::make_shared<QPromise<QByteArray>>();
            read->start();
            m_under->load(key)
                .then(QtFuture::Launch::Sync,
                      [read](QByteArray bytes) {
                          bytes.truncate(bytes.size() / 2);
                          read->addResult(bytes);
                          read->finish();
                      })
                .onFailed([read] {
                    read->setException(std::current_exception());
                    read->finish();
                });
            return read->future();
        }
        void evict(const QString& key) override { m_under->evict(key); }
        bool overlays(const QString& key) const override { return m_under->overlays(key); }

    private:
        std::shared_ptr<sq::MushafAssetBundle> m_under;
        QString m_key;
    };
};

// The screens the library pushes (the tafsir reader a card's choice opens), handed to the
// test, which shows them itself.
class ScreenProbe : public QObject
{
    Q_OBJECT

public:
    explicit ScreenProbe(QObject* parent)
        : QObject(parent)
    {
        sq::LibraryScreens::setPusher([this](QQmlComponent* screen, const QVariantMap& properties) {
            emit pushed(screen, properties);
            return true;
        });
        connect(sq::ShellNavigation::instance(), &sq::ShellNavigation::screenRequested, this,
                &ScreenProbe::studyPushed);
    }
    ~ScreenProbe() override { sq::LibraryScreens::setPusher({}); }

    // A preference as text (the vocabulary round's stored choice and memory).
    Q_INVOKABLE QString preference(const QString& key) const
    {
        return sq::Preferences::instance().getString(key).value_or(QString());
    }
    Q_INVOKABLE void setPreference(const QString& key, const QString& value) const
    {
        if (value.isEmpty())
            sq::Preferences::instance().remove(key);
        else
            sq::Preferences::instance().setString(key, value);
    }

    // The memory keys of a vocabulary source the sheet offers, and their pages.
    Q_INVOKABLE QStringList vocabIds(QObject* sheetState, int row) const
    {
        QStringList out;
        for (const sq::VocabItem& item : vocabItems(sheetState, row))
            out << item.id();
        return out;
    }
    Q_INVOKABLE QVariantList vocabPages(QObject* sheetState, int row) const
    {
        QVariantList out;
        for (const sq::VocabItem& item : vocabItems(sheetState, row))
            out << item.page;
        return out;
    }

    // The position of the right meaning of the word a round asks now; −1 in its summary.
    Q_INVOKABLE int vocabRightOption(QObject* round) const
    {
        const auto* state = qobject_cast<sq::VocabRoundState*>(round);
        if (!state || state->inSummary())
            return -1;
        return state->items()[state->position()].rightOption();
    }

private:
    static QList<sq::VocabItem> vocabItems(QObject* sheetState, int row)
    {
        const auto* state = qobject_cast<sq::VocabSourceSheetState*>(sheetState);
        if (!state || row < 0 || row >= state->sources().size())
            return {};
        return state->sources()[row].items;
    }

signals:
    void pushed(QQmlComponent* screen, const QVariantMap& properties);
    // What the study screens push over the shell.
    void studyPushed(QQmlComponent* screen, const QVariantMap& properties);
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
    recordingStudyContent();
    // The reader menu's vocabulary round, as start-up hands it in, over the packaged quiz.
    sq::installVocabRounds();
    if (!sq::ServiceRegistry::global().isRegistered<sq::StudyContentRepository>())
        sq::ServiceRegistry::global().lazyPut<sq::StudyContentRepository>(
            [] { return std::make_unique<sq::PackagedStudyContentRepository>(); });
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    engine->rootContext()->setContextProperty(QStringLiteral("shareProbe"), new ShareProbe(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("readerProbe"), new ReaderTestProbe(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("screenProbe"), new ScreenProbe(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "reader_select_qml_setup.moc"
