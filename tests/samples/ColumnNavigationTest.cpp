// Drill-down browsers of the library and of folders: steps from skin elements, sliding forward on a
// choice and back with the back button, titles with counts, deferred folder steps.
#include "FakeBrowserSkin.h"
#include "LibraryFixture.h"

#include "samples/DatabaseColumnNavigationComponent.h"
#include "samples/FilesColumnNavigationComponent.h"
#include "tests/support/MessageLoop.h"

#include <gmock/gmock.h>

#include <thread>

using namespace samples_test;

namespace column_navigation_test
{

/** A window on the screen, for browsers that do something only once they show. */
struct ScreenWindow : juce::Component
{
    // The window is visible on the desktop before the content is added, so the content really
    // shows and not merely has its own visible flag set. The window does not own the content;
    // TearDown lets the window go first and the browser after it.
    explicit ScreenWindow (juce::Component& content)
    {
        setBounds (0, 0, 400, 300);
        addToDesktop (0);
        setVisible (true);
        addAndMakeVisible (content);
        content.setBounds (getLocalBounds());
    }
};

// Declared ahead because goBack waits for the slide as well.
bool slidesEnded();

/** The back button's click arrives as a message; then the panel slides. */
bool goBack (vice::SlidingPanelComponent& panel)
{
    // triggerClick only posts a message. The posted messages have to run first: with the click
    // still waiting nothing would be animating, and slidesEnded would report success before the
    // slide had begun.
    panel.getBackButton()->triggerClick();
    return test_support::runPostedMessages() && slidesEnded();
}

bool slidesEnded()
{
    // Asks the desktop's one shared animator, so it waits for any component that is moving and is
    // true at once when none is.
    return test_support::runMessageLoopUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); });
}

// The first step lists the packs with a wildcard row in front; its " yes" has to count despite the
// space. The second tableName belongs to a feature that is off and must not replace the first. The
// next step joins tracks through pads, grids and sessions up to the pack, so that the chosen pack
// can filter on samplePackId, and distinct keeps a track used on several pads to one row. The last
// step has no row template.
const char* const packsThenTracks = R"(
<databaseColumnNavigation>
  <param name="displayStyle" value="slider"/>
  <navigationStep>
    <param name="tableName" value="samplePacks"/>
    <param name="filterColumn" value="samplePacks.name"/>
    <param name="sortColumns" value="Name:samplePacks.name"/>
    <param name="includeWildcardEntry" value=" yes" text="All packs"/>
    <param name="tableName" value="noSuchTable" feature="NoSuchFeature"/>
    <cellTemplate><row text="{{samplePacks.name}}"/></cellTemplate>
  </navigationStep>
  <navigationStep>
    <param name="tableName" value="sampleTracks"/>
    <param name="joinDirective" value="JOIN samplePads ON samplePads.sampleTrackId=sampleTracks.id JOIN sampleGrids ON sampleGrids.id=samplePads.sampleGridId JOIN sampleSessions ON sampleSessions.id=sampleGrids.sampleSessionId"/>
    <param name="navigationColumn" value="sampleSessions.samplePackId"/>
    <param name="distinct" value="sampleTracks.id"/>
    <cellTemplate><row text="{{sampleTracks.name}}"/></cellTemplate>
  </navigationStep>
  <navigationStep>
    <param name="tableName" value="authors"/>
  </navigationStep>
</databaseColumnNavigation>)";

