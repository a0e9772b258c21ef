/*
 * Holds the options being styled and applies the studio's controls to them, announcing changes to
 * the card with cardChanged. A new background goes to the tile strip and to the cache, which
 * reports a measured luminance or a lost picture back through hooks. Picking and exporting run as
 * coroutines that can outlast the studio, so they reach it through a QPointer. Once close() has
 * run, the controls change nothing and late results are dropped.
 */
#include "features/quran/share/card_studio_state.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/haptics.h"
#include "features/quran/share/card_options_store.h"
#include "features/quran/share/card_picture_picker.h"
#include "packages/mushaf_share/card_ink.h"
#include "packages/mushaf_share/share_backgrounds.h"

#include <algorithm>

namespace sq {

namespace {

constexpr auto kStudioTitle = "صورة الآية";
constexpr double kExportButtonPadding = 48;
constexpr double kExportButtonGap = 8;

// Saves, then shares, with its own copies of the options and callbacks, because it goes on after
// share() has returned and perhaps after the studio is gone. A failed share is reported through
// the failure callback even then; just the final reset depends on the studio.
CoFuture<void> shareBody(QPointer<MushafCardStudioState> state, MushafCardStudioState::Save save,
                         MushafCardStudioState::ShareCallback share, MushafCardStudioState::FailureCallback failure,
                         MushafCardOptions options, bool asPdf, std::optional<QRectF> origin,
                         std::function<void()> finished)
{
    try {
        QFuture<void> saving = onUiThread(save(options));
        co_await saving;
    } catch (...) {
        // Saving never fails the share.
    }
    try {
        QFuture<void> sharing = onUiThread(share(options, asPdf, origin));
        co_await sharing;
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        debugLog(QStringLiteral("[CardStudio] "), QStringLiteral("share: ") + error);
        if (failure)
            failure(error);
    }
    // Reached after success and failure alike; otherwise the export would stay marked as running
    // and share() would refuse the next one.
    if (state)
        finished();
}

CoFuture<void> pickBody(QPointer<MushafCardStudioState> state, CardPicturePicker* picker,
                        QPointer<QQuickItem> context, std::function<void(QString)> chosen,
                        std::function<void()> finished)
{
    try {
        QFuture<std::optional<QString>> picking = onUiThread(picker->pickPicture(context));
        const std::optional<QString> path = co_await picking;
        // The studio may have closed or gone while the dialog was open, so it is checked after the
        // wait. No path and an empty path both mean nothing was picked.
        if (state && !state->isClosed() && path && !path->isEmpty())
            chosen(*path);
    } catch (...) {
        // A pick that fails leaves everything as it was.
    }
    // Also runs after a cancelled or failed pick, since pickPicture() refuses to start while the
    // picking flag is set.
    if (state)
        finished();
}

} // namespace

// Compares the wider label plus its padding with one button's share of the bar. Labels of 100 and
// 120 need 120 + 48 = 168, so the bar must be at least 344 wide: (344 - 8) / 2 = 168, while 343
// gives 167.5 and stacks them.
bool studioExportBarSideBySide(double barWidth, double imageLabelWidth, double pdfLabelWidth)
{
    return std::max(imageLabelWidth, pdfLabelWidth) + kExportButtonPadding <= (barWidth - kExportButtonGap) / 2;
}

// The cache's hooks read and write m_options, and the tiles and cache are built from m_services.
// Both are declared ahead of them in the class, so they are ready first and destroyed later; keep
// that order.
MushafCardStudioState::MushafCardStudioState(std::optional<MushafCardOptions> initial, MushafCardSubjectPtr subject,
                                             MushafInks inks, ShareStudioTheme theme, ShareCallback share,
                                             FailureCallback failure, QQuickItem* context, Services services,
                                             QObject* parent)
    : MushafCardSource(parent)
    , m_subject(std::move(subject))
    , m_inks(inks)
    , m_theme(std::move(theme))
    , m_share(std::move(share))
    , m_failure(std::move(failure))
    , m_context(context)
    , m_services(std::move(services))
    , m_options(initial.value_or(MushafCardOptions()))
    , m_tiles(m_services.thumbnails)
    , m_cache(
          CardBackgroundCache::Hooks{
              [this] { return m_options.backgroundId; },
              [this](std::optional<double> luminance) {
                  m_options.backgroundLuminance = luminance;
                  emit cardChanged();
              },
              [this](const QString& id) { pictureLost(id); }},
          m_services.decode, m_services.measure)
{
    // share() passes this on unchecked. An empty function would throw inside shareBody's first try
    // block, and the options would go unsaved without a word.
    if (!m_services.save)
        m_services.save = &saveMushafCardOptions;
    // Replaces even a saved shape; without a subject the saved or default one stays.
    if (m_subject)
        m_options.shape = suggestedMushafCardShape(*m_subject);
    m_tiles.setChosen(m_options.backgroundId);
    m_cache.load(m_options.backgroundId);
}

MushafCardStudioState::~MushafCardStudioState()
{
    close();
}

QString MushafCardStudioState::title() const
{
    return QString::fromUtf8(kStudioTitle);
}

QStringList MushafCardStudioState::shapeLabels() const
{
    QStringList labels;
    for (MushafCardShape shape : kMushafCardShapes)
        labels << mushafCardShapeLabel(shape);
    return labels;
}

// Clamps what the slider reads, not what is stored: a stored 1.3 reads as 1.0 and 0.2 as 0.4,
// while cardOptions() returns the stored number.
double MushafCardStudioState::textScale() const
{
    return std::clamp(m_options.scale, kScaleMin, kScaleMax);
}

double MushafCardStudioState::dim() const
{
    return std::clamp(m_options.dim, 0.0, kDimMax);
}

QString MushafCardStudioState::exporting() const
{
    switch (m_export) {
    case Export::image:
        return QStringLiteral("image");
    case Export::pdf:
        return QStringLiteral("pdf");
    case Export::none:
        break;
    }
    return {};
}

// Picks by position in kMushafCardShapes, the order shapeLabels() uses, whereas shapeIndex()
// reports the enum's value. The two agree as long as the array lists the shapes in enum order from
// zero. An index outside the array is ignored.
void MushafCardStudioState::chooseShape(int index)
{
    if (m_closed || index < 0 || index >= int(std::size(kMushafCardShapes)))
        return;
    const MushafCardShape shape = kMushafCardShapes[index];
    if (shape == m_options.shape)
        return;
    m_options.shape = shape;
    emit cardChanged();
}

void MushafCardStudioState::showHeader(bool shown)
{
    if (m_closed || shown == m_options.showHeader)
        return;
    m_options.showHeader = shown;
    emit cardChanged();
}

void MushafCardStudioState::setTextScale(double scale)
{
    if (m_closed || scale == m_options.scale)
        return;
    m_options.scale = scale;
    emit cardChanged();
}

void MushafCardStudioState::setDim(double dim)
{
    // On paper the dim value can't be changed; the stored one stays for the next picture.
    if (m_closed || !dimEnabled() || dim == m_options.dim)
        return;
    m_options.dim = dim;
    emit cardChanged();
}

void MushafCardStudioState::chooseTile(int row)
{
    switch (m_tiles.kindAt(row)) {
    case CardBackgroundTiles::Kind::pictures:
        pickPicture();
        return;
    case CardBackgroundTiles::Kind::paper:
        chooseBackground(std::nullopt);
        return;
    default:
        // A row without an id changes nothing.
        if (const std::optional<QString> id = m_tiles.idAt(row))
            chooseBackground(id);
    }
}

// The id, any luminance the cache already knows and the framed tile are set before load(), because
// the cache's hooks work on the same options. Choosing the current background again still signals
// and loads.
void MushafCardStudioState::chooseBackground(const std::optional<QString>& id)
{
    if (m_closed)
        return;
    m_options.backgroundId = id;
    m_options.backgroundLuminance = m_cache.luminanceOf(id);
    m_tiles.setChosen(id);
    emit cardChanged();
    m_cache.load(id);
}

void MushafCardStudioState::pickPicture()
{
    if (m_closed || m_picking)
        return;
    setPicking(true);
    CardPicturePicker* picker = m_services.picker ? m_services.picker : &CardPicturePicker::instance();
    QPointer<MushafCardStudioState> self(this);
    pickBody(
        self, picker, m_context,
        [self](const QString& path) {
            if (self)
                self->pictureChosen(path);
        },
        [self] {
            // After closing, the flag is left alone and no signal is sent.
            if (self && !self->m_closed)
                self->setPicking(false);
        });
}

void MushafCardStudioState::pictureChosen(const QString& path)
{
    const QString id = customBackgroundId(path);
    // Added first, so that the strip has a tile with this id when chooseBackground() marks it as
    // chosen.
    m_tiles.addRecent(id);
    chooseBackground(id);
    Haptics::selectionClick();
}

// The cache's hook for a picture that is lost. Its recent tile goes in any case, but the card
// returns to paper only if that picture is still the chosen one; the user may have picked another
// meanwhile.
void MushafCardStudioState::pictureLost(const QString& id)
{
    m_tiles.removeRecent(id);
    if (m_options.backgroundId != std::optional<QString>(id))
        return;
    m_options.backgroundId.reset();
    m_options.backgroundLuminance.reset();
    m_tiles.setChosen(std::nullopt);
    // Cleared before the signal, because listeners read the picture back through cardBackground().
    m_cache.clearCurrent();
    emit cardChanged();
}

void MushafCardStudioState::share(bool asPdf, const QRectF& origin)
{
    if (m_closed || m_export != Export::none || !m_share)
        return;
    setExport(asPdf ? Export::pdf : Export::image);
    QPointer<MushafCardStudioState> self(this);
    // m_options is copied here, so moving a slider during the export doesn't alter the card being
    // made. An empty origin is passed on as none.
    shareBody(self, m_services.save, m_share, m_failure, m_options, asPdf,
              origin.isEmpty() ? std::nullopt : std::optional<QRectF>(origin), [self] {
                  if (self && !self->m_closed)
                      self->setExport(Export::none);
              });
}

// May be called repeatedly, as the destructor does after the sheet has closed. A running export
// isn't cancelled; it finishes on its own copies.
void MushafCardStudioState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_cache.close();
}

void MushafCardStudioState::setExport(Export running)
{
    if (running == m_export)
        return;
    m_export = running;
    emit exportingChanged();
}

void MushafCardStudioState::setPicking(bool picking)
{
    if (picking == m_picking)
        return;
    m_picking = picking;
    emit pickingChanged();
}

} // namespace sq
