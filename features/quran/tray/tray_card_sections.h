#pragma once

// What binds a tool's card to its study sections: the overlay gives every tool card one, set
// to the card's tool (merged: the sections of its whole group, as a compact tray's merged card
// reads them). Its revision moves only when one of those sections is notified, so a card that
// binds its body to it rebuilds for its own sections and never for another's; a tool that
// reads no section (audio, word study) never moves. It also answers whether its sections are
// still loading or hold nothing.

#include "features/quran/tray/tray_section.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class AyahTrayState;

// Whether a section's value holds nothing for its card: none, a blank text, an empty list,
// or a map whose every value holds nothing (false flags and plain numbers hold nothing).
bool traySectionHoldsNothing(const QVariant& value);

class TrayCardSections : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The tray state (the overlay's `tray`).
    Q_PROPERTY(QObject* tray READ trayObject WRITE setTray NOTIFY bindingChanged)
    // The TrayTool index; -1: none.
    Q_PROPERTY(int tool READ tool WRITE setTool NOTIFY bindingChanged)
    Q_PROPERTY(bool merged READ merged WRITE setMerged NOTIFY bindingChanged)
    // The sections read, as TraySection indexes in their order.
    Q_PROPERTY(QVariantList sections READ sectionsValue NOTIFY bindingChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY revisionChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY revisionChanged)

public:
    explicit TrayCardSections(QObject* parent = nullptr);

    QObject* trayObject() const;
    void setTray(QObject* tray);
    int tool() const { return m_tool; }
    void setTool(int tool);
    bool merged() const { return m_merged; }
    void setMerged(bool merged);

    const QList<TraySection>& sections() const { return m_sections; }
    QVariantList sectionsValue() const;
    int revision() const { return m_revision; }
    // Any of the sections is loading.
    bool loading() const;
    // None is loading and every one holds nothing.
    bool empty() const;
    // The loaded value of one of the tray's sections (a TraySection index).
    Q_INVOKABLE QVariant value(int section) const;
    // Whether one of the tray's sections (a TraySection index) is loading.
    Q_INVOKABLE bool sectionLoading(int section) const;

signals:
    void bindingChanged();
    void revisionChanged();

private:
    void rebind();
    void onSection(TraySection section);

    QPointer<AyahTrayState> m_tray;
    int m_tool = -1;
    bool m_merged = false;
    QList<TraySection> m_sections;
    int m_revision = 0;
    QMetaObject::Connection m_connection;
};

} // namespace sq
