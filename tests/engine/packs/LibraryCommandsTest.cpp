/*
 * Drives the library commands of a PackCollection (delete, duplicate, reset, reveal) and the
 * making of artwork, then checks the database rows and the files on disk. The fixture gives the
 * collection two callbacks: one stores a question together with its answer callback in asked, the
 * other stores the path to be revealed. A test sends a command, inspects the front of asked and
 * calls answer, which runs the collection's continuation at once and may queue a follow-up
 * question. The last two tests ask nothing and use the base fixture: one waits for background
 * analysis jobs, the other calls a static artwork function directly.
 */
#include "tests/engine/packs/PackTestSupport.h"

#include "control/ControlAction.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"
#include "engine/packs/AnalyseTrackJob.h"
#include "samples/ArtworkFiles.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SessionRecording.h"

#include <gtest/gtest.h>

#include <thread>

namespace pack_tests
{

using marlowfen_engine::PackCollection;

/** A collection whose questions are kept for the test to answer, and whose reveals are recorded. */
class LibraryCommandsFixture : public PackCollectionFixture
{
protected:
    // One question held open. The answer callback is kept beside it, so it can outlive the
    // collection that asked, and the thread flag is taken at the moment of asking, not when the
    // test looks.
    struct Asked
    {
        PackCollection::Question question;
        PackCollection::Answer answer;
        bool onMessageThread = false;
    };

    // Replaces the fixture's collection with one that uses the recording callbacks. The returned
    // reference dies with the next call or with collection.reset(), so a test that goes on after
    // either must not use it.
    PackCollection& makeAskingCollection()
    {
        library();
        // The former collection is destroyed before the new one is built, so the two never exist
        // side by side.
        collection.reset();
        PackCollection::Setup setup;
        // Only records and returns without answering, so a command comes back to the test while
        // its question is still open.
        setup.ask = [this] (const PackCollection::Question& q, PackCollection::Answer a) {
            asked.push_back ({ q, std::move (a), juce::MessageManager::existsAndIsCurrentThread() });
        };
        setup.reveal = [this] (const juce::File& f) { revealed.add (f.getFullPathName()); };
        collection = std::make_unique<PackCollection> (std::move (setup));
        return *collection;
    }

    /** Answers the oldest open question. */
    void answer (int result)
    {
        // A failed ASSERT in a helper leaves the helper only; the calling test goes on with its
        // own checks.
        ASSERT_FALSE (asked.empty());
        // The entry is moved out and erased before its callback runs, because the callback may ask
        // the next question and so push into the same vector. Calling it in place would risk
        // running a callback whose storage has just been moved, and would leave the answered
        // question at the front.
        auto next = std::move (asked.front());
        asked.erase (asked.begin());
        next.answer (result);
    }

    /** A clip inside the library's "Samples" folder, so that deleting its track may delete it. */
    juce::File sampleFile (const juce::String& name)
    {
        return session_tests::PackLibrary::writeClip (samples::getSamplesFolder().getChildFile ("mine/" + name + ".wav"), 0.1);
    }

    // Makes a pack whose grid has one pad holding one track for the clip, and returns the pack's
    // id. The reset file is written by a separate update of the pack's row; several reset files go
    // into that one text with a newline between them.
    juce::int64 packWithTrack (const juce::String& name, const juce::File& clip, const juce::String& resetFile = {})
    {
        const auto made = library().addPack (name, 2, 2);
        library().addPad (made.grid, library().addTrack (clip.getFullPathName(), 0.1), 0, 0);
        database().update (samples::SamplePack::tableName, { { "resetFile", resetFile } }, { { "id", made.pack } });
        return made.pack;
    }

    // findId gives -1 when no row matches, so an id of 0 or more means the row is there.
    bool hasRow (const juce::String& table, juce::int64 id) { return database().findId (table, { { "id", id } }) >= 0; }

