#pragma once

#include <QtCore/QMetaType>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class PreferenceStore;

// What the study readers' display sheets edit: the shared text scale (a ladder step), the
// line-height scale (0.88..1.16) and justification. An immutable value.
class ReaderDisplaySettings
{
    Q_GADGET
    QML_VALUE_TYPE(readerDisplaySettings)
    Q_PROPERTY(double fontScale READ fontScale CONSTANT)
    Q_PROPERTY(double lineHeightScale READ lineHeightScale CONSTANT)
    Q_PROPERTY(bool justifyText READ justifyText CONSTANT)
    Q_PROPERTY(bool canGrow READ canGrow CONSTANT)
    Q_PROPERTY(bool canShrink READ canShrink CONSTANT)

public:
    static constexpr double kMinLineHeight = 0.88;
    static constexpr double kMaxLineHeight = 1.16;
    static constexpr auto kLineHeightKey = "tafsir_reader_line_height_scale";
    static constexpr auto kJustifyKey = "tafsir_reader_justify_text";

    ReaderDisplaySettings() = default;
    // Snaps the scale and clamps the line height.
    ReaderDisplaySettings(double fontScale, double lineHeightScale, bool justifyText);

    // The scale from StudyTextScale.current, the rest from the store (1.0 and true when
    // absent), the line height clamped.
    static ReaderDisplaySettings load(const PreferenceStore& store);
    // In order: StudyTextScale.set(fontScale), then the line height, then the justification.
    // False when the store refused a value.
    bool save(PreferenceStore& store) const;

    double fontScale() const { return m_fontScale; }
    double lineHeightScale() const { return m_lineHeightScale; }
    bool justifyText() const { return m_justifyText; }

    ReaderDisplaySettings copyWith(std::optional<double> fontScale = {},
                                   std::optional<bool> justifyText = {},
                                   std::optional<double> lineHeightScale = {}) const;
    Q_INVOKABLE sq::ReaderDisplaySettings stepped(int steps) const;
    Q_INVOKABLE sq::ReaderDisplaySettings withJustifyText(bool justify) const
    {
        return copyWith({}, justify);
    }
    Q_INVOKABLE sq::ReaderDisplaySettings withLineHeightScale(double scale) const
    {
        return copyWith({}, {}, scale);
    }
    bool canGrow() const;
    bool canShrink() const;

    friend bool operator==(const ReaderDisplaySettings&, const ReaderDisplaySettings&) = default;

private:
    double m_fontScale = 1.0;
    double m_lineHeightScale = 1.0;
    bool m_justifyText = true;
};

} // namespace sq

Q_DECLARE_METATYPE(sq::ReaderDisplaySettings)
