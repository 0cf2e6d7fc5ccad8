#pragma once

#include "services/settings/SettingsListener.h"

#include <juce_events/juce_events.h>

namespace marlowfen_program
{

/** The anonymous usage data of one run. Made once the settings are registered: the tracker gets this
    installation's random client id (never a hardware one) and sends nothing while the user's
    "Send anonymous data" is off. The start is reported once the main window's content exists, and
    the user's switch opts in or out at once. Deleting it sends the session's end, waiting up to a
    minute for it to leave, only while sending is allowed, then deletes the tracker. Without a
    tracking id or an acceptable address nothing is ever sent. Message thread. */
class ProgramAnalytics : private settings::SettingsListener, private juce::AsyncUpdater
{
public:
    struct Identity
    {
        juce::String trackingId, endpoint;
        juce::String applicationId, applicationName, version;
    };

    /** The settings hold the product's and the analytics' settings and outlive this. */
    ProgramAnalytics (settings::SettingsManager& settings, const Identity& identity);
    ~ProgramAnalytics() override;

    /** Reports the start from the message loop, after what was posted before. */
    void reportStart() { triggerAsyncUpdate(); }

    const juce::String& getClientId() const noexcept { return clientId; }

private:
    void handleAsyncUpdate() override;
    void settingChanged (settings::SettingsManager* manager, int id) override;
    bool isSendingAllowed() const;

    settings::SettingsManager& settings;
    const Identity identity;
    const juce::String clientId;
};

} // namespace marlowfen_program
