#include "tests/engine/packs/PackTestSupport.h"

#include "services/notices/UserNotices.h"
#include "tests/engine/session/StateCollector.h"

#include "engine/packs/ImportPathJob.h"
#include "samples/ArtworkFiles.h"

#include <algorithm>
#include <filesystem>

namespace pack_tests
{

using marlowfen_engine::ImportAnalyser;
using marlowfen_engine::ImportContext;
using marlowfen_engine::ImportPathJob;
using marlowfen_engine::PackCollection;

struct FileImport : PackCollectionFixture
{
    juce::var column (const juce::File& file, const char* name)
    {
        auto row = trackOf (file);
        return row != nullptr ? row->getValue (name) : juce::var ("no row");
    }

    /** A file written by one of the toolkit's audio formats. */
    juce::File encoded (const juce::String& name, juce::AudioFormat& format, double seconds)
    {
        const auto file = media.getChildFile (name);
        file.getParentDirectory().createDirectory();
        const int length = (int) (seconds * 44100.0);
        juce::AudioBuffer<float> buffer (2, length);
        for (int i = 0; i < length; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.3f * std::sin ((float) i * 0.03f));
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));
        if (writer != nullptr)
        {
            stream.release();
            writer->writeFromAudioSampleBuffer (buffer, 0, length);
        }
        return file;
    }
};

// A performer's folder of mixed media, with a damaged file, a text file and a link back to its own
// top: every playable file becomes one track with what analysis found, the rest is skipped (the
// damaged file with a word to the performer), and the walk ends.
TEST_F (FileImport, AFolderTreeOfMixedMediaBecomesTracks)
{
    makeCollection();
    const auto loop = wav ("drums/loop.wav", 4.0);
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    const auto bass = encoded ("bass/bass.flac", flac, 2.0);
    const auto pad = encoded ("bass/pad.ogg", ogg, 1.0);
    const auto png = picture ("pictures/sun.png", 320, 180);
    const auto jpeg = picture ("pictures/moon.jpg", 64, 48);
    const auto damaged = text ("drums/broken.wav", "RIFF but nothing else");
    const auto notes = text ("notes.txt", "not media");
    std::filesystem::create_directory_symlink (media.getFullPathName().toStdString(),
                                               media.getChildFile ("drums/again").getFullPathName().toStdString());

    auto context = collection->makeContext();
    EXPECT_TRUE (context.importDirectory (media));

    EXPECT_EQ (context.imported.size(), 5) << context.imported.joinIntoString ("\n");
    EXPECT_TRUE (context.skipped.contains (notes.getFullPathName()));
    EXPECT_TRUE (context.skipped.contains (damaged.getFullPathName()));
    EXPECT_EQ (database().getItems (samples::SampleTrack::tableName, {}).size(), 5);

    EXPECT_EQ ((int) column (loop, "mediaTypeId"), ImportAnalyser::audio);
    EXPECT_NEAR ((double) column (loop, "duration"), 4.0, 1e-3);
    EXPECT_NEAR ((double) column (loop, "bpm"), 120.0, 0.1);
    EXPECT_EQ ((int) column (loop, "beats"), 8);
    EXPECT_EQ ((int) column (loop, "sampleSourceId"), 3);
    EXPECT_TRUE ((bool) column (loop, "isUser"));
    EXPECT_EQ (column (loop, "name").toString(), "loop");
    EXPECT_NEAR ((double) column (bass, "duration"), 2.0, 1e-3);
    EXPECT_NEAR ((double) column (pad, "duration"), 1.0, 0.05);

    for (const auto& image : { png, jpeg })
    {
        EXPECT_EQ ((int) column (image, "mediaTypeId"), ImportAnalyser::still) << image.getFileName();
        const auto artwork = column (image, "artworkId").toString();
        ASSERT_TRUE (samples::ArtworkFiles::isPlainId (artwork)) << artwork;
        EXPECT_TRUE (samples::getSampleArtworkFolder().getChildFile (artwork + ".png").existsAsFile());
        const auto thumb = juce::ImageFileFormat::loadFrom (samples::getSampleArtworkFolder().getChildFile (artwork + "_thumb.png"));
        EXPECT_EQ (thumb.getWidth(), 200);
    }
    EXPECT_EQ ((int) column (png, "videoWidth"), 320);
    EXPECT_EQ ((int) column (png, "videoHeight"), 180);

    // Nothing can read it: no track would ever play, and the performer is told which file.
    EXPECT_EQ (trackOf (damaged), nullptr);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] {
        for (const auto& notice : notices::UserNotices::getInstance().getKept())
            if (notice.title == "broken.wav")
                return true;
        return false;
    }, 60000));
}

