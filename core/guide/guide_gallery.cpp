/*
 * Builds a demo tour over the kit gallery: it finds sections by their heading and a switch by its
 * class name, registers them as guide targets, then hands GuideService a tour whose steps name
 * those targets by key alone. Registration therefore comes before the tour is shown. Each
 * registration leaves a remover in m_removers, which a new demo or the destructor runs, so
 * repeated demos do not pile up targets under the same keys. The registered functions hold their
 * items weakly and answer nothing once an item is gone.
 */
#include "core/guide/guide_gallery.h"

#include "core/guide/guide_overlay.h"
#include "core/guide/guide_service.h"
#include "core/kit/kit_window.h"

#include <QtCore/QPointer>

namespace sq {

namespace {

// Searches depth first, the root included, and answers the first match: an item is tried before
// its children, and a child's whole subtree before the next sibling.
QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& match)
{
    if (!root)
        return nullptr;
    if (match(root))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, match))
            return found;
    }
    return nullptr;
}

GuideStep demoStep(const QString& target, const QString& title, const QString& body, int glyph,
                   GuideGesture gesture)
{
    GuideStep s;
    s.target = target;
    s.title = title;
    s.body = body;
    s.icon = GuideGlyph{glyph, false};
    s.gesture = gesture;
    return s;
}

} // namespace

GuideGallery::~GuideGallery()
{
    releaseTargets();
}

void GuideGallery::releaseTargets()
{
    // The list is emptied after the removers have run, so a later call, such as the destructor's
    // after one from QML, does not run them twice.
    for (auto& remove : m_removers)
        remove();
    m_removers.clear();
}

void GuideGallery::startDemo(QQuickItem* gallery, int fromStep)
{
    releaseTargets();
    const auto provideItem = [this](const QString& key, QQuickItem* item, bool outlined) {
        // An item that was not found leaves its key unregistered, rather than registered with a
        // target that never has a rectangle.
        if (!item)
            return;
        QPointer<QQuickItem> held = item;
        GuideTargets::OutlineFn outline;
        if (outlined) {
            outline = [held]() -> std::optional<QPainterPath> {
                const auto r = held ? GuideTargets::rectOfContext(held) : std::nullopt;
                if (!r)
                    return std::nullopt;
                QPainterPath p;
                // Cuts 10 off the sides and the bottom but 36 off the top: a 200 by 100 section at
                // (0, 0) gets an outline 180 by 54 at (10, 36).
                p.addRoundedRect(r->adjusted(10, 36, -10, -10), 12, 12);
                return p;
            };
        }
        m_removers.push_back(GuideTargets::provide(
            key, [held]() -> std::optional<QRectF> { return held ? GuideTargets::rectOfContext(held) : std::nullopt; },
            std::move(outline)));
    };
    const auto section = [gallery](const QString& heading) {
        // The heading can be captured by reference because findItem calls the predicate only
        // before it returns. An item without the property gives an empty string and so does not
        // match.
        return findItem(gallery, [&heading](QQuickItem* i) { return i->property("heading").toString() == heading; });
    };
    provideItem(QStringLiteral("gallery.icons"), section(QStringLiteral("الأيقونات (لا تنعكس)")), false);
    provideItem(QStringLiteral("gallery.buttons"), section(QStringLiteral("الأزرار والمفاتيح")), true);
    provideItem(QStringLiteral("gallery.search"), section(QStringLiteral("حقل البحث")), false);
    QQuickItem* toggle = findItem(gallery, [](QQuickItem* i) {
        // QML adds a generated suffix to the class name of a type written in QML, so only the
        // beginning can be compared.
        return QLatin1String(i->metaObject()->className()).startsWith(QLatin1String("QirfaAdaptiveSwitch"));
    });
    provideItem(QStringLiteral("gallery.switch"), toggle, false);
    QPointer<QQuickItem> heldToggle = toggle;
    // Registered even when no switch was found; it then answers an invalid QVariant, as it does
    // once the switch is destroyed.
    m_removers.push_back(GuideTargets::provideState(QStringLiteral("gallery.switch"), [heldToggle] {
        return heldToggle ? heldToggle->property("value") : QVariant();
    }));

    GuideTour tour{QStringLiteral("gallery"), 1, {}};
    tour.steps << demoStep({}, QStringLiteral("جولة في المعرض"),
                           QStringLiteral("جولة قصيرة بين مكوّنات الواجهة. تخطَّها إن شئت."), 0xF687, GuideGesture::None);
    tour.steps << demoStep(QStringLiteral("gallery.icons"), QStringLiteral("الأيقونات"),
                           QStringLiteral("رموز الخط لا تنعكس مع اتجاه الكتابة."), 0xF03E, GuideGesture::Click);
    GuideStep live = demoStep(QStringLiteral("gallery.switch"), QStringLiteral("جرّب المفتاح"),
                              QStringLiteral("انقر المفتاح نفسه: تنتقل الجولة حين يتغيّر."), 0xF205, GuideGesture::Click);
    live.live = true;
    live.stateKey = QStringLiteral("gallery.switch");
    live.shape = GuideShape::Circle;
    tour.steps << live;
    GuideStep drag = demoStep(QStringLiteral("gallery.buttons"), QStringLiteral("الأزرار والمفاتيح"),
                              QStringLiteral("اضغط ثم اسحب: يضيق الضوء على حدود الهدف."), 0xF07D, GuideGesture::HoldDrag);
    // Offsets from the spotlight's centre in halves of its size, as guidePoseOf reads them: in a
    // 200 by 100 spotlight the hint goes from 86 right and 25 up to 86 left and 36 down.
    drag.hintAt = QPointF(0.86, -0.5);
    drag.hintTo = QPointF(-0.86, 0.72);
    drag.live = false;
    tour.steps << drag;
    GuideStep pinch = demoStep(QStringLiteral("gallery.search"), QStringLiteral("حقل البحث"),
                               QStringLiteral("إصبعان يتباعدان ثم نقرتان."), 0xF002, GuideGesture::Pinch);
    pinch.live = false;
    tour.steps << pinch;
    // No target is registered under this key above, which gives the demo a step whose target is
    // absent.
    tour.steps << demoStep(QStringLiteral("gallery.missing"), QStringLiteral("لا يظهر"),
                           QStringLiteral("هدف غير موجود: تتخطاه الجولة."), 0xF05A, GuideGesture::Tap);
    tour.steps << demoStep({}, QStringLiteral("هذا كل شيء"), QStringLiteral("انتهت الجولة."), 0xF058,
                           GuideGesture::None);
    GuideService::instance().show(gallery, tour, fromStep);
}

QQuickItem* GuideGallery::overlay(QQuickItem* context) const
{
    QQuickItem* layer = KitWindow::layer(context);
    if (!layer)
        return nullptr;
    for (QQuickItem* child : layer->childItems()) {
        // Other items on the layer and hidden overlays are passed over.
        if (auto* o = qobject_cast<GuideOverlay*>(child); o && o->isVisible())
            return o;
    }
    return nullptr;
}

} // namespace sq