    // Open questions, oldest first; answer takes from the front.
    std::vector<Asked> asked;
    juce::StringArray revealed;
};

// The library's commands, in the order skins and mappings list them, reach their handlers when sent
// as a controller sends them.
TEST_F (LibraryCommandsFixture, TheCommandsAreRegisteredAndReachTheirHandlers)
{
    auto& c = makeAskingCollection();
    juce::StringArray identifiers;

    // Walks the controls by index, so the list below checks their positions as well as their
    // names: inserting, moving or renaming a command fails the comparison.
    for (int i = 0; i < c.getNumControls(); ++i)
    {
        control::ControlDescription description;
        if (c.getControlDescription (i, description))
            identifiers.add (description.identifier);
    }

    EXPECT_EQ (identifiers, juce::StringArray ({ "ImportFile", "ImportAndLoadFile", "ShowRecordDetails", "ShowNewPackDialog",
                                                 "ShowPackDetails", "DeletePack", "ExportPack", "DeleteSessionRecorging", "DuplicatePack", "ResetPack", "ImportState",
                                                 "ImportRunning", "DeleteSampleTrack", "RevealSampleTrack" }));

    const auto pack = packWithTrack ("Sent", sampleFile ("sent"));
    const control::ControlAddress address { control::FamilyIndex (PackCollection::family), control::DeviceIndex (PackCollection::instance),
                                            control::ControlIndex (PackCollection::deletePackCommand) };
    // The pack's id travels as the integer value of the action, which is why the 64-bit row id is
    // narrowed to int.
    const control::ControlAction action (control::ControlAction::setIntegerType, control::ControlValue::integer ((int) pack));
    EXPECT_TRUE (c.dispatchCommand (control::ControlCommand (address, action), control::Modifiers()));
    // No message loop has run since the dispatch, so the question must have been asked before
    // dispatchCommand returned.
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked.front().question.message, "Are you sure you want to delete this sample pack? (Sent)");
}

// A command from a script or controller thread asks its question later, on the message thread.
TEST_F (LibraryCommandsFixture, ADeleteFromAnotherThreadAsksOnTheMessageThread)
{
    auto& c = makeAskingCollection();
    const auto clip = sampleFile ("kick");
    const auto pack = packWithTrack ("Drums", clip);

    std::thread sender ([&c, pack] { c.deletePack ((int) pack); });
    // Joining first means that no other thread can touch asked while it is read. As the message
    // loop has not run yet, an empty list shows that the call was put off and not carried out on
    // the sender.
    sender.join();
    EXPECT_TRUE (asked.empty());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ! asked.empty(); }));
    EXPECT_TRUE (asked.front().onMessageThread);
    EXPECT_EQ (asked.front().question.title, "Delete pack");
    EXPECT_EQ (asked.front().question.message, "Are you sure you want to delete this sample pack? (Drums)");

    // Confirming the deletion asks about the tracks within this same call, so the second question
    // can be checked without running the message loop.
    answer (1);
    ASSERT_EQ (asked.size(), 1u);
    // Results do not follow the list from zero: the first button answers 1, the second 2 and the
    // last one 0. Here 2 deletes the files, while 0 is "Keep tracks".
    EXPECT_EQ (asked.front().question.buttons,
               juce::StringArray ({ "Remove tracks from app only", "Delete tracks from disk", "Keep tracks" }));
    answer (2);   // from disk

    EXPECT_FALSE (hasRow (samples::SamplePack::tableName, pack));
    EXPECT_EQ (database().findId (samples::SampleTrack::tableName, { { "filePath", clip.getFullPathName() } }), -1);
    EXPECT_FALSE (clip.existsAsFile());
}