// Gives each test a library with two packs, Drums with five tracks and Bass with two. The counts
// expected in titles and lists follow from that: three rows with the wildcard entry, and seven
// tracks for all packs.
class DatabaseNavigationTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        database = &openLibrary();
        drums = addPack ("Drums", 5);
        bass = addPack ("Bass", 2);
    }

    void TearDown() override
    {
        // The browser goes before the fixture closes the library, since its lists are views of the
        // open database.
        window.reset();
        navigation.reset();
        LibraryFixture::TearDown();
    }

    /** A pack whose default session's pads play tracks of their own. */
    juce::int64 addPack (const juce::String& name, int tracks)
    {
        // Rows are made from the parent down, as each one needs the id of the one before: pack,
        // session, grid, then a track and its pad. This is the chain that the join in
        // packsThenTracks walks back up.
        const auto pack = database->insertOrFail ("samplePacks", { { "name", name } });
        const auto session = database->insertOrFail ("sampleSessions", { { "samplePackId", pack }, { "columnCount", 8 }, { "rowCount", 8 }, { "isDefault", 1 } });
        const auto grid = database->insertOrFail ("sampleGrids", { { "sampleSessionId", session } });
        for (int t = 0; t < tracks; ++t)
        {
            const auto track = database->insertOrFail ("sampleTracks", { { "name", name + " " + juce::String (t) },
                                                                 { "filePath", "/" + name + juce::String (t) + ".wav" } });
            EXPECT_NE (track, -1);
            // Track t gets the pad in column t of row 0, so a pack made here may have up to 8
            // tracks before it runs past the session's 8 columns.
            database->insertOrFail ("samplePads", { { "sampleTrackId", track }, { "sampleGridId", grid }, { "columnNo", t }, { "rowNo", 0 }, { "playModeId", 1 } });
        }
        return pack;
    }

    void build (const char* elementText)
    {
        navigation = std::make_unique<samples::DatabaseColumnNavigationComponent>();
        navigation->setName ("browser");
        navigation->applySkinElement (*juce::parseXML (elementText), { juce::Colours::red, "back.png" });
        window = std::make_unique<ScreenWindow> (*navigation);
        ASSERT_TRUE (test_support::runPostedMessages());
    }

    // Searches the rows as the list shows them, because their order depends on the sorting and the
    // wildcard row. Gives -1 when no row has the name.
    int rowNamed (int step, const juce::String& name)
    {
        auto* list = navigation->getList (step);
        for (int row = 0; row < list->getNumRows(); ++row)
            if (list->getView().getValue (row, "samplePacks.name") == name)
                return row;
        return -1;
    }

    void choose (int step, int row)
    {
        // Selecting a row stands in for the performer's click. The wait lets the slide finish, so
        // that the caller sees the panel at rest on its new step.
        navigation->getList (step)->getListBox().selectRow (row);
        ASSERT_TRUE (slidesEnded());
    }

    samples::Database* database = nullptr;
    juce::int64 drums = 0, bass = 0;
    // Stands before the browser, so it is destroyed after it and is there for as long as the
    // browser can ask for drawables.
    FakeBrowserSkin skin;
    std::unique_ptr<samples::DatabaseColumnNavigationComponent> navigation;
    std::unique_ptr<ScreenWindow> window;
};

} // namespace column_navigation_test

using namespace column_navigation_test;

TEST_F (DatabaseNavigationTest, SlidesToTheChosenRowsStepAndBack)
{
    build (packsThenTracks);
    ASSERT_EQ (navigation->getNumSteps(), 2) << "a step without a row template is left out";
    auto* panel = navigation->getPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (navigation->getTagName(), "databaseColumnNavigation");
    EXPECT_EQ (skin.drawablesAsked, juce::StringArray ("back.png"));
    EXPECT_EQ (navigation->getList (1)->getName(), "browser-sampleTracks");
    EXPECT_EQ (navigation->getList (0)->getView().getTableName(), "samplePacks") << "a param of a feature that is off counts not";
    // Two packs and the wildcard row.
    EXPECT_EQ (navigation->getList (0)->getNumRows(), 3);
    EXPECT_TRUE (navigation->getList (0)->getSearchField().isVisible());
    EXPECT_EQ (navigation->getCurrentStep(), 0);
    EXPECT_EQ (navigation->getList (1)->getListBox().findColour (juce::ListBox::backgroundColourId), juce::Colours::red);
    EXPECT_NE (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::backgroundColourId), juce::Colours::red)
        << "the skin's colour is for this browser only";

    choose (0, rowNamed (0, "Drums"));
    EXPECT_EQ (navigation->getCurrentStep(), 1);
    EXPECT_EQ (panel->getCurrentIndex(), 1);
    // The title is the chosen row's name with the number of rows in the list it led to.
    EXPECT_EQ (panel->getPanelTitle (1), "Drums (5)");
    EXPECT_EQ (navigation->getList (1)->getNumRows(), 5);
    // A list box reports only changes of its selection. If the row stayed selected, choosing the
    // same pack again after going back would do nothing.
    EXPECT_EQ (navigation->getList (0)->getSelectedRows().size(), 0) << "the choice is let go";

    // Choosing in the last step or in a step not shown changes nothing.
    choose (1, 2);
    // Step 0 has slid out of sight by now, so choosing Bass in it must not swap the five Drums
    // tracks in step 1 for the two of Bass.
    choose (0, rowNamed (0, "Bass"));
    EXPECT_EQ (navigation->getCurrentStep(), 1);
    EXPECT_EQ (navigation->getList (1)->getNumRows(), 5);

    ASSERT_TRUE (goBack (*panel));
    EXPECT_EQ (navigation->getCurrentStep(), 0);
    EXPECT_EQ (panel->getCurrentIndex(), 0);

    // Row 0 is the wildcard entry. It puts no condition on the pack, so the next step lists the
    // tracks of both packs: 5 + 2 = 7.
    choose (0, 0);
    EXPECT_EQ (panel->getPanelTitle (1), "All packs (7)");
    EXPECT_EQ (navigation->getList (1)->getNumRows(), 7);

    ASSERT_TRUE (goBack (*panel));
    choose (0, rowNamed (0, "Bass"));
    EXPECT_EQ (panel->getPanelTitle (1), "Bass (2)");
}

