/*
 * Gives the translation card its display values from the translation repository and opens the
 * library's packs screen. Values are read afresh at each call and not cached; a changed selection
 * only raises a counter, whose signal lets QML bindings ask again. Without a repository each value
 * has a fallback.
 */
#include "features/quran/study/study_translation_card.h"

#include "core/registry/service_registry.h"
#include "features/quran/reader_settings/study_screens.h"

using namespace Qt::StringLiterals;

namespace sq {

QVariantMap translationReaderSection(const QString& text, const std::optional<TranslationMeta>& meta, bool rtl)
{
    // A missing source is an invalid QVariant here, while info() gives an empty string for it.
    return {{u"body"_s, text},
            {u"heading"_s, QVariant()},
            {u"source"_s, meta ? QVariant(meta->name) : QVariant()},
            {u"direction"_s, rtl ? u"rtl"_s : u"ltr"_s}};
}

QString translationReaderSubtitle(const std::optional<TranslationMeta>& meta)
{
    return meta ? meta->name : u"English"_s;
}

// The repository is looked up once, so it must be registered before this object is made.
StudyTranslationSource::StudyTranslationSource(QObject* parent)
    : QObject(parent)
    , m_repository(ServiceRegistry::global().tryFind<QuranTranslationRepository>())
{
    if (m_repository) {
        connect(m_repository, &QuranTranslationRepository::selectionChanged, this, [this] {
            // Raised before the signal, so bindings that run on it read the new number.
            ++m_revision;
            emit revisionChanged();
        });
    }
}

QVariantMap StudyTranslationSource::info() const
{
    // The QPointer turns null if the repository is destroyed, and the fallbacks then apply.
    const std::optional<TranslationMeta> meta = m_repository ? m_repository->meta() : std::nullopt;
    return {{u"source"_s, meta ? meta->name : QString()},
            {u"rtl"_s, m_repository && m_repository->isRtl()},
            {u"subtitle"_s, translationReaderSubtitle(meta)}};
}

QVariantList StudyTranslationSource::readerSections(const QString& text) const
{
    const std::optional<TranslationMeta> meta = m_repository ? m_repository->meta() : std::nullopt;
    return {translationReaderSection(text, meta, m_repository && m_repository->isRtl())};
}

bool StudyTranslationSource::openPacks(QObject* context) const
{
    return StudyScreens::instance()->push(u"LibraryPacksScreen"_s, {{u"kind"_s, u"translation"_s}, {u"title"_s, u"الترجمات"_s}},
                                          context);
}

} // namespace sq
