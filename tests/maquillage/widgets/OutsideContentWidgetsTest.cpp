/*
 * Tests two widgets whose content comes from outside the skin: a table fed by a data source, and
 * an icon chosen by a file's path. For the table, a source is registered under an address first
 * and the markup then names that address, so the items and the layout meet at load time. Later
 * changes to the source reach the table through posted messages. The icon tests feed the path
 * through a parameter, a setter, a template argument or a control value, and check whether an icon
 * results.
 */
#include "maquillage/scripting/DataSource.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/widgets/StylableFileIconComponent.h"
#include "maquillage/widgets/StylableTableComponent.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

// PropertySet keeps its names in the order they were added, and the table tests depend on that
// order for their columns.
juce::PropertySet itemOf (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    juce::PropertySet item;

    for (const auto& [name, value] : properties)
        item.setValue (name, value);

    return item;
}

const char* const tableStyle = R"(<grid width="240" height="120" xPositionning="left" yPositionning="top"/>
  <head height="24"/><cell height="20" color="ff808080" font-height="12" font-family="Liberation Sans"/>)";

// The parameter called "unknown" is there to show that a name the table doesn't know leaves the
// rest working.
const char* const tableBody = R"(<table id="files" class="grid" dataSource="data://test/files">
  <param name="headerClass" value="head"/><param name="cellClass" value="cell"/><param name="unknown" value="x"/></table>)";

class Table : public DisplayWidgetFixture
{
protected:
    // The source is registered before any layout is loaded, so the address in the markup can be
    // resolved.
    Table() { DataSourceRegistry::getInstance().registerDataSource (&files, false); }
    ~Table() override
    {
        // The layout and its table go first, so no widget still uses the source when it is
        // unregistered and then destroyed as a member.
        LayoutManager::deleteInstance();
        DataSourceRegistry::getInstance().unregisterDataSource (&files);
    }

    StylableTableComponent& table() { return *widget<StylableTableComponent> ("files"); }

    juce::StringArray columnNames()
    {
        juce::StringArray names;
        // Passing false counts hidden columns too, and the index lookup below must pass the same
        // flag for the indices to agree.
        auto& header = table().getTable()->getHeader();

        for (int i = 0; i < header.getNumColumns (false); ++i)
            names.add (header.getColumnName (header.getColumnIdOfIndex (i, false)));

        return names;
    }

    DataSource files { "data://test/files", 0, 0 };
};

TEST_F (Table, ShowsOneColumnPerPropertyOfTheFirstItemAndAlternatingRows)
{
    files.addItem (itemOf ({ { "name", "kick.wav" }, { "size", "12" } }), false);
    files.addItem (itemOf ({ { "name", "snare.wav" }, { "size", "8" } }), false);
    files.addItem (itemOf ({ { "name", "hat.wav" }, { "size", "3" } }), false);
    load (tableStyle, tableBody);
    ASSERT_NE (widget<StylableTableComponent> ("files"), nullptr);

    EXPECT_EQ (columnNames(), juce::StringArray ({ "name", "size" }));
    EXPECT_EQ (table().getNumRows(), 3);
    EXPECT_EQ (table().getTable()->getHeaderHeight(), 24);
    EXPECT_EQ (table().getTable()->getRowHeight(), 20);
    // Rows count from 0 but columns from 1, so (1, 1) is the second item's first property and (2,
    // 2) the third item's second.
    EXPECT_EQ (table().getCellText (1, 1), "snare.wav");
    EXPECT_EQ (table().getCellText (2, 2), "3");

    // A header of 24 and rows of 20 put the row tops at 24, 44 and 64. The pixels lie 2 below each
    // top and near the right edge, where the row's background shows.
    const auto picture = snapshot (table());
    EXPECT_EQ (picture.getPixelAt (230, 24 + 2), juce::Colour (juce::Colours::white)) << "row 0";
    EXPECT_EQ (picture.getPixelAt (230, 44 + 2), juce::Colour (juce::Colours::black)) << "row 1";
    EXPECT_EQ (picture.getPixelAt (230, 64 + 2), juce::Colour (juce::Colours::white)) << "row 2";
    expectLooksLike (picture, "table-three-rows");
}

TEST_F (Table, MatchesCellsToColumnsByPosition)
{
    files.addItem (itemOf ({ { "name", "kick.wav" }, { "size", "12" } }), false);
    // This item has its properties the other way round, so its "8" lands in the column titled
    // "name". The next item has one property, which leaves its second cell empty.
    files.addItem (itemOf ({ { "size", "8" }, { "name", "snare.wav" } }), false);
    files.addItem (itemOf ({ { "name", "hat.wav" } }), false);
    load (tableStyle, tableBody);

    EXPECT_EQ (table().getCellText (1, 1), "8");
    EXPECT_EQ (table().getCellText (1, 2), "snare.wav");
    EXPECT_EQ (table().getCellText (2, 2), "");
    EXPECT_EQ (table().getCellText (7, 1), "") << "a row past the end";
    EXPECT_EQ (table().getCellText (0, 0), "") << "no column 0";
}

