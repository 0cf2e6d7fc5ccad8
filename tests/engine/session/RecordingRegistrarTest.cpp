/*
 * Checks what the registrar stores and reports about recordings: artwork named by a hash of the
 * video's path, artwork given to a database row, names of takes made without a pack, and tracker
 * events. Most calls go straight to the registrar's static methods; the naming of takes goes
 * through the session, and its rows are read back from the samples database.
 */
#include "tests/engine/session/EngineSessionFixture.h"

#include "engine/session/RecordingRegistrar.h"
#include "samples/SessionRecording.h"
#include "services/google_analytics/DummyTracker.h"

namespace recording_registrar_tests
{

using marlowfen_engine::RecordingRegistrar;

/** Notes the events the registrar reports. */
struct EventTracker : google_analytics::DummyTracker
{
    struct Event { juce::String category, action, label; int value; };
    void trackEvent (const juce::String& c, const juce::String& a, const juce::String& l, int v, bool) override
    {
        events.push_back ({ c, a, l, v });
    }
    std::vector<Event> events;
};

// Works out the expected stem independently: each character's code is added to 101 times the hash
// so far. For "abc" that is 97, then 97 * 101 + 98 = 9895, then 9895 * 101 + 99 = 999494. Long
// texts wrap modulo 2^64, and the result is printed as a signed number, so it can start with a
// minus.
juce::String manualHash (const juce::String& text)
{
    std::uint64_t h = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        h = h * 101 + (std::uint64_t) p.getAndAdvance();
    return juce::String ((juce::int64) h);
}

TEST (RecordingRegistrar, VideoArtworkIsNamedAfterThePathsTextHash)
{
    EXPECT_EQ (RecordingRegistrar::artworkStemFor ("abc"), "999494");
    EXPECT_EQ (RecordingRegistrar::artworkStemFor (""), "0");
    // The first path has letters that take two bytes each in UTF-8, which tells a hash over
    // characters from one over bytes. The second is 40 * 18 = 720 characters long and overflows 64
    // bits many times.
    for (const auto& path : { juce::String (juce::CharPointer_UTF8 ("/home/perf/Recordings/2026 12 17 - Gr\xc3\xbc\xc3\x9f - .mov")),
                              juce::String ("/a/very/long/path/").repeatedString ("/a/very/long/path/", 40) })
        EXPECT_EQ (RecordingRegistrar::artworkStemFor (path), manualHash (path)) << path;
}

struct RegistrarFixture : session_tests::EngineSessionFixture
{
    RegistrarFixture() { makeSession(); }

    samples::Database& database() { return *samples::Collection::getInstance()->getDatabase(); }

    // The row is stored without any artwork, so artwork found on it later was put there by the
    // registrar.
    juce::int64 insertRecording()
    {
        juce::NamedValueSet values;
        values.set ("name", "Groove");
        values.set ("filePath", folder.getChildFile ("take.wav").getFullPathName());
        return database().insertOrFail (samples::SessionRecording::tableName, values);
    }

    juce::File writePng (const juce::String& name)
    {
        juce::Image image (juce::Image::RGB, 40, 30, true);
        image.clear (image.getBounds(), juce::Colours::orange);
        const auto file = folder.getChildFile (name);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }
};

TEST_F (RegistrarFixture, AVideoStillBecomesTheArtworkUnlessThereIsNone)
{
    const juce::String path = folder.getChildFile ("take.mov").getFullPathName();
    // A null image stands for a video without a still and yields an empty id.
    EXPECT_TRUE (RecordingRegistrar::makeVideoArtwork (path, {}).isEmpty());

    juce::Image still (juce::Image::ARGB, 64, 36, true);
    const auto id = RecordingRegistrar::makeVideoArtwork (path, still);
    EXPECT_EQ (id, RecordingRegistrar::artworkStemFor (path));
}

TEST_F (RegistrarFixture, AnAudioRecordingTakesThePacksArtwork)
{
    const auto id = insertRecording();
    ASSERT_GT (id, 0);
    // Three refusals come first: a picture that does not exist, an id that no row has, and a
    // negative id.
    EXPECT_FALSE (RecordingRegistrar::giveAudioArtwork (database(), id, folder.getChildFile ("absent.png")));
    EXPECT_FALSE (RecordingRegistrar::giveAudioArtwork (database(), id + 100, writePng ("pack.png")));
    EXPECT_FALSE (RecordingRegistrar::giveAudioArtwork (database(), -1, writePng ("pack.png")));

    ASSERT_TRUE (RecordingRegistrar::giveAudioArtwork (database(), id, writePng ("pack.png")));
    samples::SessionRecording row (database().getItem (samples::SessionRecording::tableName, id));
    EXPECT_TRUE (row.getArtworkId().isNotEmpty());
    EXPECT_TRUE (juce::File (row.getArtworkFile (false)).existsAsFile());
    EXPECT_TRUE (juce::File (row.getArtworkFile (true)).existsAsFile());
}

TEST_F (RegistrarFixture, TakesMadeWithoutAPackAreNamedSoThatTheyCanBeToldApart)
{
    juce::StringArray paths;
    for (const auto* name : { "first.wav", "second.wav" })
    {
        const auto file = folder.getChildFile (name);
        ASSERT_TRUE (file.replaceWithText ("RIFF"));
        paths.add (file.getFullPathName());
    }

    ASSERT_EQ (session->getSamplePack(), nullptr);
    // One call registers both takes, their paths joined by semicolons.
    session->registerRecording (paths.joinIntoString (";"), 4000.0, 0);

    juce::StringArray names;
    for (const auto& row : database().getItems (samples::SessionRecording::tableName, {}))
        names.add (row->getValue ("name").toString());
    // Sorting makes the comparison independent of the order in which the database returns its
    // rows.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Recording", "Recording (1)" }));
}

TEST (RecordingRegistrar, RecordingIsReportedWithItsLengthInWholeSeconds)
{
    EventTracker tracker;
    RecordingRegistrar::reportStart (tracker);
    struct Case { double ms; int seconds; };
    // Part seconds are cut off, not rounded: 95500 ms gives 95. Negative, NaN and far too large
    // lengths are all reported as 0.
    for (const auto c : { Case { 95500.0, 95 }, Case { 999.0, 0 }, Case { -5.0, 0 }, Case { std::nan (""), 0 }, Case { 1.0e300, 0 } })
        RecordingRegistrar::reportStop (tracker, c.ms);

    // One start and five stops make six events; stopping here on a mismatch keeps the indexing
    // below in range.
    ASSERT_EQ (tracker.events.size(), 6u);
    EXPECT_EQ (tracker.events[0].label, "Record Start");
    EXPECT_EQ (tracker.events[0].value, 0);
    const int expected[] = { 95, 0, 0, 0, 0 };
    for (int i = 0; i < 5; ++i)
    {
        const auto& e = tracker.events[(std::size_t) i + 1];
        EXPECT_EQ (e.category, "SESSION");
        EXPECT_EQ (e.action, "Record");
        EXPECT_EQ (e.label, "Record Stop");
        EXPECT_EQ (e.value, expected[i]) << i;
    }
}

} // namespace recording_registrar_tests
