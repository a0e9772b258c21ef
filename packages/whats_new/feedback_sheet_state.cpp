/*
 * Backs the feedback sheet: it turns button keys into one kept answer and tells the view when to
 * redraw or close. press() changes the state first and emits afterwards, so bindings that read
 * buttons() again see the new view.
 */
#include "packages/whats_new/feedback_sheet_state.h"

namespace sq {

namespace {

QVariantMap feedbackButton(const QString& key, const QString& label, const QString& look)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("label"), label}, {QStringLiteral("look"), look}};
}

// "ok" and unknown keys give no choice, so they can never be stored as an answer.
std::optional<FeedbackChoice> choiceOfKey(const QString& key)
{
    if (key == u"liked")
        return FeedbackChoice::liked;
    if (key == u"note")
        return FeedbackChoice::note;
    if (key == u"later")
        return FeedbackChoice::later;
    if (key == u"never")
        return FeedbackChoice::never;
    return std::nullopt;
}

} // namespace

FeedbackSheetState::FeedbackSheetState(QObject* parent)
    : QObject(parent)
{
}

QVariantList FeedbackSheetState::buttons() const
{
    if (m_thanked)
        return {feedbackButton(QStringLiteral("ok"), FeedbackStrings::ok, QStringLiteral("primary"))};
    return {feedbackButton(QStringLiteral("liked"), FeedbackStrings::liked, QStringLiteral("primary")),
            feedbackButton(QStringLiteral("note"), FeedbackStrings::note, QStringLiteral("outlined")),
            feedbackButton(QStringLiteral("later"), FeedbackStrings::later, QStringLiteral("secondary")),
            feedbackButton(QStringLiteral("never"), FeedbackStrings::never, QStringLiteral("text"))};
}

void FeedbackSheetState::press(const QString& key)
{
    // Handled before the first-answer test, because by the thank-you view m_choice is already set
    // and would block it.
    if (key == u"ok") {
        emit closeRequested();
        return;
    }
    const std::optional<FeedbackChoice> choice = choiceOfKey(key);
    if (!choice || m_choice)
        return;
    m_choice = choice;
    // The sheet stays open for the thanks; dragging it away now still leaves "liked" as the
    // answer.
    if (*choice == FeedbackChoice::liked) {
        m_thanked = true;
        emit viewChanged();
        return;
    }
    emit closeRequested();
}

} // namespace sq
