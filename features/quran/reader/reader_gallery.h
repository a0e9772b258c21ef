#pragma once

#include <QtCore/QObject>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace sq {

class QuranController;
class MushafReaderScreenState;

// What the reader's test screen (SQ_GALLERY=reader) needs without the root view: the
// services the root view's binding registers, and its start-up settings from the
// environment in test mode.
class ReaderGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The settings, the Quran text, thumun and geometry repositories and the reader
    // controller, each registered only where it is missing; for a recited word
    // (SQ_GALLERY_RECITE="2:2:3") the word repositories and the frame's timings too
    // (SQ_GALLERY_GLOW=direct holds the glow image back); the page export with its ink and
    // word repositories.
    Q_INVOKABLE static void ensureServices();
    // In test mode, once the settings are loaded: SQ_GALLERY_THEME ("light" or "dark") sets
    // the theme mode ("black": dark on the black page) and SQ_GALLERY_LAYOUT ("continuous" or "paged") the continuous-scroll
    // setting, SQ_GALLERY_REFLOW ("1.6") the reflow zoom. All are stored like any settings change,
    // as is SQ_GALLERY_TRAY_MODE ("full" or "compact"), the tray's mode.
    Q_INVOKABLE static void applyTestSettings();
    // In test mode, the washes over the page: SQ_GALLERY_AYAH="2:255" navigates to the ayah
    // (highlighted, cleared after 8 s), SQ_GALLERY_RANGE="2:1-5" picks that range and
    // SQ_GALLERY_RECITE="2:2" publishes a playing recitation of the ayah ("2:2:3": at its third
    // word, with word timings made from the printed words, so the word frame shows; with
    // SQ_GALLERY_RECITE_WALK=1 the position moves on in real time). Each opens the page of
    // its ayah unless SQ_GALLERY_PAGE names one.
    Q_INVOKABLE static void applyTestOverlays(sq::QuranController* controller);
    // In test mode, SQ_GALLERY_SEARCH=120 opens a search cursor of that many hits (2:1
    // onwards) at its first and then calls `done`, so the reader starts under it (its bars
    // hidden, the stepper shown); without it `done` runs at once.
    Q_INVOKABLE static void openStartSearch(const QJSValue& done);
    // In test mode, picks the range "2:1-5" and opens its first page.
    Q_INVOKABLE static void pickRange(sq::QuranController* controller, const QString& text);
    // In test mode, SQ_GALLERY_SELECT="2:255" selects that ayah with its tray open, and
    // "2:255@3-5" its words 3 to 5 as well, on the ayah's page. The gallery reads the sample
    // word asset for it (the app's word data has no asset yet).
    Q_INVOKABLE static void applyTestSelection(sq::MushafReaderScreenState* screen);
    // In test mode, SQ_GALLERY_FULL_PAGE strictly between 0 and 1 holds the full-page frame
    // at that amount (1 turns "reader_full_page_frame" on, in applyTestSettings).
    Q_INVOKABLE static void applyTestFrame(sq::MushafReaderScreenState* screen);
    // In test mode, SQ_GALLERY_EXPORT=18 opens the surah's first page and holds the export
    // progress overlay over the window, counting its pages, for a screenshot.
    Q_INVOKABLE static void applyTestExport(QQuickItem* context, sq::QuranController* controller);
    // In test mode, SQ_GALLERY_MENU opens a share menu over the reader once it stands: "ayah"
    // (from a button at the window's lower right), "passage" (from the lower middle, where the
    // range bar's share is) or "surah:18" (the surah's export menu, from the centre).
    Q_INVOKABLE static void applyTestMenu(QQuickItem* context, sq::QuranController* controller);
    // In test mode with SQ_GALLERY=studio, the card studio opens over the reader once it stands
    // for SQ_GALLERY_AYAH ("2:255" by default, "2:8-9" a passage), as for a first picture.
    Q_INVOKABLE static void applyTestStudio(QQuickItem* context, sq::MushafReaderScreenState* screen);
    // The variable's value in test mode, else empty.
    Q_INVOKABLE static QString testEnvironment(const QString& name);
};

} // namespace sq