// How each answer of the two questions leaves the pack, its tracks and their files.
TEST_F (LibraryCommandsFixture, DeletingAPackFollowsTheAnswers)
{
    // The two answers, then what must remain. A second answer of -1 means that the second question
    // must not come at all: "cancelled" answers 0 first and expects pack, track and file all kept,
    // whereas "from disk" answers 1 then 2 and expects none of them.
    struct Case { const char* name; int first, second; bool defaultPack, packKept, trackKept, fileKept; };
    const Case cases[] = {
        { "cancelled", 0, -1, false, true, true, true },
        { "tracks kept", 1, 0, false, false, true, true },
        { "rows only", 1, 1, false, false, false, true },
        { "from disk", 1, 2, false, false, false, false },
        { "default pack, tracks kept", 1, 0, true, false, true, true },
        { "default pack, rows removed", 1, 1, true, false, false, true },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        auto& c = makeAskingCollection();
        // A question left over from an earlier round would be answered in place of this round's.
        asked.clear();
        const auto clip = sampleFile (test.name);
        // Where the program installs its own packs: below the version text, spaces and all.
        const auto installed = samples::SampleTrack::getDefaultSamplePacksDirectory().getChildFile (samples::getEnvironment().appVersion);
        // Only the path of the reset file tells the two kinds of pack apart: the clip lies in the
        // same folder either way, and neither reset file is created on disk.
        const auto reset = test.defaultPack ? installed.getChildFile ("Default/Default.json")
                                            : media.getChildFile ("elsewhere/Drums.json");
        // The case's name also names the pack and its clip, so a round looks at its own rows and
        // file and not at those an earlier round kept.
        const auto pack = packWithTrack (test.name, clip, reset.getFullPathName());

        c.deletePack ((int) pack);
        answer (test.first);

        if (test.second >= 0)
        {
            ASSERT_EQ (asked.size(), 1u);
            // The program's own packs never offer to delete their files.
            EXPECT_EQ (asked.front().question.buttons.contains ("Delete tracks from disk"), ! test.defaultPack);
            answer (test.second);
        }

        // For the cancelled case this is the proof that no second question followed; for the
        // others, that two answers are enough.
        EXPECT_TRUE (asked.empty());
        EXPECT_EQ (hasRow (samples::SamplePack::tableName, pack), test.packKept);
        EXPECT_EQ (database().findId (samples::SampleTrack::tableName, { { "filePath", clip.getFullPathName() } }) >= 0,
                   test.trackKept);
        EXPECT_EQ (clip.existsAsFile(), test.fileKept);
    }
}

// A question answered after the collection has gone (the session closed meanwhile) does nothing.
TEST_F (LibraryCommandsFixture, AnAnswerAfterTheCollectionIsGoneDoesNothing)
{
    // The answer callback lives on in asked after the collection is destroyed, so it has to notice
    // that its owner is gone. Answering 1 would otherwise delete the pack and ask about its
    // tracks; the empty list and the surviving row show that neither happened.
    makeAskingCollection();
    const auto pack = packWithTrack ("Late", sampleFile ("late"));
    collection->deletePack ((int) pack);
    collection.reset();
    answer (1);
    EXPECT_TRUE (asked.empty());
    EXPECT_TRUE (hasRow (samples::SamplePack::tableName, pack));
}

// The copy takes the first free name: "Drums copy" is occupied beforehand, so the result is "Drums
// copy (1)". It becomes a user pack without the original's reset files, and its product id holds
// the name with spaces escaped as %20, followed by a dot and a part that is not checked.
TEST_F (LibraryCommandsFixture, DuplicatingMakesAUniqueUserCopy)
{
    auto& c = makeAskingCollection();
    const auto pack = packWithTrack ("Drums", sampleFile ("kick"), "/somewhere/Drums.json");
    library().addPack ("Drums copy", 4, 4);

    c.duplicatePack ((int) pack);

    EXPECT_TRUE (asked.empty());
    const auto copyId = database().findId (samples::SamplePack::tableName, { { "name", "Drums copy (1)" } });
    ASSERT_GE (copyId, 0);
    const samples::SamplePack copy (database().getSamplePack (copyId));
    EXPECT_TRUE (copy.isUser());
    EXPECT_TRUE (copy.getResetFiles().isEmpty());
    EXPECT_TRUE (copy.getProductId().startsWith ("com.zentrova.user.Drums%20copy%20(1)."));
    EXPECT_EQ (copy.getNumSessions(), 1);

    // An unknown id must be ignored; a copy made anyway could have taken the next free name,
    // "(2)".
    c.duplicatePack (123456);   // no such pack
    EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "name", "Drums copy (2)" } }), -1);
}

// Resetting imports the pack's reset files again under its product id; without any, it only asks.
TEST_F (LibraryCommandsFixture, ResettingImportsTheResetFilesAgain)
{
    auto& c = makeAskingCollection();
    const auto empty = packWithTrack ("Bare", sampleFile ("bare"));
    c.resetPack ((int) empty);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked.front().question.title, "Reset pack ?");
    answer (1);
    // The question comes even for a pack with nothing to import, but agreeing to it starts no job.
    EXPECT_FALSE (c.hasJobs());

    // A reset file whose name holds the path separator of the command text.
    const auto first = wav ("a|b/one.wav", 0.2), second = wav ("two.wav", 0.2);
    // Two separators meet here: the newline divides the stored reset files, while "|" divides the
    // paths of an import text. Passed on unquoted, the first path would break into one ending in
    // "a" and a relative "b/one.wav", and its track would never appear.
    const auto pack = packWithTrack ("Full", sampleFile ("full"), first.getFullPathName() + "\n" + second.getFullPathName());
    c.resetPack ((int) pack);
    // Declining starts nothing and leaves the pack as it was, so the same pack can be reset again
    // below.
    answer (0);
    EXPECT_FALSE (c.hasJobs());
    c.resetPack ((int) pack);
    answer (1);
    ASSERT_TRUE (waitForJobs());
    EXPECT_NE (trackOf (first), nullptr);
    EXPECT_NE (trackOf (second), nullptr);
}

