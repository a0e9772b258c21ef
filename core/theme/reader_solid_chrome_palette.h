/*
 * Gives the solid chrome its colours in two forms. The static functions compute a colour from
 * whatever MushafChrome they are passed. The getters without arguments answer for the held chrome,
 * and they back the QML properties. All the properties share one changed signal, so a single
 * emission makes QML read every one of them again.
 */
#pragma once

#include "core/theme/mushaf_chrome.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The named colours of the reader's solid chrome, read from the held chrome (AppColors).
class ReaderSolidChromePalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor topIcon READ topIcon NOTIFY changed)
    Q_PROPERTY(QColor topActionFill READ topActionFill NOTIFY changed)
    Q_PROPERTY(QColor topIndexFill READ topIndexFill NOTIFY changed)
    Q_PROPERTY(QColor playerTrack READ playerTrack NOTIFY changed)
    Q_PROPERTY(QColor searchFill READ searchFill NOTIFY changed)
    Q_PROPERTY(QColor searchBorder READ searchBorder NOTIFY changed)
    Q_PROPERTY(QColor searchSubtle READ searchSubtle NOTIFY changed)
    Q_PROPERTY(QColor searchIcon READ searchIcon NOTIFY changed)

public:
    static ReaderSolidChromePalette* instance();
    // The QML engine calls this factory to obtain the singleton, since the private constructor
    // keeps it from building one itself.
    static ReaderSolidChromePalette* create(QQmlEngine*, QJSEngine*);

    static QColor topIcon(const MushafChrome& c) { return c.textPrimary(); }
    static QColor topActionFill(const MushafChrome& c) { return c.surface(); }
    // Declared without a body here because it is a mix and not a plain role: the surface moved 8 %
    // toward the primary text colour, against 18 % for playerTrack.
    static QColor topIndexFill(const MushafChrome& c);
    static QColor playerTrack(const MushafChrome& c);
    static QColor searchFill(const MushafChrome& c) { return c.card(); }
    static QColor searchBorder(const MushafChrome& c) { return c.border(); }
    static QColor searchSubtle(const MushafChrome& c) { return c.textSecondary(); }
    static QColor searchIcon(const MushafChrome& c) { return c.primary(); }

    QColor topIcon() const;
    QColor topActionFill() const;
    QColor topIndexFill() const;
    QColor playerTrack() const;
    QColor searchFill() const;
    QColor searchBorder() const;
    QColor searchSubtle() const;
    QColor searchIcon() const;

signals:
    void changed();

private:
    ReaderSolidChromePalette();
};

} // namespace sq
