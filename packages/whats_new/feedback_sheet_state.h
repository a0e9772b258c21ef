#pragma once

// What the feedback sheet shows and keeps: the question view (its title, body and four
// answers) or, after «أعجبني», the thank-you view with «حسنًا»; the first answer only (a
// second press is ignored); the answer the sheet closed with, none when it was dragged away.
// UI thread; the sheet view binds to it and the presenter reads the answer once it closed.

#include "packages/whats_new/feedback_prompt.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

struct FeedbackStrings
{
    static inline const QString title = QStringLiteral("ما رأيك في التطبيق؟");
    static inline const QString body = QStringLiteral("رأيك يهمّنا، ويساعدنا على تحسين التطبيق.");
    static inline const QString liked = QStringLiteral("أعجبني");
    static inline const QString note = QStringLiteral("عندي ملاحظة");
    static inline const QString later = QStringLiteral("لاحقًا");
    static inline const QString never = QStringLiteral("لا تسألني مجددًا");
    static inline const QString thanksTitle = QStringLiteral("شكرًا لك");
    static inline const QString thanksBody = QStringLiteral("يسعدنا أن التطبيق أعجبك.");
    static inline const QString ok = QStringLiteral("حسنًا");
};

class FeedbackSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool thanked READ thanked NOTIFY viewChanged)
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    Q_PROPERTY(QString body READ body NOTIFY viewChanged)
    // Each button: "key" (liked, note, later, never; ok in the thank-you view), "label" and
    // "look" (primary, outlined, secondary, text).
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY viewChanged)

public:
    explicit FeedbackSheetState(QObject* parent = nullptr);

    bool thanked() const { return m_thanked; }
    QString title() const { return m_thanked ? FeedbackStrings::thanksTitle : FeedbackStrings::title; }
    QString body() const { return m_thanked ? FeedbackStrings::thanksBody : FeedbackStrings::body; }
    QVariantList buttons() const;
    std::optional<FeedbackChoice> choice() const { return m_choice; }

    // A button's key: the first answer is kept; "liked" turns to the thank-you view, any other
    // answer and "ok" ask to close.
    Q_INVOKABLE void press(const QString& key);

signals:
    void viewChanged();
    void closeRequested();

private:
    std::optional<FeedbackChoice> m_choice;
    bool m_thanked = false;
};

} // namespace sq
