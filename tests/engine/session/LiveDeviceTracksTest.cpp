#include "tests/engine/session/PackFixture.h"

#include "engine/session/LiveDeviceTracks.h"
#include "samples/SampleTrack.h"

namespace session_tests
{

using marlowfen_engine::LiveDeviceTracks;

struct LiveDeviceTracksFixture : PackFixture
{
    /** "name=path#id" of every live device row, by name. */
    juce::StringArray rows()
    {
        juce::StringArray found;
        for (auto& item : database().getItems (samples::SampleTrack::tableName, { { "videoCategoryId", -1 } }))
        {
            samples::SampleTrack track (item);
            found.add (track.getName() + "=" + track.getStoredFilePath() + "#" + juce::String (track.getId()));
        }
        found.sort (false);
        return found;
    }

    juce::int64 idOf (const juce::String& name)
    {
        return database().findId (samples::SampleTrack::tableName, { { "name", name }, { "videoCategoryId", -1 } });
    }
};

TEST_F (LiveDeviceTracksFixture, ACameraKeepsItsRowAndItsPadsFromOneStartToTheNext)
{
    LiveDeviceTracks::synchronise (database(), juce::StringArray ("Cam A", "Cam B"));
    const auto a = idOf ("Cam A"), b = idOf ("Cam B");
    EXPECT_EQ (rows().joinIntoString (" "), "Cam A=device://1#" + juce::String (a) + " Cam B=device://2#" + juce::String (b));

    const auto pack = library().addPack ("Cameras", 2, 2);
    library().addPad (pack.grid, b, 0, 0);

    // The next start lists the same devices: nothing is made again, the pad stays.
    LiveDeviceTracks::synchronise (database(), juce::StringArray ("Cam A", "Cam B"));
    EXPECT_EQ (idOf ("Cam A"), a);
    EXPECT_EQ (idOf ("Cam B"), b);
    EXPECT_EQ (database().getSamplePadsOfGrid (pack.grid).size(), 1);

    // Cam A unplugged: its row goes; Cam B, now first in the list, keeps its row and its pad.
    LiveDeviceTracks::synchronise (database(), juce::StringArray ("Cam B", ""));
    EXPECT_EQ (rows().joinIntoString (" "), "Cam B=device://2#" + juce::String (b));
    EXPECT_EQ (database().getSamplePadsOfGrid (pack.grid).size(), 1);

    LiveDeviceTracks::synchronise (database(), juce::StringArray());
    EXPECT_TRUE (rows().isEmpty());
}

} // namespace session_tests
