#include "tests/engine/session/PackFixture.h"

#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "services/notices/UserNotices.h"

#include <functional>

namespace session_tests
{

using marlowfen_engine::Pad;

/** A 2 x 2 pack: "kick" at C1L1 with its gain at 0.25 and "snare" at C2L1; another pack's grid holds
    "tom". Files dropped on pads are imported as tracks. */
struct PadEditsFixture : PackFixture
{
    using PackFixture::library;

    void prepare()
    {
        options = packOptions();
        options.importMediaFile = [this] (const juce::File& f) { return library().addTrack (f.getFullPathName(), 0.1); };
        makeSession (options);
        pack = library().addPack ("Edits", 2, 2);
        other = library().addPack ("Other", 2, 2);
        kickTrack = library().addClipTrack ("kick");
        library().addPad (pack.grid, kickTrack, 0, 0);
        library().addPad (pack.grid, library().addClipTrack ("snare"), 1, 0);
        tomRow = library().addPad (other.grid, library().addClipTrack ("tom"), 0, 0);
        load();
        pad (0, 0).setSetting (Pad::gainCommand, 0.25);
    }

    void load()
    {
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
    }

    /** A new session over the same library: every delayed save has been written by then. */
    void reload()
    {
        makeSession (options);
        load();
    }

    Pad& pad (int column, int row) { return *session->getPad (column, row); }

    /** The grid's rows, "C<c>L<r>:<track name>:<gain>" in place order (the gain as the command gives it:
        the row's linear gain over 2). */
    juce::StringArray rowsOf (juce::int64 grid)
    {
        juce::StringArray cells;
        for (auto& item : database().getSamplePadsOfGrid (grid))
        {
            samples::SamplePad row (item);
            samples::SampleTrack track (database().getSampleTrack (row.getSampleTrackId()));
            cells.add ("C" + juce::String (row.getColumnNo() + 1) + "L" + juce::String (row.getRowNo() + 1) + ":"
                       + track.getName() + ":" + juce::String (row.getGain() / 2.0, 2));
        }
        cells.sort (false);
        return cells;
    }

    /** The pads as the loaded session shows them, in the same form. */
    juce::StringArray padsShown()
    {
        juce::StringArray cells;
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r)
                if (auto* track = pad (c, r).getMediaTrack())
                    cells.add ("C" + juce::String (c + 1) + "L" + juce::String (r + 1) + ":" + track->getName() + ":"
                               + juce::String (pad (c, r).getSetting (Pad::gainCommand), 2));
        cells.sort (false);
        return cells;
    }

    marlowfen_engine::Session::Options options;
    PackLibrary::Pack pack, other;
    juce::int64 kickTrack = -1, tomRow = -1;
};

struct PadEdit
{
    const char* name;
    std::function<void (PadEditsFixture&)> edit;
    juce::StringArray expected;
};

