/*
 * Checks how the factory gives controllers ids and files, and how lists keep ids apart, load a
 * folder, place grouped controllers and tell listeners. The fixture swaps the factory's random id
 * source for a queue, so a test decides which id is tried next. The factory is one shared
 * instance, so the fixture gives it a fresh folder at the start and its own id source back at the
 * end. Controllers made here get a mapping file, which is why clashes can be tested on disk as
 * well as in memory.
 */
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/KeyboardControllerList.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace controller_list_test
{

using control::ControllerInfo;

/** A factory over a fresh data folder, handing out the ids a test chooses. */
class ControllerListTest : public ::testing::Test
{
protected:
    ControllerListTest()
    {
        factory.initialise (folder);
        // Queued ids are handed out first; once the queue is empty, real random ids follow, so a
        // factory that turns down every queued id still gets an answer.
        factory.randomIds = [this] { return ids.empty() ? control::ControllerFactory::makeRandomId() : next(); };
    }

    ~ControllerListTest() override
    {
        // The callback holds a pointer to this fixture while the factory outlives it, so it must
        // be replaced before the fixture goes.
        factory.randomIds = &control::ControllerFactory::makeRandomId;
        folder.deleteRecursively();
    }

    // Takes ids from the front, in the order they were queued. The queue must not be empty; the
    // callback checks that first.
    std::int32_t next()
    {
        const auto id = ids.front();
        ids.erase (ids.begin());
        return id;
    }

    core::Ref<control::Controller> make (std::int32_t id, const char* model = "Model", const char* maker = "")
    {
        // The id is queued just before the factory asks for one. It becomes the controller's id if
        // the queue was empty before and the id is free.
        ids.push_back (id);
        ControllerInfo info;
        info.setProperty (ControllerInfo::model, model);
        info.setProperty (ControllerInfo::manufacturer, maker);
        return factory.createController (0, info, nullptr);
    }

    // Names in list order. Passing true to size counts the secondary controllers too, so none is
    // left out.
    static juce::StringArray models (const control::ControllerList& list)
    {
        juce::StringArray names;

        for (int i = 0; i < list.size (true); ++i)
            names.add (list.getController (i)->getDocument().getInfo().getProperty (ControllerInfo::model));

        return names;
    }

    const juce::File folder = test_support::createUniqueTempFolder ("controller-lists-");
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    std::vector<std::int32_t> ids;
};

TEST_F (ControllerListTest, TheFactoryKeepsOneFolderPerKindAndNamesFilesById)
{
    EXPECT_EQ (factory.getFolder (0), folder.getChildFile ("Controllers").getChildFile ("Keyboard"));
    EXPECT_TRUE (factory.getFolder (1).isDirectory());
    // The id appears in the file name as a signed decimal number, so a minus sign can come first.
    EXPECT_EQ (factory.getMappingFile (0, -1845396963).getFileName(), "-1845396963.mappings");

    const auto blocked = folder.getChildFile ("blocked");
    // A plain file where the data folder should be keeps the kind folders from being created below
    // it.
    blocked.replaceWithText ("a file, not a folder");
    // A second factory, so that the shared one keeps its working folder.
    control::ControllerFactory other;
    other.initialise (blocked);
    EXPECT_FALSE (other.getFolder (0).exists());
    EXPECT_EQ (other.getMappingFile (0, 1), juce::File());
    EXPECT_EQ (other.newController (0), nullptr) << "nowhere to save it";
}

TEST_F (ControllerListTest, ANewControllerNeverTakesTheFileOfAnother)
{
    const auto first = make (7, "First");
    ASSERT_NE (first, nullptr);
    // The first two tries meet 7.mappings, which exists already, so 8 is the first id that can be
    // used.
    ids = { 7, 7, 8 };
    const auto second = factory.newController (0);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getDocument().getId(), 8);
    second->getDocument().setChangedFlag (true);
    // Had the second controller taken id 7, this save would have replaced the first one's file,
    // and reading it again below would show that.
    second->getDocument().save (false, false);

    control::XmlControllerDocument reread (factory.getMappingFile (0, 7), 0, false);
    EXPECT_EQ (reread.getInfo().getProperty (ControllerInfo::model), "First") << "7.mappings is still the first controller's";
}