TEST_F (Table, RebuildsColumnsWhenTheFirstItemsPropertiesChangeWhateverTheRowCount)
{
    // Two rows and two columns: a rule comparing rows with columns would keep the old columns.
    files.addItem (itemOf ({ { "name", "kick.wav" }, { "size", "12" } }), false);
    files.addItem (itemOf ({ { "name", "snare.wav" }, { "size", "8" } }), false);
    load (tableStyle, tableBody);
    ASSERT_EQ (columnNames(), juce::StringArray ({ "name", "size" }));

    // The item count ends as it began and only the property names differ, so the names alone have
    // to trigger the rebuild.
    files.clear();
    files.addItem (itemOf ({ { "title", "Intro" }, { "bpm", "120" } }), false);
    files.addItem (itemOf ({ { "title", "Drop" }, { "bpm", "128" } }), true);
    test_support::runPostedMessages();
    EXPECT_EQ (columnNames(), juce::StringArray ({ "title", "bpm" }));

    // A further item with the same property names adds a row and leaves the columns as they are.
    files.addItem (itemOf ({ { "title", "Outro" }, { "bpm", "90" } }), true);
    test_support::runPostedMessages();
    EXPECT_EQ (columnNames(), juce::StringArray ({ "title", "bpm" }));
    EXPECT_EQ (table().getNumRows(), 3);
}

TEST_F (Table, WithoutASourceIsEmpty)
{
    load (tableStyle, R"(<table id="files" class="grid"/>)");
    ASSERT_NE (widget<StylableTableComponent> ("files"), nullptr);
    EXPECT_EQ (table().getNumRows(), 0);
    EXPECT_EQ (table().getTable()->getHeader().getNumColumns (false), 0);
    // With no source, asking for a cell gives empty text instead of failing.
    EXPECT_EQ (table().getCellText (0, 1), "");
}

TEST_F (Table, ClickingARowSelectsIt)
{
    files.addItem (itemOf ({ { "name", "kick.wav" } }), false);
    files.addItem (itemOf ({ { "name", "snare.wav" } }), false);
    load (tableStyle, tableBody);
    // The y of 54 passes the header (24) and the first row (20) and stops halfway down the second
    // row, which has index 1.
    click (table(), { 50, 24 + 20 + 10 });
    EXPECT_EQ (table().getTable()->getSelectedRow(), 1);
}

class FileIcon : public DisplayWidgetFixture
{
protected:
    // The file is written before each test, so the path points at something that exists.
    FileIcon() { folder.getChildFile ("notes.txt").replaceWithText ("cue list"); }

    StylableFileIconComponent& icon (const juce::String& id) { return *widget<StylableFileIconComponent> (id); }
    juce::String notesPath() const { return folder.getChildFile ("notes.txt").getFullPathName(); }
};

TEST_F (FileIcon, ShowsTheDesktopIconAtTheWidgetsSize)
{
    // Width and height differ on purpose: an icon sized from the height would be 64 wide instead
    // of 48.
    load ("<icon width='48' height='64' xPositionning='left' yPositionning='top'/>",
          "<fileIcon id='notes' class='icon'><param name='filePath' value='" + notesPath() + "'/></fileIcon>");
    ASSERT_NE (widget<StylableFileIconComponent> ("notes"), nullptr);
    ASSERT_TRUE (icon ("notes").getIcon().isValid());
    EXPECT_EQ (icon ("notes").getIcon().getWidth(), 48);
    EXPECT_EQ (icon ("notes").getControlValue ({}).toString(), control::ControlValue::string (notesPath()).toString());
    expectLooksLike (snapshot (icon ("notes")), "file-icon-text");
}

TEST_F (FileIcon, WithoutASizeIsThirtyTwoPixels)
{
    // This widget is built without a layout and never gets bounds, so it has no size of its own to
    // use for the icon.
    StylableFileIconComponent unsized;
    unsized.setFilePath (notesPath());
    ASSERT_TRUE (unsized.getIcon().isValid());
    EXPECT_EQ (unsized.getIcon().getWidth(), StylableFileIconComponent::defaultSize);
}

TEST_F (FileIcon, AnUnfilledPlaceholderShowsNothingUntilFilled)
{
    // The unfilled placeholder must not be treated as a path. A path to a missing file still gets
    // an icon, as the last test shows, so the text itself would produce one.
    load ("<icon width='32' height='32'/>", "<fileIcon id='clip' class='icon'><param name='filePath' value='{{clipPath}}'/></fileIcon>");
    auto& clip = icon ("clip");
    EXPECT_FALSE (clip.getIcon().isValid());
    EXPECT_TRUE (clip.hasTemplatePlaceholders());

    juce::StringArray keys;
    clip.getTemplateKeys (keys);
    EXPECT_TRUE (keys.contains ("clipPath"));

    juce::StringPairArray values;
    values.set ("clipPath", notesPath());
    // The true result reports a change, and the icon is there at once without a reload.
    EXPECT_TRUE (clip.applyTemplateArguments (values));
    EXPECT_TRUE (clip.getIcon().isValid());
}

TEST_F (FileIcon, FollowsStringControlValuesOnly)
{
    load ("<icon width='32' height='32'/>", "<fileIcon id='clip' class='icon'/>");
    auto& clip = icon ("clip");

    // The cases share one widget and depend on their order. The number shows an icon only because
    // the path before it is still in place, and the empty text then clears it.
    const struct
    {
        const char* what;
        control::ControlValue value;
        bool shows;
    } cases[] = {
        { "a path", control::ControlValue::string (notesPath()), true },
        { "a number goes to the block", control::ControlValue::integer (3), true },
        { "an empty text", control::ControlValue::string ({}), false },
        { "a missing file still has its type's icon", control::ControlValue::string ("/nowhere/track.mp3"), true },
    };

    for (const auto& c : cases)
    {
        clip.setControlValue ({}, c.value);
        EXPECT_EQ (clip.getIcon().isValid(), c.shows) << c.what;
    }
}

} // namespace
