#pragma once

// What the opener of the tafsir under the ayahs keeps while the screen is shown: the last
// place it reported. Once the screen has closed the reader turns to that ayah's start page,
// unless it already shows one of the ayah's pages; nothing turns when no place was reported
// (a screen closed before it had started) or there is no reader controller. It goes once
// that is done. UI thread.

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "features/library/tafsir_under_ayahs_memory.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class QuranController;

// The page to turn to after the screen closed on the ayah of `region`: none when the reader's
// page is the ayah's start page or a page of one of its regions, else the start page.
std::optional<int> tafsirUnderReturnPage(const LibyanAyahRegion& region, int currentPage);

class TafsirUnderAyahsOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by LibraryScreens")

public:
    // The reader controller asked when the screen closes (the registered one by default).
    using ControllerLookup = std::function<QuranController*()>;

    explicit TafsirUnderAyahsOpener(ControllerLookup controller = {}, QObject* parent = nullptr);

    std::optional<TafsirUnderPlace> lastPlace() const { return m_place; }
    bool isClosed() const { return m_closed; }

    Q_INVOKABLE void notePlace(int surah, int ayah);
    // The screen has gone: turn the reader, then finish.
    Q_INVOKABLE void screenClosed();

signals:
    // After the screen closed and the reader turned (or did not).
    void finished();

private:
    void finish();

    ControllerLookup m_controller;
    std::optional<TafsirUnderPlace> m_place;
    bool m_closed = false;
};

} // namespace sq
