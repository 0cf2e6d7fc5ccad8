#pragma once

#include "program/framework/UpdateResponse.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace remote_media
{
class WebTransfer;
}

namespace settings
{
class SettingsManager;
}

namespace program
{

/** Asks the update service, once per start, whether a newer version exists, and shows its answer.
    Nothing is sent unless the user allows the program to send data (the same choice as for the
    anonymous usage data); the service is reached over https at the configured address only; the
    answer is bounded in size and time; a download link opens only when it is https on the service's
    own host. The request runs on the notifier's thread, everything shown on the message thread.
    The answer counts only with a success status. */
class UpdateNotifier : private juce::Thread, private juce::AsyncUpdater
{
public:
    /** What the notifier shows or opens; tests replace it. Message thread. */
    struct Ui
    {
        std::function<void (const juce::String& title, const juce::String& text, bool isError)> showText;
        /** 0 Download, 1 Forget, anything else Later. */
        std::function<int (const UpdateResponse& offer)> offerUpdate;
        std::function<void (const juce::URL& page)> openPage;
    };

    static constexpr int timeoutMs = 10000;
    static constexpr int maxRetries = 2;

    /** mayBeSent answers whether the user allows sending; read on the message thread at start. */
    UpdateNotifier (settings::SettingsManager& settings, const juce::URL& endpoint, std::function<bool()> mayBeSent, Ui ui);
    ~UpdateNotifier() override;

    /** Starts the request with the identifier and version text, when both are given, the endpoint
        is https and sending is allowed; answers whether it started. */
    bool start (const juce::String& applicationId, const juce::String& versionText);

    /** At shut-down: the request is abandoned (waiting up to 1000 ms) and nothing more is shown. */
    void stop();
    bool isRequesting() const { return isThreadRunning(); }

    bool isForgotten (const juce::String& version) const;
    void forgetVersion (const juce::String& version);

    static bool isAllowedEndpoint (const juce::URL& endpoint);
    /** An https address on the endpoint's host. */
    static bool isSafeLink (const juce::String& link, const juce::URL& endpoint);

    /** The request's answer as bytes, bounded; empty on failure. Virtual for the tests. */
    virtual juce::MemoryBlock requestUpdateInfo();

private:
    void run() override;
    void handleAsyncUpdate() override;

    settings::SettingsManager& settings;
    juce::URL endpoint;
    std::function<bool()> mayBeSent;
    Ui ui;
    juce::String applicationId, versionText;
    UpdateResponse lastResponse;
    juce::CriticalSection responseLock;
    // The request under way, cancelled from the message thread at stop.
    juce::CriticalSection transferLock;
    remote_media::WebTransfer* activeTransfer = nullptr;
    int retries = 0;
};

} // namespace program
