/*
 * Decides what a portrait view draws and where, without drawing or loading anything itself.
 * choosePortraitPicture turns a resolved portrait into a kind, a provider address and an
 * alignment. Once the picture is decoded, the cover and fit functions turn its size and that
 * alignment into a target rectangle. When there is no address, the voice id decides between the
 * tafsir art, whose surname and proportions are worked out here too, and the plain fallback.
 */
#include "features/quran_audio/portraits/reciter_portrait_rules.h"

#include "core/net/http_client.h"
#include "features/quran_audio/playlists/queue_item_labels.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/tafsir_audio/tafsir_voice_table.h"
#include "features/quran_audio/reciter_artwork.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Maps an alignment of -1..1 onto the spare room, which is negative when the picture overflows. A
// picture 150 wide in a box of 100 has -50 to share: -1 gives x = 0, 0 gives x = -25, and 1 gives
// x = -50.
QRectF placed(QSizeF drawn, QSizeF box, QPointF alignment)
{
    const double x = (box.width() - drawn.width()) * (1 + alignment.x()) / 2;
    const double y = (box.height() - drawn.height()) * (1 + alignment.y()) / 2;
    return QRectF(QPointF(x, y), drawn);
}

} // namespace

QString portraitPictureName(PortraitPicture picture)
{
    switch (picture) {
    case PortraitPicture::file:
        return QStringLiteral("file");
    case PortraitPicture::asset:
        return QStringLiteral("asset");
    case PortraitPicture::network:
        return QStringLiteral("network");
    case PortraitPicture::tafsirArt:
        return QStringLiteral("tafsir");
    case PortraitPicture::fallback:
        break;
    }
    return QStringLiteral("fallback");
}

PortraitChoice choosePortraitPicture(const ReciterPortraitSource& resolved, const std::optional<QString>& assetPath,
                                     const QString& voiceId, std::optional<int> decodeWidth, QPointF alignment,
                                     int viewPixels)
{
    PortraitChoice choice;
    // A voice with a shipped asset takes its alignment from that asset's path, even when the
    // picture shown is a file or a network one; the caller's alignment counts only without an
    // asset.
    choice.alignment = assetPath ? reciterAvatarImageAlignment(assetPath) : alignment;
    const int width = std::max(1, decodeWidth.value_or(viewPixels));
    ReciterPortraitSource source = resolved;
    // Only an address we fetch from goes on to the provider, which checks it again.
    if (source.kind == ReciterPortraitSource::Kind::url && !isPermittedHttpUrl(QUrl(source.value)))
        source = ReciterPortraitSource::none();
    const std::optional<QUrl> url = reciterArtworkProvider(source, width);
    // Three cases end here: no portrait, a portrait with an empty value, and an address refused
    // above. The choice keeps its empty source.
    if (!url) {
        choice.picture = isTafsirVoiceId(voiceId) ? PortraitPicture::tafsirArt : PortraitPicture::fallback;
        return choice;
    }
    choice.source = *url;
    switch (source.kind) {
    case ReciterPortraitSource::Kind::file:
        choice.picture = PortraitPicture::file;
        break;
    case ReciterPortraitSource::Kind::asset:
        choice.picture = PortraitPicture::asset;
        break;
    case ReciterPortraitSource::Kind::url:
        choice.picture = PortraitPicture::network;
        // Drawn at its own proportions, not cropped, when the view decodes at its own size.
        choice.cover = decodeWidth.has_value();
        break;
    case ReciterPortraitSource::Kind::none:
        break;
    }
    return choice;
}

QString reciterInitial(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Cut by grapheme rather than by QChar, so a letter keeps its combining marks and a surrogate
    // pair is not split.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1);
}

QRectF portraitCoverRect(QSizeF image, QSizeF box, QPointF alignment)
{
    if (image.isEmpty() || box.isEmpty())
        return QRectF(QPointF(0, 0), box);
    // The larger ratio leaves no gap. An image of 200x300 in a box of 100x100 gives max(0.5, 0.33)
    // = 0.5, so it is drawn at 100x150, and the alignment decides which 50 are cropped.
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    return placed(image * scale, box, alignment);
}

QRectF portraitFitRect(QSizeF image, QSizeF box, QPointF alignment)
{
    if (image.isEmpty() || box.isEmpty())
        return QRectF(QPointF(0, 0), box);
    // The smaller ratio keeps the whole picture visible: 200x300 in 100x100 gives 0.33, drawn at
    // about 67x100 with the spare width shared by the alignment.
    const double scale = std::min(box.width() / image.width(), box.height() / image.height());
    return placed(image * scale, box, alignment);
}

std::optional<QString> tafsirVoiceName(const QString& id)
{
    if (const TafsirAudioController* controller = tafsirAudioController()) {
        if (const std::optional<TafsirVoice> voice = controller->audio().voice(id); voice && !voice->name.isEmpty())
            return voice->name;
    }
    // Before start-up registers tafsir audio (the test screens): the built-in voices.
    for (const tafsir_voice_table::Row& voice : tafsir_voice_table::kBuiltIn) {
        if (id == QStringView(voice.id))
            return QString::fromUtf16(voice.name);
    }
    return std::nullopt;
}

std::optional<QString> tafsirVoiceSurname(const QString& id)
{
    const std::optional<QString> name = tafsirVoiceName(id);
    if (!name)
        return std::nullopt;
    const QStringList words = name->split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    return words.size() >= 2 ? words.last() : *name;
}

TafsirArtLayout tafsirArtLayout(std::optional<double> offered, bool hasSurname)
{
    TafsirArtLayout l;
    // A missing, zero, negative, infinite or NaN side becomes 48, so the sizes below stay finite
    // and positive.
    l.side = offered && *offered > 0 && std::isfinite(*offered) ? *offered : 48.0;
    l.innerFrame = l.side >= 40;
    l.frameInset = l.side * 0.07;
    l.frameRadius = l.side * 0.12;
    l.surname = hasSurname && l.side >= 52;
    // With the surname, a side of 100 gives an icon of 36, a gap of 4 and text of 15, 55 in all. A
    // side of 48 has no surname and an icon of 24.
    l.iconSize = l.side * (l.surname ? 0.36 : 0.5);
    l.surnameGap = l.side * 0.04;
    l.surnameSize = l.side * 0.15;
    return l;
}

} // namespace sq