// Tracks and recordings are deleted with their files on OK only; the program's own packs keep theirs.
TEST_F (LibraryCommandsFixture, DeletingTracksAndRecordingsAsksFirst)
{
    auto& c = makeAskingCollection();
    const auto clip = sampleFile ("snare");
    const auto track = library().addTrack (clip.getFullPathName(), 0.1, samples::SampleTrack::audio, 120.0, 4, "Snare");

    c.deleteSampleTrack ((int) track);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked.front().question.message, "Are you sure you want to delete this sample track? (Snare)");
    // The refusal is tried first because the row and the file must still be there for the second,
    // accepted deletion.
    answer (0);
    EXPECT_TRUE (hasRow (samples::SampleTrack::tableName, track));
    c.deleteSampleTrack ((int) track);
    answer (1);
    EXPECT_FALSE (hasRow (samples::SampleTrack::tableName, track));
    EXPECT_FALSE (clip.existsAsFile());

    // A track of the packs the program installs loses its row only: resetting its pack needs the file.
    const auto installed = session_tests::PackLibrary::writeClip (
        samples::SampleTrack::getDefaultSamplePacksDirectory().getChildFile ("1.0.0/Default/samples/kick.wav"), 0.1);
    // The same accepted answer as for the snare, but a file below the default packs folder: the
    // location alone makes the difference between losing the row and losing both.
    const auto shipped = library().addTrack (installed.getFullPathName(), 0.1);
    c.deleteSampleTrack ((int) shipped);
    answer (1);
    EXPECT_FALSE (hasRow (samples::SampleTrack::tableName, shipped));
    EXPECT_TRUE (installed.existsAsFile());

    const auto take = session_tests::PackLibrary::writeClip (samples::getRecordingsFolder().getChildFile ("take.wav"), 0.1);
    const auto recording = database().insertOrFail (samples::SessionRecording::tableName,
                                                    { { "name", "Take" }, { "filePath", take.getFullPathName() } });
    c.deleteSessionRecording ((int) recording);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked.front().question.title, "Delete recording ?");
    EXPECT_EQ (asked.front().question.message, "Are you sure you want to delete this recording?(Take)");
    answer (1);
    EXPECT_FALSE (hasRow (samples::SessionRecording::tableName, recording));
    EXPECT_FALSE (take.existsAsFile());

    // Ids without a row end before any question is asked, so there is nothing to answer.
    c.deleteSampleTrack (99999);
    c.deleteSessionRecording (99999);
    EXPECT_TRUE (asked.empty());
}

// Paths with a scheme, a relative path and an unknown id must all be passed over silently. The one
// local file comes last in the loop, which also shows that the rejected ones do not stop later
// calls.
TEST_F (LibraryCommandsFixture, RevealShowsOnlyLocalFiles)
{
    auto& c = makeAskingCollection();
    const auto clip = sampleFile ("shown");
    const auto local = library().addTrack (clip.getFullPathName(), 0.1);
    const auto live = library().addTrack ("device://0", 2.0, samples::SampleTrack::live);
    const auto shared = library().addTrack ("syphon://server", 2.0, samples::SampleTrack::live);
    const auto relative = library().addTrack ("not/absolute.wav", 2.0);

    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (auto id : { live, shared, relative, (juce::int64) 99999, local })
        c.revealSampleTrack ((int) id);

    EXPECT_EQ (revealed, juce::StringArray (clip.getFullPathName()));
}