TEST_F (FileImport, AFileImportedTwiceKeepsOneTrack)
{
    makeCollection();
    const auto loop = wav ("loop.wav", 1.0);

    auto first = collection->makeContext();
    const auto id = first.importMedia (loop);
    ASSERT_GE (id, 0);

    auto second = collection->makeContext();
    EXPECT_EQ (second.importMedia (loop), id);
    EXPECT_TRUE (second.skipped.contains (loop.getFullPathName()));
    EXPECT_EQ (second.trackId, id);
    EXPECT_EQ (database().getItems (samples::SampleTrack::tableName, {}).size(), 1);
}

// Folders that hold nothing playable, or nothing at all, are no successful import.
TEST_F (FileImport, AFolderWithoutMediaIsNoSuccess)
{
    makeCollection();
    media.getChildFile ("empty").createDirectory();
    text ("junk/readme.txt", "hello");

    auto context = collection->makeContext();
    EXPECT_FALSE (context.importDirectory (media.getChildFile ("empty")));
    EXPECT_FALSE (context.importDirectory (media.getChildFile ("junk")));
    EXPECT_TRUE (context.imported.isEmpty());
}

// The audio product refuses samples over 100 s unless a modifier key was held, and says which.
TEST_F (FileImport, TheAudioProductRefusesLongSamplesUnlessAModifierIsHeld)
{
    makeCollection (false);
    const auto longFile = wav ("long.wav", 101.0, 8000.0);
    const auto other = wav ("other long.wav", 101.0, 8000.0);

    {
        auto refused = collection->makeContext();
        EXPECT_FALSE (refused.importFile (longFile));
        EXPECT_FALSE (refused.importFile (other));
        EXPECT_EQ (refused.tooLong.size(), 2);
        EXPECT_EQ (refused.describeIgnoredFiles(),
                   "These files were ignored due to sample length restrisctions(100s):\nlong.wav\nother long.wav\n");
        EXPECT_EQ (trackOf (longFile), nullptr);
    }
    {
        modifierHeld = true;
        auto held = collection->makeContext();
        EXPECT_TRUE (held.importFile (longFile));
        EXPECT_NE (trackOf (longFile), nullptr);
    }

    makeCollection (true);
    auto video = collection->makeContext();
    EXPECT_TRUE (video.importFile (other));
}

// Jobs take several paths in one text; a path that does not exist is left out and the others still
// come in; a quoted path may hold the separator.
TEST_F (FileImport, AJobImportsEveryExistingPathOfItsText)
{
    makeCollection();
    const auto first = wav ("a.wav", 0.5);
    const auto piped = wav ("b|c.wav", 0.5);
    const auto last = wav ("d.wav", 0.5);
    const auto missing = media.getChildFile ("missing.wav");

    bool imported = false, told = false;
    auto context = collection->makeContext();
    collection->launchImport (first.getFullPathName() + "|" + missing.getFullPathName() + "|\"" + piped.getFullPathName()
                                  + "\"|relative.wav|" + last.getFullPathName(),
                              context, [&] (bool any) { imported = any; told = true; });
    ASSERT_TRUE (waitForJobs());
    EXPECT_TRUE (told);
    EXPECT_TRUE (imported);

    for (const auto& file : { first, piped, last })
        EXPECT_NE (trackOf (file), nullptr) << file.getFileName();

    EXPECT_EQ (ImportPathJob::splitPaths ("  \"x|y\" | z |"), (juce::StringArray { "x|y", "z" }));
}

// The controls follow the job: running while it imports, off once every context is gone, and the
// state text published once per change.
TEST_F (FileImport, TheImportControlsEndOffOnceTheJobsAreGone)
{
    makeCollection();
    const auto loop = wav ("a.wav", 0.5);
    {
        auto context = collection->makeContext();
        EXPECT_TRUE (collection->isImportRunning());
        collection->launchImport (loop.getFullPathName(), context);
    }
    ASSERT_TRUE (waitForJobs());
    EXPECT_FALSE (collection->isImportRunning());
    EXPECT_EQ (collection->getImportState(), "");
}

