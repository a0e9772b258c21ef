/*
 * Opens the full-screen card reader and holds the texts that screen shows. The opener checks the
 * sections, packs them with the ayah into a property map and gives it to the pusher, which must be
 * set beforehand through setPusher(). The screen's state parses the sections once when they are
 * set, and its texts are computed from them on each read.
 */
#include "features/study/card_reader/ayah_card_reader.h"

#include "core/platform/debug_log.h"
#include "core/platform/haptics.h"

#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::StringLiterals;

AyahCardReader* AyahCardReader::instance()
{
    // Created on first use and not deleted, so a pusher set before any QML engine exists is still
    // there when create() hands out the same object.
    static AyahCardReader* reader = new AyahCardReader;
    return reader;
}

AyahCardReader* AyahCardReader::create(QQmlEngine*, QJSEngine*)
{
    AyahCardReader* reader = instance();
    // Without this the engine would own the singleton and delete it on shutdown, leaving
    // instance() with a dangling pointer.
    QQmlEngine::setObjectOwnership(reader, QQmlEngine::CppOwnership);
    return reader;
}

void AyahCardReader::setPusher(Pusher pusher)
{
    instance()->m_pusher = std::move(pusher);
}

std::optional<QVariantMap> AyahCardReader::screenProperties(int icon, const QVariantList& sections, const QString& title,
                                                            const QString& subtitle, int surah, int ayah,
                                                            const QString& ayahText)
{
    if (sections.isEmpty())
        return std::nullopt;
    QVariantList shown;
    shown.reserve(sections.size());
    // Passing through AyahReaderSection gives the screen the maps of toMap(), whatever form the
    // card supplied.
    for (const AyahReaderSection& section : AyahReaderSection::fromList(sections))
        shown << section.toMap();
    return QVariantMap{{u"title"_s, title}, {u"surah"_s, surah},       {u"ayah"_s, ayah},        {u"icon"_s, icon},
                       {u"ayahText"_s, ayahText}, {u"subtitle"_s, subtitle}, {u"sections"_s, shown}};
}

bool AyahCardReader::open(QObject* context, int icon, const QVariantList& sections, const QString& title,
                          const QString& subtitle, int surah, int ayah, const QString& ayahText)
{
    const std::optional<QVariantMap> properties = screenProperties(icon, sections, title, subtitle, surah, ayah, ayahText);
    if (!properties)
        return false;
    if (!m_pusher) {
        debugLog(u"navigation: ", u"no pusher for the card reader"_s);
        return false;
    }
    Haptics::lightImpact();
    // The answer is the pusher's own, so false can also mean that it refused the screen.
    return m_pusher(QString::fromLatin1(kScreenName), *properties, context);
}

void AyahCardReaderState::setSections(const QVariantList& sections)
{
    // Compares the list as given, not the parsed sections, so setting an equal list again neither
    // parses nor signals.
    if (sections == m_given)
        return;
    m_given = sections;
    m_sections = AyahReaderSection::fromList(sections);
    emit sectionsChanged();
    // The share text joins the ayah and the sections, so both setters announce it; plainText uses
    // the sections alone and follows sectionsChanged.
    emit shareTextChanged();
}

void AyahCardReaderState::setAyahText(const QString& text)
{
    if (text == m_ayahText)
        return;
    m_ayahText = text;
    emit ayahTextChanged();
    emit shareTextChanged();
}

QVariantList AyahCardReaderState::shown() const
{
    QVariantList list;
    list.reserve(m_sections.size());
    for (const AyahReaderSection& section : m_sections)
        list << section.toMap();
    return list;
}

} // namespace sq
