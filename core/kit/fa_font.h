#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The Font Awesome 6 Free icon font (solid and regular) of the asset folder
// ("assets/fonts/fa-solid-900.ttf", "assets/fonts/fa-regular-400.ttf"): the families start-up
// installed (AppFonts::installBundled), else registered on first use from files read off the
// UI thread (inline in test mode). Until they are in, `family` is empty and icons draw
// nothing. In QML: the singleton FaFont.
class FaFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString solidFamily READ solidFamily NOTIFY loadedChanged)
    Q_PROPERTY(QString regularFamily READ regularFamily NOTIFY loadedChanged)
    Q_PROPERTY(bool available READ available NOTIFY loadedChanged)

public:
    static constexpr auto kSolidKey = "assets/fonts/fa-solid-900.ttf";
    static constexpr auto kRegularKey = "assets/fonts/fa-regular-400.ttf";

    static FaFont* instance();
    static FaFont* create(QQmlEngine*, QJSEngine*);

    QString solidFamily() const { return m_solid; }
    QString regularFamily() const { return m_regular; }
    bool available() const { return !m_solid.isEmpty(); }

    // Starts the load unless it has started.
    void load();

signals:
    void loadedChanged();

private:
    FaFont() = default;
    void registerFont(const QByteArray& bytes, bool solid);

    bool m_started = false;
    QString m_solid;
    QString m_regular;
};

// Well-known glyphs of the icon font (code points, solid unless the caller asks otherwise).
// In QML: the singleton Fa (Fa.check, Fa.xmark, ...).
class Fa : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int check MEMBER check CONSTANT)
    Q_PROPERTY(int xmark MEMBER xmark CONSTANT)
    Q_PROPERTY(int chevronLeft MEMBER chevronLeft CONSTANT)
    Q_PROPERTY(int chevronRight MEMBER chevronRight CONSTANT)
    Q_PROPERTY(int arrowRight MEMBER arrowRight CONSTANT)
    Q_PROPERTY(int arrowLeft MEMBER arrowLeft CONSTANT)
    Q_PROPERTY(int ellipsis MEMBER ellipsis CONSTANT)
    Q_PROPERTY(int trash MEMBER trash CONSTANT)
    Q_PROPERTY(int magnifyingGlass MEMBER magnifyingGlass CONSTANT)
    Q_PROPERTY(int play MEMBER play CONSTANT)
    Q_PROPERTY(int pause MEMBER pause CONSTANT)
    Q_PROPERTY(int headphones MEMBER headphones CONSTANT)
    Q_PROPERTY(int bookmark MEMBER bookmark CONSTANT)
    Q_PROPERTY(int bookOpen MEMBER bookOpen CONSTANT)
    Q_PROPERTY(int gear MEMBER gear CONSTANT)
    Q_PROPERTY(int share MEMBER share CONSTANT)
    Q_PROPERTY(int copy MEMBER copy CONSTANT)
    Q_PROPERTY(int pen MEMBER pen CONSTANT)
    Q_PROPERTY(int star MEMBER star CONSTANT)
    Q_PROPERTY(int heart MEMBER heart CONSTANT)
    Q_PROPERTY(int circleInfo MEMBER circleInfo CONSTANT)
    Q_PROPERTY(int rotateLeft MEMBER rotateLeft CONSTANT)

public:
    static Fa* create(QQmlEngine*, QJSEngine*) { return new Fa(); }

    int check = 0xF00C;
    int xmark = 0xF00D;
    int chevronLeft = 0xF053;
    int chevronRight = 0xF054;
    int arrowRight = 0xF061;
    int arrowLeft = 0xF060;
    int ellipsis = 0xF141;
    int trash = 0xF1F8;
    int magnifyingGlass = 0xF002;
    int play = 0xF04B;
    int pause = 0xF04C;
    int headphones = 0xF025;
    int bookmark = 0xF02E;
    int bookOpen = 0xF518;
    int gear = 0xF013;
    int share = 0xF064;
    int copy = 0xF0C5;
    int pen = 0xF304;
    int star = 0xF005;
    int heart = 0xF004;
    int circleInfo = 0xF05A;
    int rotateLeft = 0xF2EA;
};

} // namespace sq