TEST_F (DatabaseNavigationTest, StepsOfOneTableEachGetTheirPanel)
{
    // Both steps list samplePacks, so a table's name is not enough to tell their panels apart.
    build (R"(<databaseColumnNavigation><param name="displayStyle" value="slider"/>
        <navigationStep><param name="tableName" value="samplePacks"/><cellTemplate><row text="{{samplePacks.name}}"/></cellTemplate></navigationStep>
        <navigationStep><param name="tableName" value="samplePacks"/><param name="navigationColumn" value="samplePacks.id"/>
          <cellTemplate><row text="{{samplePacks.name}}"/></cellTemplate></navigationStep>
        </databaseColumnNavigation>)");
    ASSERT_EQ (navigation->getPanel()->getNumPanels(), 2);
    choose (0, 1);
    EXPECT_EQ (navigation->getPanel()->getCurrentIndex(), 1);
    // The second step filters on the pack's own id, which leaves just the row chosen in the first.
    EXPECT_EQ (navigation->getList (1)->getNumRows(), 1);
}

TEST_F (DatabaseNavigationTest, ColumnsShareTheWidth)
{
    build (R"(<databaseColumnNavigation><param name="displayStyle" value="columns"/>
        <navigationStep><param name="tableName" value="samplePacks"/><cellTemplate><row/></cellTemplate></navigationStep>
        <navigationStep><param name="tableName" value="sampleSessions"/><cellTemplate><row/></cellTemplate></navigationStep>
        <navigationStep><param name="tableName" value="sampleTracks"/><cellTemplate><row/></cellTemplate></navigationStep>
        </databaseColumnNavigation>)");
    EXPECT_EQ (navigation->getPanel(), nullptr);
    ASSERT_EQ (navigation->getNumSteps(), 3);
    // The window is 400 wide and 400 / 3 is 133 in whole numbers, so the columns start at 0, 133
    // and 266 and one pixel is left over at the right.
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ (navigation->getList (step)->getBounds(), juce::Rectangle<int> (133 * step, 0, 133, 300)) << step;

    choose (0, 0);
    EXPECT_EQ (navigation->getCurrentStep(), 1) << "columns move on without a panel";
}

TEST_F (DatabaseNavigationTest, WithoutALibraryNoStepIsMade)
{
    // The fixture has already opened a library, so its instance is deleted before the empty
    // environment is set. The next one then starts without a folder to look in.
    samples::Collection::deleteInstance();
    samples::LibraryEnvironment environment;
    samples::setEnvironment (environment); // no user content folder: no library
    build (packsThenTracks);
    EXPECT_EQ (navigation->getNumSteps(), 0);
}

