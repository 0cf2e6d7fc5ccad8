#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "video/core/ControlMessage.h"
#include "video/core/CoreBase.h"
#include "video/core/RenderCommands.h"
#include "video/core/SamplerDataSourceRegistrar.h"

#include "maquillage/scripting/DataSourceRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace video_test
{
namespace sampler_data_source_registrar_test
{

namespace Cmd = video::RenderCommands;

/** Keeps what is posted, as (target, id, first argument). */
struct PostRecorder : video::CoreBase
{
    void setHostPeer (juce::ComponentPeer*) override {}
    juce::ComponentPeer* getHostPeer() const override { return nullptr; }
    // Writes one line a message, such as "0 137 3" for target 0, id 137 and first argument 3; the
    // tests wait for these exact texts.
    void post (const video::ControlMessage& message) override
    {
        posts.add (juce::String (message.getTarget()) + " " + juce::String (message.getId()) + " "
                   + message.getArg0().toString());
    }
    // Nothing is recorded here, so a message sent this way cannot end a waitForPost().
    bool postFromAudioThread (const video::ControlMessage&) override { return false; }

    juce::StringArray posts;
};

class SamplerDataSourceRegistrarTest : public testing::Test
{
protected:
    // The registrar goes first, before the registry that holds its lists and the folders it was
    // given. Deleting the registry's instance keeps the lists of one test out of the next.
    ~SamplerDataSourceRegistrarTest() override
    {
        registrar.reset();
        maquillage::DataSourceRegistry::deleteInstance();
        folder.deleteRecursively();
        devicesFolder.deleteRecursively();
    }

    // Kept apart from the fixture's construction so that a test can fill the folders first. The
    // callback reads the member at each call, so a later assignment to cameras is what the
    // registrar gets the next time it asks.
    void make()
    {
        registrar = std::make_unique<video::SamplerDataSourceRegistrar> (core, folder, [this] { return cameras; }, devicesFolder);
    }

    /** Runs the message loop until the post arrives; the posts before it stay for the test to read. */
    bool waitForPost (const juce::String& post)
    {
        // A post that is already in the list ends the wait at once, so a test clears the list
        // before it waits for a text that has been posted earlier.
        return test_support::runMessageLoopUntil ([&] { return core.posts.contains (post); });
    }

    // Collects the text of each item under one key, in list order, so that a whole list can be
    // compared in one expectation.
    static juce::StringArray texts (maquillage::DataSourceBase& source, const char* key = "default")
    {
        juce::StringArray list;
        for (int i = 0; i < source.getNumItems(); ++i)
            list.add (source.getStringAt (i, key));
        return list;
    }

    PostRecorder core;
    juce::File folder = test_support::createUniqueTempFolder ("video-lists-");
    juce::StringArray cameras { "video0", "video2" };
    /** Where the system's device nodes would come and go. */
    juce::File devicesFolder = test_support::createUniqueTempFolder ("video-devices-");
    std::unique_ptr<video::SamplerDataSourceRegistrar> registrar;
};

TEST_F (SamplerDataSourceRegistrarTest, TheListsAreRegisteredAndTheirFirstPicksReachTheRenderer)
{
    make();
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    auto& transitions = registrar->getTransitions();
    EXPECT_EQ (&transitions, registry.getDataSource ("data://video/transitions"));
    EXPECT_EQ (&registrar->getFx(), registry.getDataSource ("data://video/fx"));
    // A juce::String made from a plain char pointer takes ASCII only, so the names with other
    // characters go through CharPointer_UTF8.
    const juce::StringArray names { "SCREEN", juce::String (juce::CharPointer_UTF8 ("LAYERS \xe2\x86\x90")),
                                    juce::String (juce::CharPointer_UTF8 ("LAYERS \xe2\x86\x92")), "STRIPES", "STRIPES-STATIC", "ADD",
                                    "MULTIPLY" };
    EXPECT_EQ (names.joinIntoString ("|"), texts (transitions).joinIntoString ("|"));
    // These two need only show the same texts; unlike the lists above they are not compared by
    // address.
    for (const char* uri : { "data://video/all_transitions", "data://video/default_transitions" })
        EXPECT_EQ (texts (transitions), texts (*registry.getDataSource (uri))) << uri;
    // The shader folder is empty here, so the 18 items are the built-in ones, 0 to 17, and index
    // 18 is the first without a URI.
    EXPECT_EQ (18, registrar->getNumItems());
    EXPECT_EQ ("zentrova_fx_swirl/&time=1", registrar->getItemShaderUri (12));
    EXPECT_EQ ("", registrar->getItemShaderUri (18));
    EXPECT_EQ (juce::StringArray ({ "AUDIO", "VIDEO", "A+V" }), texts (*registry.getDataSource ("data://video/mixer/AV")));
    EXPECT_EQ ("Video::FxAudioVideoSelected", registrar->getRouting (2).getStringAt (2, "selectedIconUri"));
    EXPECT_EQ (cameras, texts (*registry.getDataSource ("data://video/devices")));

    EXPECT_EQ (0, registrar->getSelectedTransitionIndex());
    // Waiting for each text in turn accepts the two posts in either order; the count afterwards
    // shows that nothing else came with them.
    ASSERT_TRUE (waitForPost ("0 " + juce::String (Cmd::SelectFxItem) + " 0"));
    ASSERT_TRUE (waitForPost ("-1 " + juce::String (Cmd::SetMixerShader) + " zentrova_sampler_transition_screen/"));
    EXPECT_EQ (2, core.posts.size()) << core.posts.joinIntoString ("\n");
}

TEST_F (SamplerDataSourceRegistrarTest, TransitionPicksWrapAndEveryFxPickIsLoadedOrHandedToItsFollower)
{
    make();
    ASSERT_TRUE (waitForPost ("-1 1 zentrova_sampler_transition_screen/"));
    core.posts.clear();
    // The seven transitions are 0 to 6, so -1 wraps to 6.
    registrar->selectTransition (-1);
    ASSERT_TRUE (waitForPost ("-1 1 zentrova_sampler_transition_multiply/"));
    EXPECT_EQ (6, registrar->getSelectedTransitionIndex());
    // The argument is an index, not a step: 7 wraps to 0, the screen transition, where a step of 7
    // from 6 would have ended at 6 again.
    registrar->selectTransition (7);
    ASSERT_TRUE (waitForPost ("-1 1 zentrova_sampler_transition_screen/"));
    EXPECT_EQ ("zentrova_sampler_transition_screen/", registrar->getSelectedTransitionShaderUri());
    EXPECT_FALSE (registrar->transitionUsesTime());

    // Any FX picked is loaded, not only the first.
    core.posts.clear();
    registrar->getFx().setSelected (3, true, true);
    ASSERT_TRUE (waitForPost ("0 137 3"));

    // With a follower (the controller's FX index), the follower hears the pick and loads it itself.
    std::vector<int> heard;
    registrar->onFxChosen = [&heard] (int item) { heard.push_back (item); };
    core.posts.clear();
    registrar->getFx().setSelected (5, true, true);
    registrar->selectTransition (1); // the marker: the pick of FX 5 was handled before it
    ASSERT_TRUE (waitForPost ("-1 1 zentrova_sampler_transition_layered/"));
    // Only the marker's post may be there. One for FX 5 as well would mean that it is loaded by
    // both the registrar and its follower.
    EXPECT_EQ (1, core.posts.size()) << core.posts.joinIntoString ("\n");
    EXPECT_EQ (heard, std::vector<int> { 5 });
    // The callback refers to the local vector, while the registrar lives on until the fixture is
    // destroyed.
    registrar->onFxChosen = nullptr;
}

TEST_F (SamplerDataSourceRegistrarTest, UserShaderFilesFollowTheBuiltInFxWithTheClockWhenTheyReadIt)
{
    // Written with b before a, so that the order expected below comes from sorting and not from
    // the order of creation.
    folder.getChildFile ("b.glsl").replaceWithText ("uniform float cycleClock;");
    folder.getChildFile ("a.glsl").replaceWithText ("void main() {}");
    folder.getChildFile ("notes.txt").replaceWithText ("barClock");
    folder.getChildFile ("more/c.GLSL").create();
    // The 10 bytes are the nine of "barClock " and the first escaped one, so the file ends in a
    // byte that completes no character.
    folder.getChildFile ("more/c.GLSL").replaceWithData ("barClock \xc0\x80", 10); // not UTF-8: still read as far as it goes
    folder.getChildFile ("more/d.fs").replaceWithText ("void main() {}");
    folder.getChildFile ("more/d.vs").replaceWithText ("void main() {}"); // a vertex shader is no FX of its own
    // A name that is no valid UTF-8 (an overlong NUL) is left out, never decoded by the toolkit.
    const auto badName = folder.getFullPathName().toStdString() + "/bad\xc0\x80.glsl";
    // The system call takes the name byte for byte, without a conversion through juce::File.
    const int fd = ::open (badName.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE (fd, 0);
    ::close (fd);
    make();
    // The 18 built-in items and four user files: a.glsl, b.glsl, c.GLSL and d.fs. The text file,
    // the vertex shader and the badly named file add nothing.
    ASSERT_EQ (22, registrar->getNumItems());
    EXPECT_EQ (folder.getChildFile ("a.glsl").getFullPathName() + "?", juce::String (registrar->getItemShaderUri (18)));
    // The clock is asked for where the text names cycleClock, as in b.glsl, or barClock, as in
    // c.GLSL. The other two name neither, so their URIs end in a bare question mark.
    EXPECT_EQ (folder.getChildFile ("b.glsl").getFullPathName() + "?clock=true", juce::String (registrar->getItemShaderUri (19)));
    EXPECT_EQ (folder.getChildFile ("more/c.GLSL").getFullPathName() + "?clock=true",
               juce::String (registrar->getItemShaderUri (20)));
    EXPECT_EQ (folder.getChildFile ("more/d.fs").getFullPathName() + "?", juce::String (registrar->getItemShaderUri (21)));
    // The label is the file's name in capitals, without its extension.
    EXPECT_EQ ("B", registrar->getFx().getStringAt (19, "default"));
}

TEST_F (SamplerDataSourceRegistrarTest, TheCameraListChangesOnlyWhenTheDevicesDo)
{
    make();
    auto& devices = registrar->getDevices();
    int changes = 0, selections = 0;
    // Counts into the test's own variables, so the waits below can watch them while the message
    // loop runs.
    struct Counter : maquillage::DataSourceListener
    {
        Counter (int& c, int& s) : changed (c), selected (s) {}
        void dataSourceChanged (maquillage::DataSourceBase*) override { ++changed; }
        void selectionChanged (maquillage::DataSourceBase*) override { ++selected; }
        int &changed, &selected;
    } counter (changes, selections);
    devices.addListener (&counter, false);
    devices.setSelected (1, true, true); // a marker behind the notices of the construction
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return selections > 0; }));
    changes = 0;
    registrar->refreshDevices(); // unchanged: untouched
    cameras = { "video0", "video4" };
    registrar->refreshDevices();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return changes > 0; }));
    EXPECT_EQ (cameras, texts (devices));
    EXPECT_EQ (1, changes) << "the unchanged list was not filled again";
    // Index 1 was selected before. The new list has a different camera at that place, so the
    // selection is dropped and not carried over to video4.
    EXPECT_EQ (-1, devices.getFirstSelectedIndex());
    // The counter is a local, and the list outlives it together with the registrar.
    devices.removeListener (&counter);
}

TEST_F (SamplerDataSourceRegistrarTest, ACameraPluggedInOrOutIsListedWithoutBeingAskedFor)
{
    make();
    auto& devices = registrar->getDevices();
    // The callback's answer changes before the folder does. The other way round, the registrar
    // could notice the new node, ask at once and still be given the old list.
    cameras = { "video0", "video2", "video5" };
    ASSERT_TRUE (devicesFolder.getChildFile ("video5").create());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return texts (devices) == cameras; }, 60000)) << "plugged in";
    // Two names go although only one node is deleted: the folder gives the cue to ask again, but
    // the names come from the callback.
    cameras = { "video2" };
    ASSERT_TRUE (devicesFolder.getChildFile ("video5").deleteFile());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return texts (devices) == cameras; }, 60000)) << "pulled out";
}

} // namespace sampler_data_source_registrar_test
} // namespace video_test
