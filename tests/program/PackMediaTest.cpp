#include "tests/program/ProgramSessionFixture.h"

#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"
#include "samples/ArtworkFiles.h"
#include "samples/Database.h"
#include "tests/engine/session/PackLibrary.h"

namespace pack_media_test
{

/** The program's imports over a session of this (video) product, with media files made by FFmpeg's
    own tool. */
struct PackMedia : program_session::ProgramSessionFixture
{
    /** Runs FFmpeg's tool; its output when it failed, else empty. */
    static juce::String runTool (const juce::StringArray& arguments)
    {
        juce::ChildProcess tool;
        if (! tool.start (arguments))
            return "could not start " + arguments[0];
        const auto output = tool.readAllProcessOutput();
        return tool.waitForProcessToFinish (120000) && tool.getExitCode() == 0 ? juce::String() : output;
    }

    /** Makes the file from FFmpeg's generated sources; the arguments go before the output. */
    juce::File generate (const juce::String& name, const juce::StringArray& arguments)
    {
        const auto file = folder.getChildFile ("media").getChildFile (name);
        file.getParentDirectory().createDirectory();
        juce::StringArray command { "ffmpeg", "-v", "error", "-y" };
        command.addArray (arguments);
        command.add (file.getFullPathName());
        const auto failure = runTool (command);
        EXPECT_TRUE (failure.isEmpty()) << name << ": " << failure;
        return file;
    }

    samples::Database& database() { return *samples::Collection::getInstance()->getDatabase(); }

    samples::Database::ItemPtr trackOf (const juce::File& file)
    {
        const auto id = database().findId (samples::SampleTrack::tableName, { { "filePath", file.getFullPathName() } });
        return id >= 0 ? database().getSampleTrack (id) : nullptr;
    }

    marlowfen_engine::PackCollection& collection() { return *imports.getCollection(); }

    /** Runs the job until it called back; its answer. */
    static bool waitFor (std::shared_ptr<std::optional<bool>> result)
    {
        EXPECT_TRUE (test_support::runMessageLoopUntil ([result] { return result->has_value(); }, 120000));
        return result->value_or (false);
    }