namespace column_navigation_test
{

/** root/ holding a/ (with deep/ and two WAV files), b/ (one WAV file), .secret/ and top.wav. */
class FilesNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = test_support::createUniqueTempFolder ("calderwave-files-navigation-");
        // Making a/deep also makes a, which has to exist before the two files are written into it.
        root.getChildFile ("a/deep").createDirectory();
        root.getChildFile ("a/one.wav").replaceWithText ("x");
        root.getChildFile ("a/two.wav").replaceWithText ("x");
        root.getChildFile ("b/three.wav").create();
        root.getChildFile (".secret").createDirectory();
        root.getChildFile ("top.wav").replaceWithText ("x");
        holder.setBounds (0, 0, 400, 300);
        // The holder is on the desktop but not yet visible, and the browser is not its child yet.
        // Tests can therefore act on the browser before it shows.
        holder.addToDesktop (0);
        navigation.setName ("files");
        navigation.setBounds (holder.getLocalBounds());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::String element (const juce::String& rootText, const juce::String& extra = {}) const
    {
        // The root goes into the attribute as it stands, so it must be text that needs no escaping
        // in XML. The extra params land inside the step, next to its filter.
        return R"(<filesColumnNavigation><param name="displayStyle" value="slider"/>
            <accessoryComponent><eject/></accessoryComponent>
            <navigationStep><param name="rootDirectory" value=")" + rootText + R"("/>
            <param name="filesFilter" value="*.wav"/>)" + extra + R"(<cellTemplate><row text="{{fileName}}"/></cellTemplate>
            </navigationStep></filesColumnNavigation>)";
    }

    void build (const juce::String& text)
    {
        navigation.applySkinElement (*juce::parseXML (text), {});
    }

    void show()
    {
        holder.setVisible (true);
        // This is the moment the browser first shows; the list it then makes is there once the
        // posted messages have run.
        holder.addAndMakeVisible (navigation);
        ASSERT_TRUE (test_support::runPostedMessages());
    }

    int rowNamed (int step, const juce::String& name)
    {
        auto& view = navigation.getList (step)->getView();
        for (int row = 0; row < view.getNumFiles(); ++row)
            if (view.getValue (row, "fileName") == name)
                return row;
        return -1;
    }

    void open (int step, const juce::String& name)
    {
        const auto row = rowNamed (step, name);
        // Stops on a missing name, so that a wrong listing is reported by name and not as a step
        // that failed to open.
        ASSERT_GE (row, 0) << name;
        navigation.getList (step)->getListBox().selectRow (row);
        ASSERT_TRUE (slidesEnded());
    }

    juce::File root;
    FakeBrowserSkin skin;
    // Declared before the browser and so destroyed after it: the browser leaves its parent while
    // that still exists.
    juce::Component holder;
    samples::FilesColumnNavigationComponent navigation;
};

} // namespace column_navigation_test

TEST_F (FilesNavigationTest, OpensFoldersDeeperReusesTheNextStepAndGoesBack)
{
    build (element (root.getFullPathName()));
    EXPECT_EQ (navigation.getNumSteps(), 0) << "nothing is listed before it shows";
    show();
    ASSERT_EQ (navigation.getNumSteps(), 1);
    auto* panel = navigation.getPanel();
    EXPECT_EQ (panel->getPanelTitle (0), root.getFileName());
    // The *.wav filter applies to files only, so the folders a and b are listed as well.
    EXPECT_EQ (navigation.getList (0)->getNumRows(), 3) << "a, b and top.wav; hidden folders stay hidden";
    ASSERT_NE (panel->getBackButton(), nullptr);

    open (0, "top.wav");
    EXPECT_EQ (navigation.getNumSteps(), 1) << "a file opens no step";

    open (0, "a");
    ASSERT_EQ (navigation.getNumSteps(), 2);
    EXPECT_EQ (navigation.getCurrentStep(), 1);
    // The count takes in folders and files alike: deep, one.wav and two.wav.
    EXPECT_EQ (panel->getPanelTitle (1), "a (3)");
    EXPECT_EQ (navigation.getList (1)->getName(), "files-" + root.getChildFile ("a").getFullPathName());
    open (1, "deep");
    EXPECT_EQ (navigation.getNumSteps(), 3);
    EXPECT_EQ (panel->getPanelTitle (2), "deep (0)");

    // Two steps back, from deep through a to the root. The lists behind the current step are kept,
    // not deleted, and the number of steps stays at 3.
    ASSERT_TRUE (goBack (*panel));
    ASSERT_TRUE (goBack (*panel));
    EXPECT_EQ (navigation.getCurrentStep(), 0);

    open (0, "b");
    EXPECT_EQ (navigation.getNumSteps(), 3) << "the next step lists the sibling";
    EXPECT_EQ (navigation.getList (1)->getView().getDirectoryText(), root.getChildFile ("b").getFullPathName());
    EXPECT_EQ (panel->getPanelTitle (1), "b (1)");
    // Only the step right after the choice is given a new folder. The one behind it still lists
    // a/deep, out of sight, until a folder chosen in step 1 takes it over.
    EXPECT_EQ (navigation.getList (2)->getView().getDirectoryText(), root.getChildFile ("a/deep").getFullPathName());
}

