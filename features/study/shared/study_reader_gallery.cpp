/*
 * Collects the data for one full-screen reader in a test window. load() picks the screen from the
 * environment, reads its repositories one after the other in nested continuations, fills either
 * m_surahFacts or m_cardReader, and ends in finish(), which raises readyChanged. A missing service
 * or a failed read leaves gaps in the maps but still reaches finish(), so the window does not wait
 * for ever.
 */
#include "features/study/shared/study_reader_gallery.h"

#include "core/assets/asset_bundle.h"
#include "core/async/when_finished.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/quran/quran_repository.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/translation_pack_surah.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/study/card_reader/ayah_card_reader.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

constexpr int kCardSurah = 2;
// Counted in the Hafs numbering; load() converts it before it asks for the verse.
constexpr int kCardHafsAyah = 255;

QString servedTranslations()
{
    return AssetBundle::root() + u"/sample_server/content/vererivoru/translations/"_s;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The served pack's text of an ayah and its catalogue entry.
QVariantMap packSection(const QString& id, int surah, int hafsAyah)
{
    const QString folder = servedTranslations() + id + u'/';
    QString body;
    try {
        // The surah number is padded to three digits, so surah 2 reads "002.json.br". If parsing
        // throws, or the surah has no such ayah, the body stays empty and translationSections
        // leaves the section out.
        body = parseTranslationPackSurah(readFile(folder + u"%1.json.br"_s.arg(surah, 3, 10, QLatin1Char('0'))))
                   .value(hafsAyah);
    } catch (const std::exception& e) {
        debugLog(u"[StudyReaderGallery] ", u"no pack text: "_s + QString::fromUtf8(e.what()));
    }
    // The direction comes from the id's ending: "translation_ur" is right to left,
    // "translation_fr" left to right.
    QVariantMap section{{u"body"_s, body}, {u"direction"_s, id.endsWith(u"_ur"_s) ? u"rtl"_s : u"ltr"_s}};
    // An unreadable catalogue becomes an empty array, which leaves the section without "heading"
    // and "source" but keeps its body.
    const QJsonArray catalog = QJsonDocument::fromJson(readFile(servedTranslations() + u"catalog.json"_s)).array();
    for (const QJsonValue& entry : catalog) {
        const QJsonObject pack = entry.toObject();
        if (pack.value(u"id"_s).toString() == id) {
            section.insert(u"heading"_s, pack.value(u"title"_s).toString());
            section.insert(u"source"_s, pack.value(u"translator"_s).toString());
        }
    }
    return section;
}

} // namespace

StudyReaderGallery::StudyReaderGallery(QObject* parent)
    : QObject(parent)
{
}

void StudyReaderGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
}

// Any text is passed through as it is; load() compares it with "surah_info" and treats everything
// else as the card.
QString StudyReaderGallery::screenName()
{
    const QString screen = qEnvironmentVariable("SQ_GALLERY_SCREEN");
    return screen.isEmpty() ? u"card"_s : screen;
}

// The order of the list is the order of the sections: English first, then French, then Urdu. A
// translation with an empty body is skipped, so the list can be shorter than three or empty.
QVariantList StudyReaderGallery::translationSections(int surah, int hafsAyah, const QString& english,
                                                     const QString& englishSource)
{
    QVariantList sections;
    if (!english.isEmpty())
        sections << QVariantMap{{u"body"_s, english}, {u"heading"_s, u"English"_s}, {u"source"_s, englishSource},
                                {u"direction"_s, u"ltr"_s}};
    for (const QString& id : {u"translation_fr"_s, u"translation_ur"_s}) {
        const QVariantMap section = packSection(id, surah, hafsAyah);
        if (!section.value(u"body"_s).toString().isEmpty())
            sections << section;
    }
    return sections;
}

void StudyReaderGallery::load()
{
    // A second call returns here, so the reads run once and readyChanged is raised once, even
    // while the first reads are still under way.
    if (m_started)
        return;
    m_started = true;
    ServiceRegistry& registry = ServiceRegistry::global();
    if (screenName() == u"surah_info"_s) {
        // An unset, non-numeric or non-positive variable falls back to surah 18.
        const int surah = qEnvironmentVariableIntValue("SQ_GALLERY_SURAH") > 0 ? qEnvironmentVariableIntValue("SQ_GALLERY_SURAH") : 18;
        auto* extras = registry.tryFind<VererivoruExtrasRepository>();
        auto* quran = registry.tryFind<QuranRepository>();
        if (!extras || !quran) {
            finish();
            return;
        }
        whenFinished(this, quran->getAllSurahs(), [surah, extras](StudyReaderGallery& self, QFuture<QList<SurahModel>> surahs) {
            // The number stands in as the name until the surah list supplies the real one. If that
            // list fails, result() throws, the catch leaves the facts as they are, and the screen
            // still has something to show.
            QVariantMap facts{{u"surah"_s, surah}, {u"name"_s, QString::number(surah)}};
            try {
                for (const SurahModel& model : surahs.result()) {
                    if (model.num == surah) {
                        facts.insert(u"name"_s, model.nameAr);
                        facts.insert(u"ayahCount"_s, model.ayahCount);
                    }
                }
            } catch (...) {
            }
            // Starts inside the first continuation so that the facts gathered there can be handed
            // on; a failed or empty record just leaves out "info".
            whenFinished(&self, extras->surahInfo(surah), [facts](StudyReaderGallery& self, QFuture<std::optional<SurahInfo>> info) mutable {
                try {
                    if (const std::optional<SurahInfo> record = info.result())
                        facts.insert(u"info"_s, record->toMap());
                } catch (...) {
                }
                self.m_surahFacts = facts;
                self.finish();
            });
        });
        return;
    }
    // The verse is asked for by its converted number and the translations by the Hafs one, since
    // the two numberings can differ. The first converted number is used, or 255 itself when the
    // conversion gives none.
    const int ayah = qalunAyahNumbersForTafsir(kCardSurah, kCardHafsAyah).value(0, kCardHafsAyah);
    auto* quran = registry.tryFind<QuranRepository>();
    auto* translations = registry.tryFind<QuranTranslationRepository>();
    if (!quran || !translations) {
        finish();
        return;
    }
    whenFinished(this, quran->getVerse(kCardSurah, ayah), [ayah, translations](StudyReaderGallery& self, QFuture<std::optional<VerseModel>> verse) {
        QString ayahText;
        try {
            if (const std::optional<VerseModel> found = verse.result())
                ayahText = found->textAr;
        } catch (...) {
        }
        // The verse text is carried into this second continuation by value, because the first one
        // has returned by the time the translation arrives. A failure on either side leaves an
        // empty text: without the English, its section is dropped.
        whenFinished(&self, translations->getTranslationForHafsAyahs(kCardSurah, {kCardHafsAyah}),
                     [ayah, ayahText, translations](StudyReaderGallery& self, QFuture<std::optional<QString>> english) {
                         QString text;
                         try {
                             text = english.result().value_or(QString());
                         } catch (...) {
                         }
                         const QString source = translations->meta() ? translations->meta()->name : QString();
                         self.m_cardReader = AyahCardReader::screenProperties(
                                                 0xF57D, translationSections(kCardSurah, kCardHafsAyah, text, source),
                                                 u"الترجمة"_s, u"English · Français · اردو"_s, kCardSurah, ayah, ayahText)
                                                 .value_or(QVariantMap());
                         self.finish();
                     });
    });
}

// The maps must be filled before this call, because they share readyChanged with `ready` and
// bindings read them when it fires.
void StudyReaderGallery::finish()
{
    m_ready = true;
    emit readyChanged();
}

} // namespace sq
