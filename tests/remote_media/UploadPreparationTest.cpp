/*
 * Checks how a finished recording becomes upload details: its texts, tags and tracklist, and which
 * file is sent. If the site takes the recording's type, the source itself is sent; otherwise a
 * path for a converted file is planned in a folder of its own, or there are no details at all when
 * no suitable conversion exists. A test that wants a conversion creates a ScriptedConverter before
 * it calls prepare. The last test runs an upload to show that this folder is removed afterwards.
 */
#include "remote_media/UploadPreparation.h"
#include "remote_media/sites/SoundcloudService.h"
#include "remote_media/sites/YoutubeService.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/remote_media/support/UploadFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

// prepare notes each planned file that is not the source, so that TearDown can remove folders
// lying outside the test's own one.
class Preparation : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The parent folder is deleted with all it holds, so isOwnFolder is asked first; a wrong
        // path must not take a foreign folder with it.
        for (auto& made : madeFiles)
            if (UploadPreparation::isOwnFolder (made.getParentDirectory()))
                made.getParentDirectory().deleteRecursively();

        folder.deleteRecursively();
    }

    RecordingFacts recording (const juce::String& fileName, double durationMs = 200000.0)
    {
        auto file = folder.getChildFile (fileName);
        // The name may contain a folder, as in "mp3 folder.mp3/Take.wav", so the parent is created
        // before the file is written.
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("sound");
        return { "Night Set", "Played live", file.getFullPathName(), {}, durationMs };
    }

    std::optional<UploadDetails> prepare (const RecordingFacts& facts, const juce::String& siteName, const Service& site)
    {
        auto details = UploadPreparation().makeDetails (facts, siteName, site);

        // Equal paths mean that the recording is sent as it is. Such a file must not be noted, as
        // its folder is not one made for an upload.
        if (details && details->uploadFile != details->sourceFile)
            madeFiles.add (juce::File (details->uploadFile));

        return details;
    }

    // Declared before program, which takes it in its constructor.
    juce::File folder { test_support::createUniqueTempFolder ("remote-media-prepare") };
    FakeProgram program { folder };
    juce::Array<juce::File> madeFiles;
    // The two variables through which programs commonly find the desktop session bus are
    // overridden for the length of each test.
    test_support::ScopedEnvironment noBus { "DBUS_SESSION_BUS_ADDRESS", "" };
    test_support::ScopedEnvironment noRuntime { "XDG_RUNTIME_DIR", "" };
    core::Ref<Service> oggAndMp3 { new Alpha ({}) };
};

TEST_F (Preparation, FillsTheDetailsFromTheRecording)
{
    auto details = prepare (recording ("Night.mp3"), "Alpha", *oggAndMp3);
    ASSERT_TRUE (details);

    EXPECT_EQ (details->title, "Night Set");
    EXPECT_EQ (details->description, "Played live\nPerformed with Test Maker Test Program\n");
    EXPECT_EQ (details->fixedTags.joinIntoString ("|"), "Test Maker|Calderwave");
    EXPECT_TRUE (details->userTags.isEmpty());
    EXPECT_TRUE (details->useDefaultArtwork) << "no artwork of its own";
    EXPECT_TRUE (details->showProgress);
    EXPECT_TRUE (details->showResult);
    EXPECT_EQ (details->maxTags, -1);
    EXPECT_TRUE (details->tracklist.isEmpty());
    EXPECT_EQ (details->uploadFile, details->sourceFile) << "sent as it is";

    auto empty = recording ("Quiet.ogg");
    empty.description = {};
    // The line break between description and credit line stays even when the description is empty,
    // so the text starts with it.
    EXPECT_TRUE (prepare (empty, "Alpha", *oggAndMp3)->description.startsWith ("\n"));
}

TEST_F (Preparation, TheVideoSiteGetsASlideASecond)
{
    struct Case { double durationMs; juce::Array<int> starts; };
    // The starts fit one slide at 0 followed by one for each second of the length, rounded to the
    // nearest second. 2400 ms rounds to 2 and gives 0, then 0 and 1000; 400 ms rounds to 0 and
    // leaves only the first; 3600 ms rounds to 4 and gives five slides.
    const Case cases[] = { { 2400.0, { 0, 0, 1000 } }, { 400.0, { 0 } }, { 3600.0, { 0, 0, 1000, 2000, 3000 } } };

    for (auto& c : cases)
    {
        // The service is still Alpha: the slides depend on the name that is passed, not on the
        // service object.
        auto details = prepare (recording ("Night.mp3", c.durationMs), "Youtube", *oggAndMp3);
        ASSERT_TRUE (details);
        juce::Array<int> starts;

        for (auto& entry : details->tracklist)
            starts.add (entry.startMs);

        EXPECT_EQ (starts, c.starts) << c.durationMs;
    }

    EXPECT_TRUE (prepare (recording ("Night.mp3"), "YouTube", *oggAndMp3)->tracklist.isEmpty()) << "the site's name exactly";
}