TEST_F (FilesNavigationTest, RootFolderAskedForBeforeShowingIsAppliedWhenItShows)
{
    build (element (root.getChildFile ("b").getFullPathName()));
    // Called before anything shows, this only has to be remembered. It wins over the folder b from
    // the skin element once the browser lists its first step.
    navigation.invokeMethod ("setRootFolder", root.getChildFile ("a").getFullPathName());
    // An unknown method name is ignored and leaves the requested folder alone.
    navigation.invokeMethod ("somethingElse", "x");
    show();
    ASSERT_EQ (navigation.getNumSteps(), 1);
    EXPECT_EQ (navigation.getList (0)->getView().getDirectoryText(), root.getChildFile ("a").getFullPathName());
    EXPECT_EQ (navigation.getPanel()->getPanelTitle (0), "a (3)");
    EXPECT_NE (navigation.getPanel()->findChildWithID ("eject"), nullptr) << "the accessory sits in the title bar";

    // Once the browser shows, a new root is applied within the call, so no messages need to run
    // before the title is read.
    navigation.invokeMethod ("setRootFolder", "{{APP_computerDrives}}");
    juce::Array<juce::File> drives;
    juce::File::findFileSystemRoots (drives);
    EXPECT_EQ (navigation.getPanel()->getPanelTitle (0), "This PC (" + juce::String (drives.size()) + ")");
    navigation.invokeMethod ("setRootFolder", "/");
    // How many entries "/" has depends on the machine, so the count behind the space is cut off
    // before comparing.
    EXPECT_EQ (navigation.getPanel()->getPanelTitle (0).upToFirstOccurrenceOf (" ", false, false), "/");
}

TEST_F (FilesNavigationTest, ListsItsFolderOnceAHiddenPaneAroundItShows)
{
    // As a skin places it: visible itself, inside a pane that is hidden until the performer opens it.
    juce::Component pane;
    pane.setBounds (holder.getLocalBounds());
    pane.addAndMakeVisible (navigation);
    build (element (root.getFullPathName()));
    holder.setVisible (true);
    // addChildComponent leaves the pane hidden. The browser's own visible flag is set all the
    // while, so that flag cannot tell it whether it is on the screen.
    holder.addChildComponent (pane);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (navigation.getNumSteps(), 0) << "nothing is listed while the pane is hidden";

    // Only the pane's flag changes here, so the browser has to notice that a parent of it has
    // begun to show.
    pane.setVisible (true);
    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_EQ (navigation.getNumSteps(), 1) << "the pane showed, and the browser listed nothing";
    EXPECT_EQ (navigation.getList (0)->getNumRows(), 3);

    // Hidden and shown again, it keeps its one list.
    pane.setVisible (false);
    pane.setVisible (true);
    EXPECT_EQ (navigation.getNumSteps(), 1);
    holder.removeChildComponent (&pane);
}

TEST_F (FilesNavigationTest, HiddenEntriesOnlyWhenAskedFor)
{
    build (element (root.getFullPathName(), R"(<param name="showHiddenFiles" value="true"/>)"));
    show();
    EXPECT_GE (rowNamed (0, ".secret"), 0);
    // A hidden folder that is listed can also be opened, like any other.
    open (0, ".secret");
    EXPECT_EQ (navigation.getNumSteps(), 2);
}

TEST_F (DatabaseNavigationTest, GoesWhileItSlidesAndWhileWritesAreOnTheirWay)
{
    build (packsThenTracks);
    // Selects the row directly, because choose would wait until the slide is over and this test
    // needs it under way.
    navigation->getList (0)->getListBox().selectRow (rowNamed (0, "Drums"));
    ASSERT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating()) << "the slide has begun";
    std::thread writer ([this] { addPack ("Keys", 3); });
    // The rows are all written once the thread has been joined, but this thread has run no
    // messages since. Whatever the writes posted to it is still waiting when the browser is
    // destroyed.
    writer.join();
    window.reset();
    navigation.reset();
    // Delivers those messages with the browser already gone; none of them may reach it any more.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (slidesEnded());

    // The library's views of the steps went with them: a new browser counts the new pack.
    build (packsThenTracks);
    // Drums, Bass, Keys and the wildcard row.
    EXPECT_EQ (navigation->getList (0)->getNumRows(), 4);
}