// A folder's import tells the skin each file it reaches, one after another, and ends with no text.
TEST_F (FileImport, AFolderImportShowsItsProgress)
{
    control::ControlCenter centre;
    session_tests::StateCollector collector;
    centre.addListener (&collector);
    makeCollection();
    wav ("drums/loop.wav", 0.5);
    wav ("drums/kick.wav", 0.2);
    wav ("bass/bass.wav", 0.3);
    {
        auto context = collection->makeContext();
        collection->launchImport (media.getFullPathName(), context);
    }
    ASSERT_TRUE (waitForJobs());

    const control::ControlAddress address { control::FamilyIndex (PackCollection::family), control::DeviceIndex (PackCollection::instance),
                                            control::ControlIndex (PackCollection::importStateCommand) };
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto texts = collector.valuesOf (address);
        return ! texts.empty() && texts.back() == control::ControlValue::string ({});
    }, 20000));
    const auto texts = collector.valuesOf (address);
    for (const auto* name : { "Importing loop", "Importing kick", "Importing bass" })
        EXPECT_NE (std::find (texts.begin(), texts.end(), control::ControlValue::string (name)), texts.end()) << name;
    centre.removeListener (&collector);
}

// A command from another thread runs later on the message thread; import-and-load asks for the pack
// only when one was produced.
TEST_F (FileImport, TheImportCommandsRunOnTheMessageThread)
{
    makeCollection();
    const auto loop = wav ("a.wav", 0.5);
    std::thread sender ([&] { collection->importAndLoadPath (loop.getFullPathName()); });
    sender.join();
    EXPECT_FALSE (collection->hasJobs());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return trackOf (media.getChildFile ("a.wav")) != nullptr; }, 30000));
    ASSERT_TRUE (waitForJobs());
    EXPECT_TRUE (loadedPacks.isEmpty());
}

// Stopping a job between files leaves what it imported in the library and tells nothing.
TEST_F (FileImport, AStoppedJobKeepsWhatItImportedAndSaysNothing)
{
    std::atomic<int> frames { 0 };
    // The third file's analysis holds the job until the pool asks it to exit (sound files are not
    // asked for a picture: these are pictures, judged by what is in them).
    stillFrame = [&frames] (const juce::File&) {
        if (++frames >= 3)
            while (! juce::ThreadPoolJob::getCurrentThreadPoolJob()->shouldExit())
                juce::Thread::sleep (2);
        return juce::Image();
    };
    makeCollection();
    for (int i = 0; i < 10; ++i)
        picture ("many/clip" + juce::String (i) + ".png", 16, 16);

    bool told = false;
    collection->launchImport (media.getChildFile ("many").getFullPathName(), collection->makeContext(), [&] (bool) { told = true; });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return frames.load() >= 3; }, 30000));
    collection.reset();
    test_support::runPostedMessages();

    EXPECT_FALSE (told);
    const auto kept = database().getItems (samples::SampleTrack::tableName, {}).size();
    EXPECT_GE (kept, 2);
    EXPECT_LT (kept, 10);
}

// Only files whose streams hold a picture are decoded for one: sound files are not, whatever
// their names say (here all are WAV sound, some under a video's name).
TEST_F (FileImport, OnlyFilesThatMayHoldVideoAreAskedForAPicture)
{
    juce::StringArray asked;
    stillFrame = [&asked] (const juce::File& file) {
        asked.add (file.getFileName());
        return juce::Image();
    };
    makeCollection();
    for (const auto* name : { "a.wav", "b.AIFF", "c.mp3", "d.flac", "e.ogg", "f.m4a", "g.mp4", "h.mkv", "i.MOV" })
        wav (juce::String ("kinds/") + name, 0.2);

    auto context = collection->makeContext();
    EXPECT_TRUE (context.importDirectory (media.getChildFile ("kinds")));
    EXPECT_TRUE (asked.isEmpty()) << asked.joinIntoString (", ");
}

} // namespace pack_tests