const PadEdit padEdits[] = {
        { "clear", [] (PadEditsFixture& f) { f.pad (0, 0).clear (true); }, { "C2L1:snare:0.50" } },
        { "clear keeping the row", [] (PadEditsFixture& f) { f.pad (0, 0).clear (false); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50" } },
        { "copy", [] (PadEditsFixture& f) { f.pad (1, 1).setMediaId ("duplicate|C1L1"); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50", "C2L2:kick:0.25" } },
        { "copy onto itself", [] (PadEditsFixture& f) { f.pad (0, 0).setMediaId ("duplicate|C1L1"); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50" } },
        { "move to an empty pad", [] (PadEditsFixture& f) { f.pad (0, 1).setMediaId ("move|C1L1"); },
          { "C1L2:kick:0.25", "C2L1:snare:0.50" } },
        { "move onto itself", [] (PadEditsFixture& f) { f.pad (0, 0).setMediaId ("move|C1L1"); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50" } },
        { "swap", [] (PadEditsFixture& f) { f.pad (0, 0).setMediaId ("move|C2L1"); },
          { "C1L1:snare:0.50", "C2L1:kick:0.25" } },
        { "swap by the session's pads", [] (PadEditsFixture& f) { Pad::swap (f.pad (1, 0), f.pad (0, 0)); },
          { "C1L1:snare:0.50", "C2L1:kick:0.25" } },
        { "drop a file", [] (PadEditsFixture& f) { f.pad (1, 1).setMediaPathText (f.library().clip ("hat").getFullPathName()); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50", "C2L2:hat:0.50" } },
        { "drop a file from the folders", [] (PadEditsFixture& f) { f.pad (1, 1).setMediaId ("filesystem|" + f.library().clip ("hat").getFullPathName()); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50", "C2L2:hat:0.50" } },
        { "drop a file whose name holds the separator and quotes",
          [] (PadEditsFixture& f) { f.pad (1, 1).setMediaId ("filesystem|" + f.library().clip ("\"hat\"|2").getFullPathName()); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50", "C2L2:\"hat\"|2:0.50" } },
        { "drop a track", [] (PadEditsFixture& f) { f.pad (1, 1).setMediaId ("sampleTracks|" + juce::String (f.kickTrack)); },
          { "C1L1:kick:0.25", "C2L1:snare:0.50", "C2L2:kick:0.50" } },
        { "take another pack's row", [] (PadEditsFixture& f) { f.pad (0, 1).setMediaId ("samplePads|" + juce::String (f.tomRow)); },
          { "C1L1:kick:0.25", "C1L2:tom:0.50", "C2L1:snare:0.50" } },
};

/** One edit a case: each reloads the library, which takes its time under the sanitizers. */
struct PadEditCase : PadEditsFixture, testing::WithParamInterface<size_t> {};

TEST_P (PadEditCase, IsWhatTheLibraryHoldsAfterAReload)
{
    const auto& c = padEdits[GetParam()];
    SCOPED_TRACE (c.name);
    prepare();
    c.edit (*this);
    const auto expected = c.expected.joinIntoString (" ");

    // A pad emptied without losing its row comes back with the pack.
    if (juce::String (c.name) != "clear keeping the row")
        EXPECT_EQ (padsShown().joinIntoString (" "), expected);

    reload();
    EXPECT_EQ (rowsOf (pack.grid).joinIntoString (" "), expected);
    EXPECT_EQ (padsShown().joinIntoString (" "), expected);
    // Nothing an edit does here reaches another pack.
    EXPECT_EQ (rowsOf (other.grid).joinIntoString (" "), "C1L1:tom:0.50");
}

INSTANTIATE_TEST_SUITE_P (Edits, PadEditCase, testing::Range<size_t> (0, std::size (padEdits)));

// With no pack loaded the grid has no pad to play: a file or a track given to one is refused with a
// word, and nothing is imported that no pack would hold. Once a pack is loaded the same drop plays.
struct PadEditsWithoutAPack : PadEditsFixture {};

TEST_F (PadEditsWithoutAPack, MediaGivenToAPadWithNoPackLoadedIsRefusedWithAWordAndImportsNothing)
{
    int imported = 0;
    options = packOptions();
    options.importMediaFile = [this, &imported] (const juce::File& f) { ++imported; return library().addTrack (f.getFullPathName(), 0.1); };
    makeSession (options);
    kickTrack = library().addClipTrack ("kick");
    const auto hat = library().clip ("hat");
    auto& notices = notices::UserNotices::getInstance();
    notices.clear();

    const std::pair<const char*, std::function<void()>> drops[] = {
        { "a file from the folders", [&] { pad (1, 1).setMediaId ("filesystem|" + hat.getFullPathName()); } },
        { "a file by its path", [&] { pad (1, 1).setMediaPathText (hat.getFullPathName()); } },
        { "a library track", [&] { pad (1, 1).setMediaId ("sampleTracks|" + juce::String (kickTrack)); } },
    };
    for (const auto& [name, drop] : drops)
    {
        SCOPED_TRACE (name);
        drop();
        EXPECT_EQ (pad (1, 1).getMediaTrack(), nullptr);
        EXPECT_EQ (imported, 0);
    }

    const auto told = notices.getKept();
    ASSERT_EQ (told.size(), std::size (drops));
    EXPECT_EQ (told[0].title, "hat.wav");
    EXPECT_EQ (told[2].title, "No pack loaded");
    for (const auto& notice : told)
        EXPECT_EQ (notice.detail, "Load or make a pack before putting media on its pads.");

    const auto edits = library().addPack ("Edits", 2, 2);
    session->loadSamplePackById (edits.pack);
    ASSERT_TRUE (waitForPads());
    pad (1, 1).setMediaId ("filesystem|" + hat.getFullPathName());
    ASSERT_NE (pad (1, 1).getMediaTrack(), nullptr);
    EXPECT_EQ (imported, 1);
}

} // namespace session_tests
