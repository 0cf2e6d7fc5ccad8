/*
 * Sends a form request from a background thread and brings the parsed answer to the message thread
 * through lastResponse and an async update. There the answer is shown, or the thread is started
 * again when parsing failed. Two locks guard what the threads share: one the response, the other
 * the pointer through which a running transfer is cancelled.
 */
#include "program/framework/UpdateNotifier.h"

#include "program/framework/ProgramSettingsProvider.h"
#include "remote_media/WebTransfer.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/StringArrayPropertyValue.h"

namespace program
{

UpdateNotifier::UpdateNotifier (settings::SettingsManager& manager, const juce::URL& address, std::function<bool()> allowed, Ui shown)
    : juce::Thread ("UpdateNotifier"), settings (manager), endpoint (address), mayBeSent (std::move (allowed)), ui (std::move (shown))
{
}

UpdateNotifier::~UpdateNotifier()
{
    stop();
}

void UpdateNotifier::stop()
{
    // The exit flag is raised before the lock is taken. A request that has not yet published its
    // transfer then sees the flag under the same lock and gives up, and one that has is cancelled
    // below.
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (transferLock);

        if (activeTransfer != nullptr)
            activeTransfer->cancel();
    }

    // The thread ends first because the last act of run is to trigger an update; cancelling the
    // update earlier could leave a new one pending.
    stopThread (1000);
    cancelPendingUpdate();
}

bool UpdateNotifier::isAllowedEndpoint (const juce::URL& address)
{
    return address.getScheme() == "https" && address.getDomain().isNotEmpty();
}

bool UpdateNotifier::isSafeLink (const juce::String& link, const juce::URL& address)
{
    const juce::URL page (link);
    // The host must equal the endpoint's, letter case aside, so a subdomain of it is refused too.
    // The raw text is tested besides the parsed URL, so blanks, tabs and line breaks are refused
    // as written.
    return link.startsWith ("https://") && page.getScheme() == "https" && page.getDomain().equalsIgnoreCase (address.getDomain())
        && ! link.containsAnyOf ("\r\n\t ") && page.getDomain().isNotEmpty();
}

bool UpdateNotifier::start (const juce::String& identifier, const juce::String& version)
{
    // The function is tested before it is called, since calling an empty std::function throws; the
    // user's choice is asked last, once all else allows a request.
    if (identifier.isEmpty() || version.isEmpty() || ! isAllowedEndpoint (endpoint) || ! mayBeSent || ! mayBeSent())
        return false;

    // The request thread reads both texts without a lock, so they must be set before it starts.
    applicationId = identifier;
    versionText = version;
    return startThread();
}

juce::MemoryBlock UpdateNotifier::requestUpdateInfo()
{
    // The program's own web transport: https only, checked against the web policy's authorities,
    // and cancelled by stop rather than waited for.
    const remote_media::FormRequest request (endpoint.withParameter ("action", "version").withParameter ("applicationId", applicationId)
                                                 .withParameter ("version", versionText));
    remote_media::WebTransfer transfer (remote_media::WireRequest (request, {}, "POST"), timeoutMs);
    juce::MemoryBlock answer;

    {
        const juce::ScopedLock sl (transferLock);

        if (threadShouldExit())
            return answer;

        // The pointer leads to an object on this thread's stack and is valid only until it is
        // cleared below.
        activeTransfer = &transfer;
    }

    // Integer division accepts 200 to 299: 204 / 100 is 2, while 302 / 100 is 3 and leaves the
    // answer empty.
    if (transfer.open() && transfer.getStatusCode() / 100 == 2)
        // One byte past the bound shows an answer too large to read.
        transfer.readIntoMemoryBlock (answer, (ssize_t) UpdateResponse::maxAnswerSize + 1);

    // Cleared under the lock before the transfer is destroyed on return, so stop cannot cancel a
    // transfer that is gone.
    const juce::ScopedLock sl (transferLock);
    activeTransfer = nullptr;
    return answer;
}

void UpdateNotifier::run()
{
    const auto answer = requestUpdateInfo();
    const auto response = UpdateResponse::parse (answer.getData(), answer.getSize());

    {
        const juce::ScopedLock sl (responseLock);
        lastResponse = response;
    }

    triggerAsyncUpdate();
}

void UpdateNotifier::handleAsyncUpdate()
{
    UpdateResponse response;

    {
        const juce::ScopedLock sl (responseLock);
        // A copy is taken so that the lock is not held while the calls below wait for the user.
        response = lastResponse;
    }

    if (response.error.isNotEmpty())
        ui.showText (juce::translate ("Error"), response.error, true);

    // The count is never reset, so a notifier makes at most two repeats after its first request. A
    // failed response has its other fields empty, so the last failure shows nothing.
    if (response.failed && retries < maxRetries)
    {
        ++retries;
        // The thread that triggered this update may still be leaving run, and startThread does not
        // start a thread that is running.
        stopThread (1000);
        startThread();
        return;
    }

    if (response.updateAvailable && ! isForgotten (response.version))
    {
        const auto choice = ui.offerUpdate (response);

        // When the link is refused, the choice to download does nothing: no page opens and the
        // version is not forgotten, so it can be offered again.
        if (choice == 0 && isSafeLink (response.link, endpoint))
            ui.openPage (juce::URL (response.link));
        else if (choice == 1)
            forgetVersion (response.version);
    }

    if (response.message.isNotEmpty())
        ui.showText (juce::translate ("Information"), response.message, false);
}

bool UpdateNotifier::isForgotten (const juce::String& version) const
{
    const auto* value = settings.getValue (ProgramSettingsProvider::forgottenUpdatesVersion);
    const auto* list = value != nullptr ? dynamic_cast<const settings::StringArrayPropertyValue*> (value->getCustom()) : nullptr;
    // An entry is the identifier directly followed by the version, "app" and "1.5.0" giving
    // "app1.5.0". forgetVersion must build it the same way, or forgotten versions are offered
    // again.
    return list != nullptr && list->getStrings().contains (applicationId + version);
}

void UpdateNotifier::forgetVersion (const juce::String& version)
{
    const auto* value = settings.getValue (ProgramSettingsProvider::forgottenUpdatesVersion);
    const auto* list = value != nullptr ? dynamic_cast<const settings::StringArrayPropertyValue*> (value->getCustom()) : nullptr;

    if (list == nullptr)
        return;

    // The list is copied, extended and stored as a whole. No duplicate check is made here;
    // handleAsyncUpdate only comes here for a version not yet in the list.
    auto entries = list->getStrings();
    entries.add (applicationId + version);
    settings.setValue (ProgramSettingsProvider::forgottenUpdatesVersion, settings::PropertyValue (settings::StringArrayPropertyValue (entries)));
}

} // namespace program
