// The reflow view's highlight layer: the washes of the selected range, the tray's ayah and the
// recited ayah, the recited word's glow and the selected words repainted in the highlight ink,
// over the rows in view. Kept apart
// from the scrolling so the view's own file stays about the scroll.

#include "features/quran/reflow/view/reflow_reader_view.h"

#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/overlays/recitation_word_glow.h"
#include "features/quran/overlays/rounded_highlight_path.h"
#include "features/quran/overlays/word_glow_cache.h"
#include "features/quran/reflow/reflow_painting.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/mushaf_share/inks.h"

#include <algorithm>

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

// The painted item of the highlight slot: it asks the view to paint and repaints on its word.
class ReflowHighlightItem : public QQuickPaintedItem
{
public:
    ReflowHighlightItem(ReflowReaderView* view, QQuickItem* parent)
        : QQuickPaintedItem(parent)
        , m_view(view)
    {
        setObjectName(QStringLiteral("reflowHighlightItem"));
    }
    void paint(QPainter* painter) override
    {
        // The slot stands at the text top and the rows are drawn moved up by the shift.
        painter->translate(0, -m_view->textTop() - m_view->shift());
        m_view->paintHighlights(*painter);
    }

private:
    ReflowReaderView* m_view;
};

void ReflowReaderView::buildHighlights()
{
    m_highlightItem = new ReflowHighlightItem(this, m_highlights);
    const auto fade = [this](int ms, QEasingCurve::Type curve, double& value) {
        auto* a = new QVariantAnimation(this);
        a->setDuration(ms);
        a->setEasingCurve(curve);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        connect(a, &QVariantAnimation::valueChanged, this, [this, &value](const QVariant& v) {
            value = v.toDouble();
            m_highlightItem->update();
        });
        return a;
    };
    m_ayahFadeAnimation = fade(kAyahFadeMs, QEasingCurve::OutCubic, m_ayahFade);
    m_wordsFadeAnimation = fade(kWordsFadeMs, QEasingCurve::OutQuad, m_wordsFade);
    m_recitedFadeAnimation = fade(kRecitedFadeMs, QEasingCurve::OutCubic, m_recitedFade);
    // The recitation's wash and word, while a playback service is there to follow.
    ServiceRegistry& registry = ServiceRegistry::global();
    ReflowRecitedWord::Ports ports;
    ports.audio = registry.tryFind<QuranAudioService>();
    ports.settings = registry.tryFind<SettingsController>();
    ports.words = registry.tryFind<MushafWordRepository>();
    listenToRecitation(std::move(ports));
    // The frame's glow is blurred directly until its image is ready.
    connect(&WordGlowCache::instance(), &WordGlowCache::readyChanged, m_highlightItem, [this] { m_highlightItem->update(); });
    connect(this, &ReflowReaderView::scrolled, m_highlightItem, [this] { m_highlightItem->update(); });
    connect(this, &ReflowReaderView::shiftChanged, m_highlightItem, [this] { m_highlightItem->update(); });
    connect(this, &ReflowReaderView::arrangementChanged, m_highlightItem, [this] { m_highlightItem->update(); });
}

void ReflowReaderView::placeHighlights()
{
    m_highlightItem->setSize(m_highlights->size());
    m_highlightItem->setVisible(highlightsWanted());
}

void ReflowReaderView::repaintHighlights()
{
    m_highlightItem->setVisible(highlightsWanted());
    m_highlightItem->update();
}

void ReflowReaderView::setRecited(const std::optional<RecitedAyah>& recited)
{
    if (recited == m_recited)
        return;
    const bool sameAyah = recited && m_recited && recited->surah == m_recited->surah && recited->ayah == m_recited->ayah;
    m_recited = recited;
    // A pause or a resume on the same ayah changes its alpha, not its fade.
    if (!sameAyah) {
        m_recitedFadeAnimation->stop();
        m_recitedFade = 0;
        if (m_recited)
            m_recitedFadeAnimation->start();
    }
    m_highlightItem->update();
    polish();
}

QString ReflowReaderView::recitedKey() const
{
    return m_recited ? QStringLiteral("%1:%2").arg(m_recited->surah).arg(m_recited->ayah) : QString();
}

