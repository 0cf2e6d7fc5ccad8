/*
 * Supplies three fake upload sites to the service manager and runs it for the length of a test.
 * The script of a site class is static and outlives the fixture, so the fixture resets all three
 * before it creates the manager.
 */
#include "tests/remote_media/support/FakeSites.h"

namespace remote_media_test
{

const std::vector<remote_media::SiteEntry>& fakeSiteTable()
{
    static const std::vector<remote_media::SiteEntry> table {
        { "ALPHA_ENABLED", &remote_media::makeServicePlugin<Alpha> },
        { "BETA_ENABLED", &remote_media::makeServicePlugin<Beta> },
        { "GAMMA_ENABLED", &remote_media::makeServicePlugin<Gamma> },
    };
    return table;
}

juce::StringPairArray enabling (const juce::StringArray& sites)
{
    juce::StringPairArray configuration (true);

    // "alpha" becomes the key ALPHA_ENABLED, as spelled in the site table; a site not named gets
    // no key.
    for (auto& site : sites)
        configuration.set (site.toUpperCase() + "_ENABLED", "true");

    return configuration;
}

FakeProgram::FakeProgram (const juce::File& dataFolder) : folder (dataFolder)
{
    remote_media::setProgramLink (this);
}

FakeProgram::~FakeProgram()
{
    remote_media::setProgramLink (nullptr);
}

ManagerFixture::ManagerFixture (const juce::StringArray& sites)
{
    Alpha::script().reset();
    Beta::script().reset();
    Gamma::script().reset();
    remote_media::shutdownRemoteMedia();
    remote_media::ServiceManager::createInstance (enabling (sites), fakeSiteTable());
}

ManagerFixture::~ManagerFixture()
{
    // runTask loops until release is set or its task should stop, so this lets waiting uploads
    // finish before the shutdown.
    Alpha::script().release = true;
    Beta::script().release = true;
    Gamma::script().release = true;
    remote_media::shutdownRemoteMedia();
}

} // namespace remote_media_test
