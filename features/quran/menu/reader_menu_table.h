#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtGui/QColor>

namespace sq {

class MushafChrome;

// One entry of the reader's menu: a command (its id comes back when chosen) or a submenu (its
// children shown in place; its own id never comes back).
struct ReaderMenuItem
{
    QString id;
    QString title;
    QString subtitle;
    int glyph = 0;
    bool regularGlyph = false;
    QColor tint;
    QList<ReaderMenuItem> children;

    bool isSubmenu() const { return !children.isEmpty(); }
};

struct ReaderMenuSection
{
    QString title;
    QList<ReaderMenuItem> items;
};

// The reader's commands in their three sections, built afresh on each call: literal tints go
// through the chrome's `tint` (readable on its card), the accent entries take its accent.
// "overview" is second in the first section only when `overviewAvailable`.
QList<ReaderMenuSection> readerMenuSections(bool overviewAvailable, const MushafChrome& chrome);
QList<ReaderMenuSection> readerMenuSections(bool overviewAvailable);

// Every id the panel can hand back: commands and the children of submenus, never a submenu.
QStringList readerMenuReturnableIds(const QList<ReaderMenuSection>& sections);

// For the views: [{title, items: [{id, title, subtitle, glyph, regular, tint, submenu,
// children: [...]}]}].
QVariantList readerMenuSectionsForQml(const QList<ReaderMenuSection>& sections);

} // namespace sq