    static std::function<void (bool)> recordInto (std::shared_ptr<std::optional<bool>> result)
    {
        return [result] (bool ok) { *result = ok; };
    }
};

// A folder dropped by the performer: video files become video tracks with their picture's size and
// artwork, whether or not they carry sound; a sound in an MP4 box, a song with its cover picture and
// a damaged "video" stay sound.
// The import runs on the collection's pool, so the pictures are decoded there.
TEST_F (PackMedia, VideoFilesImportAsVideoTracks)
{
    startSession();
    const juce::StringArray picture { "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=1" };
    const juce::StringArray sound { "-f", "lavfi", "-i", "sine=frequency=440:duration=1" };
    auto both = picture;
    both.addArray (sound);
    both.addArray ({ "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest" });
    auto pictureOnly = picture;
    pictureOnly.addArray ({ "-c:v", "libx264", "-pix_fmt", "yuv420p" });
    auto soundOnly = sound;
    soundOnly.addArray ({ "-c:a", "aac" });

    const auto clip = generate ("clip.mp4", both);
    const auto mute = generate ("mute.mkv", pictureOnly);
    const auto voice = generate ("voice.mp4", soundOnly);
    // A sound file's cover picture is no video.
    const auto cover = folder.getChildFile ("cover.png");
    ASSERT_EQ (runTool ({ "ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=red:size=32x32", "-frames:v", "1", cover.getFullPathName() }), "");
    const auto song = generate ("song.mp3", { "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-i", cover.getFullPathName(), "-map",
                                              "0:a", "-map", "1:v", "-c:a", "libmp3lame", "-c:v", "png", "-disposition:v", "attached_pic",
                                              "-id3v2_version", "3" });
    auto damaged = folder.getChildFile ("media/damaged.mp4");
    damaged.replaceWithText ("ftypisom but nothing more");

    auto context = collection().makeContext();
    auto result = std::make_shared<std::optional<bool>>();
    collection().launchImport (folder.getChildFile ("media").getFullPathName().quoted(), context, recordInto (result));
    ASSERT_TRUE (waitFor (result));

    struct Expected
    {
        juce::File file;
        int kind, width, height;
        bool silent;
    };
    for (const auto& expected : { Expected { clip, samples::SampleTrack::video, 64, 48, false },
                                  Expected { mute, samples::SampleTrack::video, 64, 48, true },
                                  Expected { voice, samples::SampleTrack::audio, 0, 0, false },
                                  Expected { song, samples::SampleTrack::audio, 0, 0, false } })
    {
        SCOPED_TRACE (expected.file.getFileName());
        auto track = trackOf (expected.file);
        ASSERT_NE (track, nullptr);
        EXPECT_EQ ((int) track->getValue ("mediaTypeId"), expected.kind);
        EXPECT_EQ ((int) track->getValue ("videoWidth"), expected.width);
        EXPECT_EQ ((int) track->getValue ("videoHeight"), expected.height);
        EXPECT_EQ ((bool) track->getValue ("isSilent"), expected.silent);
        const auto artwork = track->getValue ("artworkId").toString();
        EXPECT_EQ (artwork.isNotEmpty(), expected.kind == samples::SampleTrack::video) << artwork;
        if (expected.kind == samples::SampleTrack::video)
        {
            ASSERT_TRUE (samples::ArtworkFiles::isPlainId (artwork)) << artwork;
            const auto still = juce::ImageFileFormat::loadFrom (samples::getSampleArtworkFolder().getChildFile (artwork + ".png"));
            EXPECT_EQ (still.getWidth(), 64);
            EXPECT_EQ (still.getHeight(), 48);
        }
    }
    // Nothing in it plays: it is refused rather than left to a pad that would stay empty.
    EXPECT_EQ (trackOf (damaged), nullptr);
    EXPECT_NEAR ((double) trackOf (clip)->getValue ("duration"), 1.0, 0.1);
    EXPECT_NEAR ((double) trackOf (voice)->getValue ("duration"), 1.0, 0.1);
}

// Sound exported in FLAC or Ogg Vorbis is converted by the program's transcoder: FFmpeg's own tool
// finds the codec, decodes every frame without complaint and the same length as the original.
TEST_F (PackMedia, ExportedSoundIsConvertedToTheChosenFormat)
{
    startSession();
    session_tests::PackLibrary library (database(), folder.getChildFile ("clips"));
    const auto pack = library.addPack ("Tones 2x2", 2, 2);
    const auto wav = session_tests::PackLibrary::writeClip (folder.getChildFile ("clips/tone one.wav"), 1.5, 48000.0);
    library.addPad (pack.grid, library.addTrack (wav.getFullPathName(), 1.5), 0, 0);

    for (const juce::String format : { "flac", "ogg" })
    {
        SCOPED_TRACE (format);
        const auto archive = folder.getChildFile ("Tones-" + format + ".zvkv");
        auto context = collection().makeContext();
        context.convertFormat = format;
        auto result = std::make_shared<std::optional<bool>>();
        collection().launchExport (archive, pack.pack, {}, context, recordInto (result));
        ASSERT_TRUE (waitFor (result));

        juce::ZipFile zip (archive);
        const auto* entry = zip.getEntry ("samples/tone one." + format);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (zip.getEntry ("samples/tone one.wav"), nullptr);
        const auto unpacked = folder.getChildFile ("unpacked-" + format);
        ASSERT_TRUE (zip.uncompressEntry (zip.getIndexOfFileName (entry->filename), unpacked).wasOk());
        const auto sound = unpacked.getChildFile (entry->filename);

        juce::ChildProcess probe;
        ASSERT_TRUE (probe.start (juce::StringArray { "ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                                      "stream=codec_name", "-of", "default=nw=1:nk=1", sound.getFullPathName() }));
        EXPECT_EQ (probe.readAllProcessOutput().trim(), format == "flac" ? "flac" : "vorbis");

        // Decoded by FFmpeg's tool to raw samples at the original rate: every frame decodes and the
        // length is the original's within a block.
        const auto raw = unpacked.getChildFile ("decoded.raw");
        EXPECT_EQ (runTool ({ "ffmpeg", "-v", "error", "-xerror", "-i", sound.getFullPathName(), "-f", "s16le", "-ac", "2", "-ar",
                              "48000", "-y", raw.getFullPathName() }),
                   "");
        EXPECT_NEAR ((double) raw.getSize() / 4.0, 1.5 * 48000.0, 1024.0);
    }
}

} // namespace pack_media_test

