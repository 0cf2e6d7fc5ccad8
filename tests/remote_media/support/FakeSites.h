#pragma once

#include "remote_media/ProgramLink.h"
#include "remote_media/Service.h"
#include "remote_media/ServiceManager.h"
#include "remote_media/ServiceTask.h"
#include "services/settings/SettingsManager.h"

#include <atomic>
#include <memory>

namespace remote_media_test
{

/** What the fake sites do, shared by every instance of one site class (the manager makes fresh
    services all the time). Plain fields where the worker thread meets the test are atomics. */
struct FakeSiteScript
{
    std::atomic<bool> release { false };     ///< runTask returns once this is set (or a stop came)
    std::atomic<int> runs { 0 };
    std::atomic<int> urlsTaken { 0 };
    std::atomic<bool> acceptURLs { false };
    std::atomic<float> progressToReport { -1.0f };

    void reset() { release = false; runs = 0; urlsTaken = 0; acceptURLs = false; progressToReport = -1.0f; }
};

/** A site named after its index ("Alpha", "Beta", "Gamma") whose upload waits for its script. */
template <int index>
class FakeSite : public remote_media::Service
{
public:
    explicit FakeSite (const juce::StringPairArray&)
    {
        acceptedExtensions.addArray ({ "ogg", "mp3" });
    }

    static FakeSiteScript& script() { static FakeSiteScript s; return s; }
    static juce::String name() { return juce::StringArray { "Alpha", "Beta", "Gamma" }[index]; }

    juce::String getName() const override { return name(); }
    int getKind() const override { return index == 2 ? videoSite : audioSite; }
    bool supportsRemoteTracks() const override { return false; }
    bool supportsUpload() const override { return true; }
    bool signIn (bool, bool) override { return true; }

    bool handleURL (const juce::String& text) override
    {
        if (! script().acceptURLs || ! text.contains (name()))
            return false;

        ++script().urlsTaken;
        return true;
    }

    remote_media::UploadResult startUpload (const remote_media::UploadDetails&) override
    {
        return remote_media::UploadResult (remote_media::startServiceTask (*this));
    }

    void runTask (remote_media::ServiceTask& task) override
    {
        ++script().runs;

        if (auto p = script().progressToReport.load(); p >= 0)
            task.setProgress (p);

        task.setStatus ("sending");

        while (! script().release && ! task.shouldStop())
            juce::Thread::sleep (2);
    }
};

using Alpha = FakeSite<0>;
using Beta = FakeSite<1>;
using Gamma = FakeSite<2>;

/** The site table of the tests: Alpha, Beta and Gamma, enabled by ALPHA_ENABLED and so on. */
const std::vector<remote_media::SiteEntry>& fakeSiteTable();

/** A configuration set enabling the named sites. */
juce::StringPairArray enabling (const juce::StringArray& sites);

/** The program as the upload sites see it: a settings manager of its own and a data folder. */
class FakeProgram : public remote_media::ProgramLink
{
public:
    explicit FakeProgram (const juce::File& dataFolder);
    ~FakeProgram() override;

    settings::SettingsManager* getSettings() override { return &settingsManager; }
    juce::String getApplicationIdentifier() override { return "org.example.test"; }
    juce::String getApplicationName() override { return "Test Program"; }
    juce::String getCompanyName() override { return "Test Maker"; }
    juce::File getDataFolder() override { return folder; }
    void saveSettings() override { ++saves; }
    void setUserIdentity (const juce::String& name, const juce::String& email) override { identity = name + " " + email; }

    settings::SettingsManager settingsManager;
    juce::File folder;
    std::atomic<int> saves { 0 };
    juce::String identity;
};

/** Starts a manager of the fake sites as the singleton, and shuts it down at the end. */
class ManagerFixture
{
public:
    explicit ManagerFixture (const juce::StringArray& sites = { "Alpha", "Beta", "Gamma" });
    ~ManagerFixture();

    remote_media::ServiceManager& manager() { return *remote_media::ServiceManager::getInstance(); }
};

} // namespace remote_media_test
