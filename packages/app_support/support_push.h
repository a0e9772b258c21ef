#pragma once

// The bridge to a platform push-notification service. This desktop has none: the bridge that
// stands behind SupportPush by default answers nothing and no event ever arrives, so alert
// opening, push registration and push refreshes stay idle while the rest of the support chat
// and the notices work without them. A platform (or a test) hands in its own bridge.

#include "core/json/json_value.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

struct SupportPushToken
{
    QString platform;
    QString token;
    bool sandbox = false;
    bool operator==(const SupportPushToken&) const = default;
};

// An update or broadcast alert.
struct SupportUpdatePush
{
    QString type; // "broadcast" or "app_update"
    std::optional<QString> id;
    std::optional<QString> app;
    bool operator==(const SupportUpdatePush&) const = default;
};

// What a platform's push service answers, as its answer objects; none when it has nothing.
class SupportPushBridge
{
public:
    virtual ~SupportPushBridge();
    virtual std::optional<JsonObject> token() { return std::nullopt; }
    virtual bool requestPermission() { return false; }
    virtual void setShowing(bool) {}
    virtual std::optional<QString> takeOpened() { return std::nullopt; }
    virtual std::optional<JsonObject> takeOpenedUpdate() { return std::nullopt; }
    virtual std::optional<QString> identifier() { return std::nullopt; }
};

class SupportPush : public QObject
{
    Q_OBJECT

public:
    // Null: the silent bridge.
    explicit SupportPush(std::unique_ptr<SupportPushBridge> bridge = nullptr, QObject* parent = nullptr);
    ~SupportPush() override;

    static SupportPush& instance();

    std::optional<SupportPushToken> token();
    bool requestPermission();
    void setShowing(bool visible);
    // The thread id of the support alert that launched the application.
    std::optional<QString> takeOpened();
    std::optional<SupportUpdatePush> takeOpenedUpdate();
    // The opened update alert when it is of this type; one of the other type is set aside for
    // the other caller.
    std::optional<SupportUpdatePush> takeOpenedOfType(const QString& type);
    // An installation id the platform keeps, when it keeps one.
    std::optional<QString> identifier();

    // The platform side: events as they arrive.
    void deliverToken(const JsonObject& answer);
    void deliverOpened(const QString& threadId);
    void deliverReceived(const QString& threadId);
    void deliverUpdate(const JsonObject& answer);

    static std::optional<SupportPushToken> tokenOf(const JsonObject& answer);
    static SupportUpdatePush updateOf(const JsonObject& answer);

signals:
    void tokenReceived(const sq::SupportPushToken& token);
    void opened(const QString& threadId);
    void received(const QString& threadId);
    void updateReceived(const sq::SupportUpdatePush& alert);

private:
    std::unique_ptr<SupportPushBridge> m_bridge;
    std::optional<SupportUpdatePush> m_setAside;
};

} // namespace sq
