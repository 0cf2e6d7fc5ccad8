/*
 * Checks how the manager picks sites from a configuration, hands out services and routes addresses
 * and files to them. Fake sites in a fixed table take the place of the real ones, and their
 * scripted state is shared by all instances of a site, so calls can be counted across them. A
 * requested service counts as live until its release has been handled on the message thread. The
 * manager is a single shared instance that is made again on demand, which is why the last test
 * looks at it after shutdown.
 */
#include "remote_media/ServiceManager.h"
#include "services/task/TaskManager.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

juce::StringArray pluginNames (ServiceManager& manager)
{
    juce::StringArray names;

    for (auto& description : manager.getServiceDescriptions())
        names.add (description.name);

    return names;
}

TEST (ServiceManager, EnablesASiteOnlyForTheExactValueTrue)
{
    struct Case { const char* value; bool enabled; };
    // Only the key ignores case. The value must be exactly true, so a near miss such as True
    // leaves the site off.
    const Case cases[] = { { "true", true }, { "True", false }, { "TRUE", false }, { "yes", false }, { "", false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        juce::StringPairArray configuration (true);
        configuration.set ("alpha_enabled", c.value); // keys are compared without case
        ServiceManager manager (configuration, fakeSiteTable());
        EXPECT_EQ (manager.getNumPlugins(), c.enabled ? 1 : 0);
    }
}

TEST (ServiceManager, KeepsTheSiteTableOrderAndAtLeastOneWorker)
{
    // Asked for as Gamma, Alpha, but listed in the order of the site table.
    ServiceManager manager (enabling ({ "Gamma", "Alpha" }), fakeSiteTable());
    EXPECT_EQ (pluginNames (manager), juce::StringArray ({ "Alpha", "Gamma" }));
    // Each plugin adds its own patterns and duplicates stay, so two sites with the same two
    // patterns give four.
    EXPECT_EQ (manager.getAllWildcards(), "*.ogg;*.mp3;*.ogg;*.mp3;");

    // A manager without a configuration has no plugins, and its lookups answer with null or false
    // instead of failing.
    ServiceManager empty;
    EXPECT_EQ (empty.getNumPlugins(), 0);
    EXPECT_NE (getTaskManager(), nullptr);
    EXPECT_EQ (empty.getService ("Alpha", true), nullptr);
    EXPECT_EQ (empty.createInputStream ("remote-track://Alpha/x", true, nullptr), nullptr);
    EXPECT_FALSE (empty.handleURL ("dummy://auth/alpha/?code=1"));
}

TEST (ServiceManager, NamesTheSiteOfAnAddress)
{
    struct Case { const char* uri; const char* site; };
    // The name follows the last @, so user@mail@Youtube is Youtube. A single slash after the
    // scheme or a host in capitals matches no site, and the answer is then an empty string.
    const Case cases[] = {
        { "remote-track://SoundCloud/tracks/1", "SoundCloud" },
        { "remote-track://Youtube", "Youtube" },
        { "remote-track://user@mail@Youtube/list", "Youtube" },
        { "https://soundcloud.com/artist/track", "SoundCloud" },
        { "https://www.youtube.com/watch?v=x", "Youtube" },
        { "remote-track:/SoundCloud/tracks", "" },
        { "https://SOUNDCLOUD.COM/x", "" },
        { "", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (ServiceManager::getServiceNameForURI (c.uri), c.site) << c.uri;
}

TEST (ServiceManager, KeepsEachRequestedServiceUntilItsOwnReleaseArrives)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();

    // Passing true makes a new service at each call, even for the same name, and each one is
    // counted as live.
    auto first = manager.getService ("Alpha", true);
    auto second = manager.getService ("Alpha", true);
    ASSERT_NE (first, nullptr);
    EXPECT_NE (first, second);
    EXPECT_EQ (manager.getNumLiveServices(), 2);
    // With false the caller still gets a service, but the number of live ones stays at 2.
    EXPECT_NE (manager.getService ("Alpha", false), nullptr);
    EXPECT_EQ (manager.getNumLiveServices(), 2);
    // Site names are matched with their case here, unlike the keys of the configuration.
    EXPECT_EQ (manager.getService ("alpha", true), nullptr);

    manager.releaseServiceLater (first.get());
    EXPECT_EQ (manager.getNumLiveServices(), 2); // only later, on the message thread
    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_EQ (manager.getNumLiveServices(), 1);
    // The release removes exactly the object it was given: the second service, of the same site,
    // stays and moves to index 0.
    EXPECT_EQ (manager.getLiveService (0), second);
}

TEST (ServiceManager, OffersAddressesToLiveServicesThenToThePlugins)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();
    Alpha::script().acceptURLs = true;

    // No live service: the plugin's prototype takes it.
    EXPECT_TRUE (manager.handleURL ("dummy://auth/Alpha/?code=1"));
    EXPECT_EQ (Alpha::script().urlsTaken, 1);

    // Two live services of the site: both are asked, the plugins are not.
    auto a = manager.getService ("Alpha", true);
    auto b = manager.getService ("Alpha", true);
    EXPECT_TRUE (manager.handleURL ("dummy://auth/Alpha/?code=2"));
    // The count goes from 1 to 3, one for each live service. Asking stops at neither the first
    // taker nor the first service, and a call to the plugin would have made it 4.
    EXPECT_EQ (Alpha::script().urlsTaken, 3);

    // Only Alpha was scripted to accept addresses, and no site here takes one meant for Delta.
    EXPECT_FALSE (manager.handleURL ("dummy://auth/Delta/?code=3"));
}

TEST (ServiceManager, ListsTheSitesForAFileByKindAndByConversion)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();

    auto names = [] (const std::vector<ServiceManager::Description>& found)
    {
        juce::StringArray list;
        for (auto& d : found)
            list.add (d.name);
        return list;
    };

    // The kinds are bit flags, so both can be asked for at once. The file's extension is compared
    // without case.
    EXPECT_EQ (names (manager.getServicesForFile ("take.MP3", Service::audioSite | Service::videoSite)),
               juce::StringArray ({ "Alpha", "Beta", "Gamma" }));
    EXPECT_EQ (names (manager.getServicesForFile ("take.mp3", Service::videoSite)), juce::StringArray ({ "Gamma" }));
    // Must come before the check is set below, as conversion would let the audio sites take this
    // file.
    EXPECT_TRUE (manager.getServicesForFile ("take.wav", Service::audioSite).empty());

    // The check gets extensions in lower case with their dot, so take.WAV arrives as .wav. Gamma
    // can be left out of the result because only audio sites are asked for.
    manager.setTranscodeCheck ([] (const juce::String& from, const juce::String& to) { return from == ".wav" && to == ".ogg"; });
    EXPECT_EQ (names (manager.getServicesForFile ("take.WAV", Service::audioSite)), juce::StringArray ({ "Alpha", "Beta" }));
}

TEST (ServiceManager, IsMadeAgainEmptyWhenAskedForAfterShutDown)
{
    {
        ManagerFixture fixture;
        EXPECT_EQ (fixture.manager().getNumPlugins(), 3);
    }

    auto* again = ServiceManager::getInstance();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getNumPlugins(), 0);
    shutdownRemoteMedia();
    // getInstance() would make a new manager here and hide whether the old one had gone.
    EXPECT_EQ (ServiceManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (getTaskManager(), nullptr);
}

} // namespace