TEST_F (Preparation, SendsOnlyFilesTheSiteTakesWholeExtensionsOnly)
{
    ScriptedConverter converter;
    converter.targets = { ".ogg" };

    struct Case { const char* fileName; const char* sentAs; };
    // Only the last extension of the file name counts, in either case. "mp3" has no extension and
    // gets one added, "Night.mp3.wav" loses only ".wav", a folder ending in ".mp3" does not count,
    // and ".xmp3" is not taken for ".mp3".
    const Case cases[] = {
        { "Night.mp3", "Night.mp3" },
        { "Night.MP3", "Night.MP3" },
        { "Concert 3.wav", "Concert 3.ogg" },
        { "mp3", "mp3.ogg" },
        { "Night.mp3.wav", "Night.mp3.ogg" },
        { "mp3 folder.mp3/Take.wav", "Take.ogg" },
        { "Night.xmp3", "Night.ogg" },
    };

    for (auto& c : cases)
    {
        auto facts = recording (c.fileName);
        auto details = prepare (facts, "Alpha", *oggAndMp3);
        ASSERT_TRUE (details) << c.fileName;
        juce::File sent (details->uploadFile);
        EXPECT_EQ (sent.getFileName(), c.sentAs) << c.fileName;
        EXPECT_EQ (details->sourceFile, facts.filePath);

        if (sent != juce::File (facts.filePath))
        {
            EXPECT_FALSE (sent.exists()) << "made only by the upload's conversion";
            EXPECT_TRUE (UploadPreparation::isOwnFolder (sent.getParentDirectory()));
            // The end of the folder name differs from run to run, so only its length is compared
            // with the pattern.
            EXPECT_EQ (sent.getParentDirectory().getFileName().length(), juce::String ("upload_prepared_XXXXXX").length());
        }
    }
}

TEST_F (Preparation, NeverSendsAFileTheSiteDoesNotTake)
{
    {
        SCOPED_TRACE ("no conversion at all");
        EXPECT_FALSE (prepare (recording ("Concert.wav"), "Alpha", *oggAndMp3));
    }

    ScriptedConverter converter;
    // A conversion is possible here, but only to a type that Alpha does not take.
    converter.targets = { ".flac" };
    EXPECT_FALSE (prepare (recording ("Concert.wav"), "Alpha", *oggAndMp3)) << "it cannot be made into a type the site takes";

    // Nothing happens for a site or a file that is not there.
    ManagerFixture managed;
    UploadPreparation().upload (recording ("Concert.wav"), "Nowhere");
    auto missing = recording ("Gone.mp3");
    // Deleted after the facts are made, so the path is well formed but leads to nothing.
    juce::File (missing.filePath).deleteFile();
    UploadPreparation().upload (missing, "Alpha");
    EXPECT_EQ (Alpha::script().runs, 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // A recording the site cannot take is not sent, and the user is told why.
    UploadPreparation().upload (recording ("Concert.wav"), "Alpha");
    // The message is modal but does not block, so upload has returned and the window can be looked
    // up as the frontmost modal component.
    auto* told = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (told, nullptr);
    EXPECT_EQ (told->getName(), "Upload");
    // Closing is completed by the message loop, so it has to run before the test ends.
    told->exitModalState (0);
    test_support::runMessageLoopFor (20);
    EXPECT_EQ (Alpha::script().runs, 0);
}

TEST_F (Preparation, TheUploadRemovesTheFolderItsConversionWroteIn)
{
    ScriptedConverter converter;
    auto details = prepare (recording ("Concert 3.wav"), "Alpha", *oggAndMp3);
    ASSERT_TRUE (details);
    juce::File made (details->uploadFile);
    // Written by hand in place of the converter, since making the details only plans the path.
    made.replaceWithText ("converted");

    // What an upload's clean-up does, through a site task against an unreachable site.
    juce::StringPairArray set (true);
    // Nothing is expected to listen on this local port, so the upload fails early; the clean-up
    // has to happen on that way out too.
    set.set ("SOUNDCLOUD_API_HOST", "https://127.0.0.1:1");
    SoundcloudServiceInfos infos (set);
    SoundcloudAuthToken token (infos, {});
    core::Ref<RunningTask> running (new RunningTask());
    SoundcloudUploadTask task (infos, token);
    task.upload (SoundcloudUploadDetails (*details), *running);

    // The whole folder goes, not just the file in it, while the user's recording stays.
    EXPECT_FALSE (made.getParentDirectory().exists());
    EXPECT_TRUE (juce::File (details->sourceFile).existsAsFile());
}

} // namespace
