#pragma once

// The door of the full-screen card reader: a tray card hands over its content as reader
// sections with the ayah it shows, and the reader ("AyahCardReaderScreen") is pushed over the
// shell with a light tap. Start-up hands in how a named study screen is pushed (the shell's
// navigation through the study screens' table); without it nothing opens. In QML: the
// singleton AyahCardReader; the screen's own state is AyahCardReaderState.

#include "features/study/card_reader/ayah_reader_section.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

class AyahCardReader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr auto kScreenName = "AyahCardReaderScreen";
    // Pushes a study screen by name with its properties; `context` names the engine.
    using Pusher = std::function<bool(const QString& screen, const QVariantMap& properties, QObject* context)>;

    static AyahCardReader* instance();
    static AyahCardReader* create(QQmlEngine*, QJSEngine*);
    static void setPusher(Pusher pusher);

    // The screen's properties: title, surah, ayah, icon, ayahText, subtitle and the sections
    // as AyahReaderSection::toMap gives them; none for an empty list.
    static std::optional<QVariantMap> screenProperties(int icon, const QVariantList& sections, const QString& title,
                                                       const QString& subtitle, int surah, int ayah,
                                                       const QString& ayahText);
    // Nothing (false) for an empty list or a refused push; else a light tap and the push.
    Q_INVOKABLE bool open(QObject* context, int icon, const QVariantList& sections, const QString& title,
                          const QString& subtitle, int surah, int ayah, const QString& ayahText);

private:
    AyahCardReader() = default;
    Pusher m_pusher;
};

// The reader screen's texts over its sections: what copy puts on the clipboard and what
// share hands on.
class AyahCardReaderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sections READ sections WRITE setSections NOTIFY sectionsChanged)
    Q_PROPERTY(QString ayahText READ ayahText WRITE setAyahText NOTIFY ayahTextChanged)
    // The sections as the screen lays them out: {body, heading, source, direction}.
    Q_PROPERTY(QVariantList shown READ shown NOTIFY sectionsChanged)
    Q_PROPERTY(QString plainText READ plainText NOTIFY sectionsChanged)
    Q_PROPERTY(QString shareText READ shareText NOTIFY shareTextChanged)

public:
    using QObject::QObject;

    QVariantList sections() const { return m_given; }
    void setSections(const QVariantList& sections);
    QString ayahText() const { return m_ayahText; }
    void setAyahText(const QString& text);
    QVariantList shown() const;
    QString plainText() const { return cardReaderPlainText(m_sections); }
    QString shareText() const { return cardReaderShareText(m_ayahText, m_sections); }

signals:
    void sectionsChanged();
    void ayahTextChanged();
    void shareTextChanged();

private:
    QVariantList m_given;
    QList<AyahReaderSection> m_sections;
    QString m_ayahText;
};

} // namespace sq
