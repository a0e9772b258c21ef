#include "features/quran/study/study_tray_content.h"

#include "core/registry/service_registry.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/quran_translation_repository.h"

namespace sq {

namespace {

QVariant textOrNone(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

template <class T>
QVariant mapsOf(const QList<T>& records)
{
    return studyMaps(records);
}

} // namespace

StudyTrayContent::StudyTrayContent(ServiceRegistry& registry, QObject* parent)
    : TrayStudyContent(parent)
    , m_registry(registry)
{
    m_loaders.insert(TraySection::Translation, [this](const TrayStudyRequest& request) {
        return m_registry.find<QuranTranslationRepository>()
            .getTranslation(request.surah, request.ayah)
            .then([](const std::optional<QString>& text) { return textOrNone(text); });
    });
    m_loaders.insert(TraySection::Irab, [this](const TrayStudyRequest& request) {
        return m_registry.find<IrabClassicRepository>()
            .getIrab(request.surah, request.ayah)
            .then([](const std::optional<QString>& text) { return textOrNone(text); });
    });
    m_loaders.insert(TraySection::Sarf, [this](const TrayStudyRequest& request) {
        return m_registry.find<IrabRepository>()
            .getEntries(request.surah, request.ayah)
            .then([](const QList<SarfEntry>& entries) { return mapsOf(entries); });
    });
    m_loaders.insert(TraySection::Meanings, [this](const TrayStudyRequest& request) {
        WordMeaningsRepository* meanings = &m_registry.find<WordMeaningsRepository>();
        return meanings->isAvailable()
            .then([meanings, request](bool available) {
                return meanings->getWords(request.surah, request.ayah).then([available](const QList<WordMeaning>& entries) {
                    return QVariant(QVariantMap{{QStringLiteral("entries"), studyMaps(entries)},
                                                {QStringLiteral("missing"), !available}});
                });
            })
            .unwrap();
    });
    m_loaders.insert(TraySection::Balagha, [this](const TrayStudyRequest& request) {
        return m_registry.find<BalaghaRepository>()
            .getNotes(request.surah, request.ayah)
            .then([](const QList<BalaghaNote>& notes) { return mapsOf(notes); });
    });
    m_loaders.insert(TraySection::Topics, [this](const TrayStudyRequest& request) {
        return m_registry.find<AyahTopicsRepository>()
            .getTopics(request.surah, request.ayah)
            .then([](const QList<AyahTopic>& topics) { return mapsOf(topics); });
    });
    m_loaders.insert(TraySection::Waqafat, [this](const TrayStudyRequest& request) {
        return m_registry.find<WaqafatRepository>()
            .getNotes(request.surah, request.ayah)
            .then([](const QList<WaqfaNote>& notes) { return mapsOf(notes); });
    });
}

bool StudyTrayContent::hasLoader(TraySection section) const
{
    return m_loaders.contains(section);
}

void StudyTrayContent::followSources()
{
    // The repositories are created by their first user; the port follows them from then on.
    if (m_following)
        return;
    m_following = true;
    auto& translations = m_registry.find<QuranTranslationRepository>();
    connect(&translations, &QuranTranslationRepository::selectionChanged, this,
            [this] { emit sectionChanged(TraySection::Translation); });
}

QFuture<QVariant> StudyTrayContent::load(TraySection section, const TrayStudyRequest& request)
{
    const auto it = m_loaders.constFind(section);
    if (it == m_loaders.cend())
        return QtFuture::makeReadyFuture(QVariant());
    followSources();
    // A repository that is not registered (a host without it) answers none.
    try {
        return (*it)(request);
    } catch (const ServiceRegistryError&) {
        return QtFuture::makeReadyFuture(QVariant());
    }
}

QFuture<QList<TrayTafsirBook>> StudyTrayContent::tafsirBooks()
{
    return QtFuture::makeReadyFuture(QList<TrayTafsirBook>());
}

QFuture<QString> StudyTrayContent::tafsirText(const QString&, const TrayStudyRequest&)
{
    return QtFuture::makeReadyFuture(QString());
}

} // namespace sq