void ReflowReaderView::setSelection(const ReflowSelection& selection)
{
    if (selection == m_selection)
        return;
    const bool newAyah = selection.ayah != m_selection.ayah;
    const bool newWords = selection.words != m_selection.words;
    m_selection = selection;
    // Each fade starts again from nothing when what it shows changes.
    if (newAyah) {
        m_ayahFadeAnimation->stop();
        m_ayahFade = 0;
        if (selection.ayah)
            m_ayahFadeAnimation->start();
    }
    if (newWords) {
        m_wordsFadeAnimation->stop();
        m_wordsFade = 0;
        if (!selection.words.isEmpty())
            m_wordsFadeAnimation->start();
    }
    emit selectionChanged();
    m_highlightItem->update();
    polish();
}

void ReflowReaderView::selectForTesting(int surah, int ayah, const QVariantList& words, int fromAyah, int toAyah)
{
    ReflowSelection s;
    if (ayah > 0)
        s.ayah = ReflowAyah{surah, ayah};
    for (const QVariant& w : words)
        s.words.append({surah, ayah, w.toInt()});
    if (fromAyah > 0)
        s.range = AyahRange{surah, fromAyah, std::max(fromAyah, toAyah)};
    setSelection(s);
}

void ReflowReaderView::setAccent(const QColor& accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    emit accentChanged();
    m_highlightItem->update();
}

QColor ReflowReaderView::selectedWordColour(bool dark)
{
    return QColor::fromRgba(dark ? 0xFFF5B867 : 0xFFA2400F);
}

void ReflowReaderView::paintHighlights(QPainter& painter) const
{
    if (!highlightsWanted() || !m_arr.open() || !(width() > 0))
        return;
    const QList<std::pair<ReflowEntry, double>> shown = entriesBetween(m_scroll, m_scroll + height());
    if (shown.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const auto wash = [&](int surah, int from, int to, double alpha) {
        QList<QRectF> lines;
        for (int a = from; a <= to; ++a)
            lines += ayahLinesIn(shown, surah, a);
        if (lines.isEmpty())
            return;
        QColor c = m_accent;
        c.setAlphaF(float(alpha));
        painter.fillPath(washPath(lines), c);
    };
    if (const std::optional<AyahRange>& r = m_selection.range)
        wash(r->surah, r->fromAyah, r->toAyah, kRangeAlpha);
    if (const std::optional<ReflowAyah>& a = m_selection.ayah)
        wash(a->surah, a->ayah, a->ayah, kTrayAyahAlpha + kTrayAyahFadeAlpha * m_ayahFade);
    // Fainter under the word's frame, which carries the recitation then.
    if (const std::optional<RecitedAyah> recited = effectiveWash()) {
        const RecitedWashAlphas alphas = RecitedWashAlphas::of(m_recitedWord.has_value(), recited->playing);
        wash(recited->surah, recited->ayah, recited->ayah, alphas.base + alphas.peak * m_recitedFade);
    }
    if (const std::optional<QRectF> frame = m_glide.rect(); frame && m_glide.opacity() > 0)
        paintRecitationWordGlow(painter, frame->translated(0, -m_scroll), m_palette, m_glide.opacity());
    if (m_selection.words.isEmpty() || m_wordsFade <= 0)
        return;
    const MushafInks inks = MushafInks::of(m_palette);
    QColor ink = selectedWordColour(inks.dark);
    ink.setAlphaF(float(m_wordsFade));
    const QList<MushafWordKey>& words = m_selection.words;
    const auto selected = [&words](const ReflowItem& item) {
        const ReflowUnitGeom& u = item.geom();
        return u.kind == ReflowUnitKind::word && words.contains(MushafWordKey{u.surah, u.ayah, u.word});
    };
    const double x0 = columnLeft();
    for (const auto& [entry, top] : shown) {
        const int surah = entry.surah;
        if (std::none_of(words.cbegin(), words.cend(), [surah](const MushafWordKey& k) { return k.surah == surah; }))
            continue;
        painter.save();
        painter.translate(x0, top - m_scroll);
        paintReflowRow(painter, entry.row(), inks, m_arr.scale(), selected, [ink](const ReflowItem&) { return ink; });
        painter.restore();
    }
}

} // namespace sq
