#pragma once

#include "core/theme/mushaf_palette.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace sq {

// A theme family: one light and one dark palette, chosen by the application's light/dark
// state. heldIds are older stored palette ids that migrate into this family.
class MushafThemeFamily
{
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(sq::MushafPalette light READ light CONSTANT)
    Q_PROPERTY(sq::MushafPalette dark READ dark CONSTANT)

public:
    MushafThemeFamily() = default;
    MushafThemeFamily(QString id, QString label, MushafPalette light, MushafPalette dark,
                      QStringList heldIds = {})
        : m_id(std::move(id))
        , m_label(std::move(label))
        , m_light(std::move(light))
        , m_dark(std::move(dark))
        , m_heldIds(std::move(heldIds))
    {
    }

    const QString& id() const { return m_id; }
    const QString& label() const { return m_label; }
    const MushafPalette& light() const { return m_light; }
    const MushafPalette& dark() const { return m_dark; }
    const QStringList& heldIds() const { return m_heldIds; }
    bool isNull() const { return m_id.isEmpty(); }

private:
    QString m_id;
    QString m_label;
    MushafPalette m_light;
    MushafPalette m_dark;
    QStringList m_heldIds;
};

class MushafThemes
{
public:
    // The nine families in display order.
    static const QList<MushafThemeFamily>& all();
    // The family with this id; null when none.
    static const MushafThemeFamily* byId(QStringView id);
    // The first family whose light or dark palette has this id or that holds it; null when none.
    static const MushafThemeFamily* holding(QStringView paletteId);
    // The fallback family ("classic").
    static const MushafThemeFamily& classic();
};

} // namespace sq

Q_DECLARE_METATYPE(sq::MushafThemeFamily)
