#pragma once

#include "remote_media/MediaConverter.h"
#include "remote_media/UploadDetails.h"
#include "services/task/Task.h"
#include "tests/remote_media/support/LocalSiteServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace remote_media_test
{

/** The task an upload reports to; a test can ask it to stop. */
class RunningTask : public task::Task
{
public:
    RunningTask() : task::Task ("Upload") {}
    bool run() override { return true; }
};

/** A conversion the test scripts: it writes what the test says, and reports twice. */
class ScriptedConverter : public remote_media::MediaConverter
{
public:
    ScriptedConverter() { install (this); }
    ~ScriptedConverter() override { install (nullptr); }

    bool canConvert (const juce::String&, const juce::String& target) override { return targets.contains (target, true); }

    bool convert (const juce::String& source, const juce::String& destination, int setting,
                  const juce::Array<remote_media::TracklistEntry>& tracklist, Progress progress) override
    {
        ++calls;
        givenSetting = setting;
        givenTracks = tracklist.size();
        juce::File (destination).replaceWithData (output.getData(), output.getSize());
        bool goOn = progress (1, 2) && progress (2, 2);
        return succeed && goOn;
    }

    juce::StringArray targets { ".ogg", ".webm" };
    juce::MemoryBlock output;
    bool succeed = true;
    std::atomic<int> calls { 0 };
    int givenSetting = -1, givenTracks = -1;
};

/** A site stand-in, the configuration that sends every site to it, and a recording to upload. */
class UploadFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** A control value of the stand-in (see site_server.py). */
    void control (const juce::String& name, const juce::String& value);
    /** The stand-in answers a path with the text (and the status). */
    void answer (const juce::String& path, const juce::String& text, int status = 200);

    juce::StringPairArray configuration() const;

    /** The requests the stand-in saw for the path (the part before any query). */
    juce::Array<juce::var> requestsTo (const juce::String& path) const;

    /** Details of the recording: sent as it is, no artwork. */
    remote_media::UploadDetails recordingDetails() const;

    LocalSiteServer server;
    juce::File folder;
    juce::File recording;
    juce::MemoryBlock recordingBytes;
    core::Ref<RunningTask> running { new RunningTask() };
};

/** The fields of a logged multipart request, by name. */
juce::var formFields (const juce::var& request);
/** A file part of a logged multipart request: its bytes. */
juce::MemoryBlock formFile (const juce::var& request, const juce::String& name);
/** The query parameters of a logged request. */
juce::StringPairArray queryOf (const juce::var& request);

} // namespace remote_media_test