TEST_F (ControllerListTest, ClashingIdsAreRenumberedAndRewrittenWhenLoaded)
{
    // The returned controllers are dropped at once; what the test needs from them is the files
    // 5.mappings and 9.mappings.
    make (5, "Five");
    make (9, "Nine");
    // A copied file: the same id under another name.
    factory.getMappingFile (0, 5).copyFileTo (factory.getFolder (0).getChildFile ("copy.mappings"));
    factory.getFolder (0).getChildFile ("notes.txt").replaceWithText ("not a mapping file");
    factory.getFolder (0).getChildFile ("broken.mappings").replaceWithText ("<main>");
    factory.getMappingFile (1, 3).replaceWithText ("");   // the MIDI folder is another list's
    // A file that says no kind is of no list, and is left as it is.
    const juce::String noKind (R"(<main><version major="1" minor="0"/><controller><id ID="77"/><properties Model="No kind"/><icon/>
        <mappings><input-mappings/><output-mappings/></mappings></controller></main>)");
    const auto noKindFile = factory.getFolder (0).getChildFile ("no-kind.mappings");
    noKindFile.replaceWithText (noKind);
    // Read back from the file instead of using noKind itself, because writing text may change its
    // line endings.
    const auto noKindText = noKindFile.loadFileAsString();

    control::KeyboardControllerList list;
    // Three remain: the two with id 5 and the one with id 9. This must hold before the loop below,
    // which uses three entries without checking them.
    ASSERT_EQ (list.size (true), 3) << models (list).joinIntoString (",");
    std::set<std::int32_t> seen;

    for (int i = 0; i < 3; ++i)
        seen.insert (list.getController (i)->getDocument().getId());

    // 9 is the largest id, so the clashing one becomes 10. Comparing sets leaves open which of the
    // two files keeps the 5.
    EXPECT_EQ (seen, (std::set<std::int32_t> { 5, 9, 10 })) << "the second five becomes the largest plus one";
    EXPECT_EQ (noKindFile.loadFileAsString(), noKindText);

    control::KeyboardControllerList again;
    std::set<std::int32_t> reloaded;

    for (int i = 0; i < again.size (true); ++i)
        reloaded.insert (again.getController (i)->getDocument().getId());

    EXPECT_EQ (reloaded, seen) << "the renumbered file was written at once";
}

TEST_F (ControllerListTest, IdsStayUniqueAmongThePrimaryControllers)
{
    control::ControllerList list;
    list.add (make (-1), false, true, false);
    EXPECT_EQ (list.nextFreeId(), 0) << "all bits set: the gap search finds none";
    list.add (make (5), false, true, false);
    list.add (make (0), false, true, false);
    // With -1, 5 and 0 listed, one more than the largest signed id would be 6. The answer is 1,
    // the first free id counting up from -1.
    EXPECT_EQ (list.makeUniqueId (-1), 1) << "the gap after -1 is 0, which is taken";

    list.add (make (-1), false, true, false);
    std::set<std::int32_t> primary;

    // Passing false counts primary controllers alone. They come first in the list, so these
    // indexes reach no secondary one.
    for (int i = 0; i < list.size (false); ++i)
        primary.insert (list.getController (i)->getDocument().getId());

    EXPECT_EQ (primary.size(), 4u) << "no two primary controllers share an id";

    auto secondary = make (500), twin = make (501);
    // The twin is made with an id of its own and then given the repeated one directly.
    twin->getDocument().setId (500);
    // The second argument makes a controller secondary.
    list.add (secondary, true, true, false);
    list.add (twin, true, true, false);
    EXPECT_EQ (twin->getDocument().getId(), 500) << "secondary controllers may repeat ids among themselves";
    EXPECT_EQ (list.findById (500), secondary);
    // The four primary controllers take indexes 0 to 3 and the secondary ones 4 and 5, so index 6
    // below is past the end and gives null.
    EXPECT_EQ (list.indexOf (twin.get()), 5);
    EXPECT_EQ (list.size (false), 4);
    EXPECT_EQ (list.getController (6), nullptr);
}

