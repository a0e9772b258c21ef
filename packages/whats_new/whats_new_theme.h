#pragma once

// The look every notice sheet is drawn in, built by the application from its chrome for each
// sheet: the accent and the colours on and beside it, the glow's colours (the accent with its
// opacity replaced), the corners, the grabber, the font, the texts, the glyph of an icon key,
// the accent gradient of buttons and tiles, and the formatter every shown text passes through.

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class WhatsNewTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl appIcon MEMBER m_appIcon NOTIFY changed)
    Q_PROPERTY(QColor accent MEMBER m_accent NOTIFY changed)
    Q_PROPERTY(QColor onAccent MEMBER m_onAccent NOTIFY changed)
    Q_PROPERTY(QColor primary MEMBER m_primary NOTIFY changed)
    Q_PROPERTY(QColor textPrimary MEMBER m_textPrimary NOTIFY changed)
    Q_PROPERTY(QColor textSecondary MEMBER m_textSecondary NOTIFY changed)
    // The view's theme is dark: the glow's opacities follow it.
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY changed)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily NOTIFY changed)
    // Corners of the sheet: all four on the desktop.
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY changed)
    Q_PROPERTY(QColor glowBase READ glowBase NOTIFY changed)
    Q_PROPERTY(QColor glowBlob READ glowBlob NOTIFY changed)
    Q_PROPERTY(QColor grabber READ grabber NOTIFY changed)
    // The accent mixed 20 % toward white (top) and 7 % toward black (bottom).
    Q_PROPERTY(QColor accentTop READ accentTop NOTIFY changed)
    Q_PROPERTY(QColor accentBottom READ accentBottom NOTIFY changed)
    Q_PROPERTY(QVariantMap strings READ strings CONSTANT)

public:
    static constexpr double kDesktopRadius = 32;

    explicit WhatsNewTheme(QObject* parent = nullptr);

    QColor glowBase() const;
    QColor glowBlob() const;
    QColor grabber() const;
    QColor accentTop() const;
    QColor accentBottom() const;
    static QVariantMap strings();

    // A shown text: its digits in the user's numeral set.
    Q_INVOKABLE QString n(const QString& text) const;
    // The glyph of an icon key (a Font Awesome code point), and whether it is drawn solid.
    Q_INVOKABLE int glyph(const QString& key) const;
    Q_INVOKABLE bool glyphSolid(const QString& key) const;
    // The platform asks for animations to be switched off.
    Q_INVOKABLE bool motionReduced() const;
    // A row's entrance at `elapsedMs`: its opacity, and how far below its place it stands as a
    // fraction of its height.
    Q_INVOKABLE double riseProgress(int row, double elapsedMs, bool reduced) const;
    Q_INVOKABLE double riseOffset(int row, double elapsedMs, bool reduced) const;

signals:
    void changed();

private:
    QUrl m_appIcon;
    QColor m_accent;
    QColor m_onAccent;
    QColor m_primary;
    QColor m_textPrimary;
    QColor m_textSecondary;
    bool m_dark = false;
    QString m_fontFamily;
    double m_radius = kDesktopRadius;
};

} // namespace sq
