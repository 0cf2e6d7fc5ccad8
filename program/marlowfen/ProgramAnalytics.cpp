/*
 * Configures the process-wide tracker from the product's identity and the user's switch, then
 * drives it through one run. The start report goes through the message loop, while a change of the
 * switch reaches the tracker directly. The destructor cuts off both routes before it closes the
 * session and destroys the tracker.
 */
#include "program/marlowfen/ProgramAnalytics.h"

#include "program/marlowfen/AnalyticsSettingsProvider.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/google_analytics/ClientId.h"
#include "services/google_analytics/TrackerBase.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

using Tracker = google_analytics::TrackerBase;
using ProductSettings = marlowfen_engine::MarlowfenSettingsProvider;

ProgramAnalytics::ProgramAnalytics (settings::SettingsManager& manager, const Identity& given)
    : settings (manager), identity (given),
      clientId (google_analytics::getOrCreateClientId (manager, AnalyticsSettingsProvider::clientId))
{
    Tracker::Config config;
    config.trackingId = identity.trackingId;
    config.clientId = clientId;
    config.endpoint = identity.endpoint;
    // One hour, so the start and the end of a session are flushed explicitly.
    config.flushIntervalMs = 3600000;
    config.sendingAllowed = isSendingAllowed();

    // Without an id the hits have nowhere to go: the process keeps the tracker that drops them.
    if (identity.trackingId.isNotEmpty())
        Tracker::createInstance (config);

    settings.addListener (this);
}

ProgramAnalytics::~ProgramAnalytics()
{
    // A start report still pending must not run on a destroyed object.
    cancelPendingUpdate();
    settings.removeListener (this);
    auto& tracker = Tracker::getInstance();

    if (isSendingAllowed())
    {
        // The order matters: the session's end has to be recorded before the flush that sends it,
        // and the wait follows that flush.
        tracker.endSession();
        tracker.flushNow();
        tracker.waitForFlush (60000);
    }

    Tracker::destroyInstance();
}

bool ProgramAnalytics::isSendingAllowed() const
{
    return settings.copyValue (ProductSettings::sendAnonymousData).getBool();
}

// Several reportStart calls made before the loop gets here collapse into one report.
void ProgramAnalytics::handleAsyncUpdate()
{
    auto& tracker = Tracker::getInstance();
    // The user and the client are the same random installation id.
    tracker.setUserId (clientId);
    tracker.setAppId (identity.applicationId);
    tracker.setAppName (identity.applicationName);
    tracker.setAppVersion (identity.version);
    tracker.startSession();
    tracker.trackEvent ("PROGRAM", "Type", "Standalone", 0, true);
    tracker.flushNow();
}

void ProgramAnalytics::settingChanged (settings::SettingsManager*, int id)
{
    if (id != ProductSettings::sendAnonymousData)
        return;

    if (isSendingAllowed())
        Tracker::getInstance().optIn();
    else
        Tracker::getInstance().optOut();
}

} // namespace marlowfen_program
