#include "features/quran/study/study_tray_content.h"

#include "core/registry/service_registry.h"
#include "data/study/quran_translation_repository.h"

namespace sq {

namespace {

QVariant textOrNone(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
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
    return (*it)(request);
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
