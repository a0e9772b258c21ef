#pragma once

// What the reader reaches of a running recitation sitting. A sitting registers its controller
// in the service registry while it runs; on this platform none runs, so none is registered
// and the page view's sitting gestures do nothing (it looks the controller up before each).

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <optional>

class QQuickItem;

namespace sq {

class TasmeeController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A tap on an ayah of the page (keyed "surah:ayah").
    virtual void toggleAyah(int surah, int ayah) = 0;
    // The end of a drag across ayahs: the drag's anchor and current ayah are cleared.
    virtual void endRangeDrag() = 0;
    // Prepares the page's sitting layers before each build of the wrapped page.
    virtual void loadPage(QQuickItem* page) = 0;

signals:
    void changed();
};

// The registered controller, or null (always null here).
TasmeeController* tasmeeController();

// The page unchanged without a controller; with one, its layers loaded now and again on every
// change of the controller.
QQuickItem* tasmeeWrapPage(QQuickItem* page, TasmeeController* controller);

struct TasmeeVoiceHit
{
    int ayah = 0;
    int surah = 0;
};

// The search screen's microphone: the recitation notice over `context`, and no ayah.
QFuture<std::optional<TasmeeVoiceHit>> showTasmeeVoiceSearch(QQuickItem* context);

} // namespace sq