//==============================================================================
// The pad's "Reset Artwork" job: pictures of videos, stills and generators are made again, named
// after the stored path so that the old pair is replaced; sound gets no artwork; live inputs keep theirs.
TEST_F (PackCollectionFixture, AnalysingATrackMakesItsArtworkAgain)
{
    auto& c = makeCollection();
    const auto png = picture ("still.png", 64, 32);
    const auto still = library().addTrack (png.getFullPathName(), 2.0, samples::SampleTrack::picture);
    const auto sound = library().addTrack (wav ("loop.wav", 0.5).getFullPathName(), 0.5);
    const auto live = library().addTrack ("device://1", 2.0, samples::SampleTrack::live);

    // The marker "old" lets the end tell three results apart: cleared for the sound, untouched for
    // the live input, and a new name for the still.
    for (auto id : { sound, live })
        database().update (samples::SampleTrack::tableName, { { "artworkId", "old" } }, { { "id", id } });

    // The still is launched twice to show that a second run replaces the first pair of files.
    // Launching succeeds even for an id without a row, so a true result says only that the job was
    // accepted.
    for (auto id : { still, sound, live, (juce::int64) 99999, still })
        EXPECT_TRUE (marlowfen_engine::AnalyseTrackJob::launch (c, id));

    ASSERT_TRUE (waitForJobs());
    const auto stem = juce::String (png.getFullPathName().hashCode64());
    EXPECT_EQ (database().getSampleTrack (still)->getValue ("artworkId").toString(), stem);
    const auto thumb = juce::ImageFileFormat::loadFrom (samples::getSampleArtworkFolder().getChildFile (stem + "_thumb.png"));
    EXPECT_EQ (thumb.getWidth(), samples::ArtworkFiles::thumbnailWidth);
    // The thumbnail keeps the picture's proportions: 64 by 32 brought to a width of 200 gives a
    // height of 100, so small pictures are enlarged too.
    EXPECT_EQ (thumb.getHeight(), 100);
    // "(2)" is the ending a new name gets when the old one is taken and may not be overwritten;
    // its absence shows that the pair was replaced.
    EXPECT_FALSE (samples::getSampleArtworkFolder().getChildFile (stem + "(2).png").exists());
    EXPECT_EQ (database().getSampleTrack (sound)->getValue ("artworkId").toString(), "");
    EXPECT_EQ (database().getSampleTrack (live)->getValue ("artworkId").toString(), "old");
}

// Artwork that comes with a pack is decoded with bounds and written again; the pack's own
// thumbnail is kept when it decodes.
TEST_F (PackCollectionFixture, ArtworkFromPackFilesIsDecodedBeforeItIsKept)
{
    library();
    using marlowfen_engine::ImportContext;
    // The widths are chosen to be told apart afterwards: 50 for the pack's own thumbnail, 400 for
    // the full picture, and neither equal to the width of a generated thumbnail.
    const auto full = picture ("artworks/a.png", 400, 400), thumb = picture ("artworks/a_thumb.png", 50, 50);
    const auto junk = text ("artworks/junk.png", "not a picture at all");
    const juce::String mediaPath ("/packs/a.wav");
    // The artwork is named after the media path's hash, not after the picture file, so the same
    // media path leads to the same stem again.
    const auto stem = juce::String (mediaPath.hashCode64());
    const auto folder = samples::getSampleArtworkFolder();

    EXPECT_EQ (ImportContext::createArtworkFromFiles (full, mediaPath, true, thumb), stem);
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (folder.getChildFile (stem + "_thumb.png")).getWidth(), 50);
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (folder.getChildFile (stem + ".png")).getWidth(), 400);

    // Without its own thumbnail (or with a damaged one) one is made; without overwrite a new name.
    const auto second = ImportContext::createArtworkFromFiles (full, mediaPath, false, junk);
    // The first pair already holds the plain stem, so refusing to overwrite leads to "(2)". The
    // junk thumbnail does not fail the call; a generated one takes its place.
    EXPECT_EQ (second, stem + "(2)");
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (folder.getChildFile (second + "_thumb.png")).getWidth(),
               samples::ArtworkFiles::thumbnailWidth);

    // A "thumbnail" as large as the picture is made small.
    const auto large = ImportContext::createArtworkFromFiles (full, "/packs/b.wav", true, full);
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (folder.getChildFile (large + "_thumb.png")).getWidth(),
               samples::ArtworkFiles::thumbnailWidth);

    // An empty name is the sign of failure. A good thumbnail cannot stand in for a full picture
    // that is missing or does not decode.
    EXPECT_EQ (ImportContext::createArtworkFromFiles (junk, mediaPath, true, thumb), "");
    EXPECT_EQ (ImportContext::createArtworkFromFiles (media.getChildFile ("missing.png"), mediaPath, true, thumb), "");
}

} // namespace pack_tests