TEST_F (ControllerListTest, BuiltInControllersAreRenumberedButNeverSaved)
{
    control::ControllerList list;
    // The same id as in the text below, where it is written unsigned: 2449570333 - 4294967296 =
    // -1845396963. Adding the built-in controller therefore causes a clash.
    list.add (make (-1845396963), false, true, false);
    const juce::String text (R"(<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="2449570333"/><properties Model="Built"/>
        <icon/><mappings><input-mappings/><output-mappings/></mappings></controller></main>)");
    auto builtIn = factory.createBuiltinController (text.toRawUTF8(), text.getNumBytesAsUTF8());
    list.add (builtIn, false, true, false);
    EXPECT_NE (builtIn->getDocument().getId(), -1845396963);
    EXPECT_TRUE (builtIn->isBuiltin());
    EXPECT_EQ (builtIn->getDocument().getFile(), juce::File());
    // The one file belongs to the controller made first. Renumbering the built-in one changed it
    // in memory alone.
    EXPECT_EQ (factory.getFolder (0).getNumberOfChildFiles (juce::File::findFiles), 1) << "no file for the built-in one";
    EXPECT_FALSE (factory.deleteControllerFile (*builtIn));
}

TEST_F (ControllerListTest, GroupedControllersLandBeforeTheirModelOrMaker)
{
    control::ControllerList list;
    list.add (make (1, "Alpha", "Zentrova"), false, true, false);
    list.add (make (2, "Beta", "Other"), false, true, false);
    list.add (make (3, "Gamma", "Zentrova"), false, true, false);
    // The last argument asks for grouped placement. The maker is compared without its outer
    // spaces, so Delta goes before Alpha, the first from Zentrova. In the same way " Beta" goes
    // before Beta by its model. Epsilon matches no model, and its empty maker does not group it
    // with " Beta", whose maker is empty too, so it goes to the end.
    list.add (make (4, "Delta", " Zentrova "), false, true, true);
    list.add (make (5, " Beta", ""), false, true, true);
    list.add (make (6, "Epsilon", ""), false, true, true);
    EXPECT_EQ (models (list), juce::StringArray ({ "Delta", "Alpha", " Beta", "Beta", "Gamma", "Epsilon" }));

    struct Counter : control::ControllerListBaseListener
    {
        void listChanged (control::ControllerListBase*) override { ++count; }
        int count = 0;
    } counter;

    // Added after the list is filled, so the count starts with the removal.
    list.addListener (&counter);
    // Alpha, at index 1 behind Delta. The reference keeps it alive for the second remove and the
    // checks on its file.
    const auto gone = list.getController (1);
    list.remove (gone.get());
    list.remove (gone.get());
    EXPECT_EQ (counter.count, 1) << "removing what is not listed tells nothing";
    EXPECT_EQ (list.indexOf (gone.get()), -1);

    // Taking a controller off the list left its file in place; deleting the file is a separate
    // step.
    ASSERT_TRUE (factory.deleteControllerFile (*gone));
    EXPECT_FALSE (factory.getMappingFile (0, 1).exists());
    EXPECT_FALSE (gone->getDocument().hasChangedSinceSaved());

    list.infoEditor = [] (ControllerInfo& info, juce::LookAndFeel*) { info.setProperty (ControllerInfo::model, "Edited"); return true; };
    EXPECT_TRUE (list.editInfo (*list.getController (0), nullptr));
    EXPECT_EQ (list.getController (0)->getDocument().getInfo().getProperty (ControllerInfo::model), "Edited");
    // One call for the removal and one for the confirmed edit.
    EXPECT_EQ (counter.count, 2);
    // The counter is destroyed before the list, so it must be taken off first.
    list.removeListener (&counter);
}

} // namespace controller_list_test
