/*
 * Turns the answers and events of a push bridge into typed values for the rest of the application.
 * Requests go down through the bridge, and its JSON answers come back through two static readers;
 * events come in through the deliver functions, which use the same readers and emit signals. An
 * opened alert can be taken by type, and one that does not match is held here until a caller asks
 * for its type.
 */
#include "packages/app_support/support_push.h"

namespace sq {

SupportPushBridge::~SupportPushBridge() = default;

// A null bridge is replaced by the base class, whose answers are all empty, so m_bridge is set for
// the object's whole life and is used without checks.
SupportPush::SupportPush(std::unique_ptr<SupportPushBridge> bridge, QObject* parent)
    : QObject(parent)
    , m_bridge(bridge ? std::move(bridge) : std::make_unique<SupportPushBridge>())
{
}

SupportPush::~SupportPush() = default;

SupportPush& SupportPush::instance()
{
    // Created on the first call and never deleted, so the reference stays valid during static
    // destruction at exit.
    static SupportPush* push = new SupportPush();
    return *push;
}

std::optional<SupportPushToken> SupportPush::tokenOf(const JsonObject& answer)
{
    const std::optional<QString> platform = answer.value(u"platform").toString();
    const std::optional<QString> token = answer.value(u"token").toString();
    // A missing platform or an empty token makes the whole answer count as no token; sandbox is
    // optional and falls back to false.
    if (!platform || !token || token->isEmpty())
        return std::nullopt;
    return SupportPushToken{*platform, *token, answer.value(u"sandbox").toBool().value_or(false)};
}

SupportUpdatePush SupportPush::updateOf(const JsonObject& answer)
{
    SupportUpdatePush alert;
    // Any type other than "broadcast", a missing one included, is read as "app_update".
    alert.type = answer.value(u"type").toString() == std::optional<QString>(QStringLiteral("broadcast"))
                     ? QStringLiteral("broadcast")
                     : QStringLiteral("app_update");
    alert.id = answer.value(u"id").toString();
    alert.app = answer.value(u"app").toString();
    return alert;
}

std::optional<SupportPushToken> SupportPush::token()
{
    const std::optional<JsonObject> answer = m_bridge->token();
    return answer ? tokenOf(*answer) : std::nullopt;
}

bool SupportPush::requestPermission()
{
    return m_bridge->requestPermission();
}

void SupportPush::setShowing(bool visible)
{
    m_bridge->setShowing(visible);
}

std::optional<QString> SupportPush::takeOpened()
{
    return m_bridge->takeOpened();
}

std::optional<SupportUpdatePush> SupportPush::takeOpenedUpdate()
{
    const std::optional<JsonObject> answer = m_bridge->takeOpenedUpdate();
    return answer ? std::optional<SupportUpdatePush>(updateOf(*answer)) : std::nullopt;
}

std::optional<SupportUpdatePush> SupportPush::takeOpenedOfType(const QString& type)
{
    // The held alert is looked at before the bridge is asked. While one of the other type is held,
    // it goes back below and the bridge is not asked, so nothing overwrites it.
    std::optional<SupportUpdatePush> alert = std::exchange(m_setAside, std::nullopt);
    if (!alert)
        alert = takeOpenedUpdate();
    if (!alert)
        return std::nullopt;
    if (alert->type == type)
        return alert;
    m_setAside = alert;
    return std::nullopt;
}

std::optional<QString> SupportPush::identifier()
{
    return m_bridge->identifier();
}

void SupportPush::deliverToken(const JsonObject& answer)
{
    if (const std::optional<SupportPushToken> token = tokenOf(answer))
        emit tokenReceived(*token);
}

void SupportPush::deliverOpened(const QString& threadId)
{
    emit opened(threadId);
}

void SupportPush::deliverReceived(const QString& threadId)
{
    emit received(threadId);
}

void SupportPush::deliverUpdate(const JsonObject& answer)
{
    emit updateReceived(updateOf(answer));
}

} // namespace sq
