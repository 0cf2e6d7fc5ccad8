/*
 * Checks how controller mapping documents are read, refused, changed and saved, and how their
 * icons are brought to 64 by 64 pixels. The document tests build a mapping text with one part
 * varied, load it through a file in a temporary folder or straight from memory, and look at the
 * properties, id and mappings that result. A refused text shows up as a document still at its
 * defaults, id 0 and an empty model, so those two values serve as the sign of refusal. The
 * built-in keyboard controllers go through the same reading, and the icon test works on the
 * properties object alone.
 */
#include "mapping/KeyboardEvent.h"
#include "mapping/control/BuiltInControllers.h"
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/CustomController.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace controller_document_test
{

using control::ControllerInfo;
using control::XmlControllerDocument;

/** A mapping file of the given version, kind, id and icon text, with one keyboard entry. */
juce::String mappingFile (const juce::String& version = R"(major="1" minor="0")", const juce::String& kind = R"(kind="keyboard")",
                          const juce::String& id = "2449570333", const juce::String& icon = {})
{
    // The version and kind texts are pasted in as whole attribute lists, so a case can give odd
    // attributes or none at all. An empty icon leaves out the Data attribute altogether instead of
    // writing it empty.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<main><version )" + version + "/><controller " + kind + R"(><id ID=")" + id + R"("/>
<properties Model="Pad 8" Manufacturer="Zentrova" Version="1.2"/><icon)" + (icon.isEmpty() ? juce::String() : " Data=\"" + icon + "\"")
         + R"(/><mappings><input-mappings><mapping control="fam(Deck)[0x1].Play"><keyboard keys="P"/><preset name="Holder Button"/></mapping>
</input-mappings><output-mappings/></mappings></controller></main>)";
}

// GoogleTest builds a new fixture for each test, so no test sees the files of another. Documents
// local to a test body are destroyed before the fixture is, so a save made at their destruction
// still finds the folder there.
class ControllerDocumentTest : public ::testing::Test
{
protected:
    ~ControllerDocumentTest() override { folder.deleteRecursively(); }

    // Gives the text to a document by way of a real file, with the whole content read at once (the
    // last argument). The kind is the one the caller expects; a file of another kind is refused.
    std::unique_ptr<XmlControllerDocument> read (const juce::String& text, int kind = XmlControllerDocument::keyboardKind)
    {
        // Every call reuses this one name, so a second read in a test replaces the file behind the
        // document of the first.
        const auto file = folder.getChildFile ("read.mappings");
        file.replaceWithText (text);
        return std::make_unique<XmlControllerDocument> (file, kind, false);
    }

    const juce::File folder = test_support::createUniqueTempFolder ("controller-documents-");
};

TEST_F (ControllerDocumentTest, AFileIsReadWithItsIdPropertiesAndMappings)
{
    const auto document = read (mappingFile());
    EXPECT_EQ (document->getKind(), 0);
    // The file says 2449570333, and 2449570333 - 4294967296 = -1845396963: the same 32 bits taken
    // as signed.
    EXPECT_EQ (document->getId(), -1845396963) << "an ID above the signed range comes back negative";
    EXPECT_EQ (document->getInfo().getProperty (ControllerInfo::model), "Pad 8");
    EXPECT_EQ (document->getInfo().getProperty (ControllerInfo::publisher), "") << "absent properties keep their text";
    EXPECT_EQ (document->getDocumentTitle(), "Pad 8(Zentrova)");
    ASSERT_NE (document->getInputMappings(), nullptr);
    EXPECT_EQ (document->getInputMappings()->getNumChildElements(), 1);
    EXPECT_FALSE (document->hasChangedSinceSaved());

    document->setId (document->getId());
    document->setChangedFlag (true);
    // Both arguments are false so that the toolkit neither asks for a file name nor shows a
    // message box, which would hold up an unattended run.
    ASSERT_TRUE (document->save (false, false) == juce::FileBasedDocument::savedOk);
    const auto written = juce::parseXML (document->getFile());
    ASSERT_NE (written, nullptr);
    // The id is written in its signed form, so the reader has to accept negative numbers as well
    // as those above the signed range.
    EXPECT_EQ (written->getChildByName ("controller")->getChildByName ("id")->getStringAttribute ("ID"), "-1845396963");
    EXPECT_FALSE (written->getChildByName ("controller")->getChildByName ("icon")->hasAttribute ("Data")) << "no icon, no data";
    const auto* properties = written->getChildByName ("controller")->getChildByName ("properties");
    // The file read had three of these attributes, so the other four come from the document
    // itself. The check of index 6 also pins HiRes as the last one written.
    ASSERT_EQ (properties->getNumAttributes(), 7) << "every property written, empty ones too";
    EXPECT_EQ (properties->getAttributeName (6), "HiRes");
    // This count has to come before the hard link below, which adds a second name to the folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "the temporary file is gone";

    // A save writes a new file and moves it over the old one: the old file itself is never written
    // into, so a second name for it still holds the old text whole.
    const auto before = folder.getChildFile ("before.mappings");
    // A hard link shares the file's content instead of copying it, so a save that wrote in place
    // would show its new text under this name too.
    ASSERT_EQ (::link (document->getFile().getFullPathName().toRawUTF8(), before.getFullPathName().toRawUTF8()), 0);
    const auto oldText = before.loadFileAsString();
    document->setId (7);
    document->setChangedFlag (true);
    ASSERT_TRUE (document->save (false, false) == juce::FileBasedDocument::savedOk);
    EXPECT_EQ (before.loadFileAsString(), oldText);
    EXPECT_TRUE (document->getFile().loadFileAsString().contains ("ID=\"7\""));
}

TEST_F (ControllerDocumentTest, VersionsAndKindsDecideWhatIsRead)
{
    // The kind is what the document is told to expect, with -1 for unknown; the flag says whether
    // the text should be taken in.
    struct Case
    {
        const char* name;
        juce::String text;
        int documentKind;
        bool read;
    };

    // Minor numbers are judged by their major: 1.7 is read but 2.3 is not. The cases passing {}
    // have a version element without numbers, which the "no numbers" case shows to be readable, so
    // their outcome rests on the kind alone.
    const Case cases[] = {
        { "1.0", mappingFile(), 0, true },
        { "1.7", mappingFile (R"(major="1" minor="7")"), 0, true },
        { "2.0", mappingFile (R"(major="2" minor="0")"), 0, true },
        { "2.3", mappingFile (R"(major="2" minor="3")"), 0, false },
        { "no numbers", mappingFile (""), 0, true },
        { "a number with junk", mappingFile (R"(major="1x" minor="0")"), 0, false },
        { "a negative version", mappingFile (R"(major="-1" minor="0")"), 0, false },
        { "a MIDI file for the keyboard", mappingFile ({}, R"(kind="midi")"), 0, false },
        { "no kind, kind known", mappingFile ({}, ""), 0, false },
        { "no kind, kind unknown", mappingFile ({}, ""), -1, true },
    };

    for (const auto& c : cases)
    {
        const auto document = read (c.text, c.documentKind);
        EXPECT_EQ (document->getInfo().getProperty (ControllerInfo::model) == "Pad 8", c.read) << c.name;
    }

    EXPECT_EQ (read (mappingFile ({}, ""), -1)->getKind(), -1) << "the kind stays unknown";

    // A first pass that only learns the kind, as a controller folder is loaded, then the whole read.
    const auto file = folder.getChildFile ("kind.mappings");
    file.replaceWithText (mappingFile());
    // With the last argument true the constructor stops once it has the kind, and loadFully() does
    // the rest from the same file.
    XmlControllerDocument twice (file, XmlControllerDocument::unknownKind, true);
    EXPECT_EQ (twice.getKind(), 0);
    EXPECT_EQ (twice.getId(), 0) << "the first pass sets nothing but the kind";
    EXPECT_EQ (twice.getInfo().getProperty (ControllerInfo::model), "");
    ASSERT_TRUE (twice.loadFully());
    EXPECT_EQ (twice.getId(), -1845396963);
    EXPECT_EQ (twice.getInfo().getProperty (ControllerInfo::model), "Pad 8");
}

TEST_F (ControllerDocumentTest, HostileFilesAreRefusedWithoutChangingTheDocument)
{
    // The number before the dot is the claimed byte count. Four characters carry three bytes at
    // most, so a reader that trusted the count would allocate two billion bytes for them.
    const auto huge = "2000000000.AAAA";
    const juce::String overlong ("<main><version/><controller kind=\"keyboard\"><id ID=\"1\"/><properties Model=\"\xc0\x80\"/>");
    // A parser that calls itself for each element would go 100000 calls deep here and could run
    // out of stack.
    const juce::String deep = juce::String::repeatedString ("<a>", 100000);

    // The two range cases lie one past each end of what is accepted: 4294967295 is the largest
    // unsigned 32-bit value and -2147483648 the smallest signed one.
    const std::pair<const char*, juce::String> cases[] = {
        { "junk before", "junk" + mappingFile() },
        { "a declared entity", "<!DOCTYPE main [<!ENTITY a \"aaaa\">]>" + mappingFile() },
        { "an icon claiming two gigabytes", mappingFile ({}, R"(kind="keyboard")", "1", huge) },
        { "an icon count with junk", mappingFile ({}, R"(kind="keyboard")", "1", "12x.AAAA") },
        { "an id with junk", mappingFile ({}, R"(kind="keyboard")", "12abc") },
        { "an id past 32 bits", mappingFile ({}, R"(kind="keyboard")", "4294967296") },
        { "an id below 32 bits", mappingFile ({}, R"(kind="keyboard")", "-2147483649") },
        { "deep nesting", deep },
        { "empty", "" },
        { "another root", "<controller/>" },
    };

    for (const auto& [name, text] : cases)
    {
        // Several of these texts carry a good model or id beside the bad part. Both must stay at
        // their defaults, so a refusal may not leave the document half filled.
        const auto document = read (text);
        EXPECT_EQ (document->getInfo().getProperty (ControllerInfo::model), "") << name;
        EXPECT_EQ (document->getId(), 0) << name;
    }

    // An icon of seven bytes that begin like a PNG: the toolkit's PNG reader crashed on it.
    const auto cutIcon = read (mappingFile ({}, R"(kind="keyboard")", "1", "7.IBkSG0>R"));
    // An icon whose count is malformed refuses the file, as above; one that is merely no usable
    // picture costs only the icon.
    EXPECT_EQ (cutIcon->getInfo().getProperty (ControllerInfo::model), "Pad 8") << "the rest of the file is read";
    EXPECT_FALSE (cutIcon->getInfo().getIcon().isValid());

    // Bytes that are not strict UTF-8 never become text.
    const auto file = folder.getChildFile ("overlong.mappings");
    file.replaceWithData (overlong.toRawUTF8(), overlong.getNumBytesAsUTF8());
    // The bytes C0 80 are an overlong form of the zero character, which strict UTF-8 forbids. The
    // rest is complete and has id 1, so an id of 0 below can be put down to these two bytes.
    const char bytes[] = "<main><version/><controller kind=\"keyboard\"><id ID=\"1\"/><properties Model=\"\xc0\x80\"/><icon/>"
                         "<mappings><input-mappings/><output-mappings/></mappings></controller></main>";
    // One less than the array's size, to keep the literal's closing zero byte out of the file.
    file.replaceWithData (bytes, sizeof (bytes) - 1);
    XmlControllerDocument document (file, 0, false);
    EXPECT_EQ (document.getId(), 0);

    XmlControllerDocument fromText (bytes, sizeof (bytes) - 1, true);
    EXPECT_EQ (fromText.getId(), 0);
}

TEST_F (ControllerDocumentTest, ChangesAreSavedOnceAfterTheLastAndAtDestructionWhenPending)
{
    const auto file = folder.getChildFile ("saved.mappings");
    {
        XmlControllerDocument document (file, 0, false);
        // This is a copy, so a changed property reaches the document only through setInfo().
        auto info = document.getInfo();
        info.setProperty (ControllerInfo::model, "First");
        document.setInfo (info);
        EXPECT_TRUE (document.isSavePending());
        info.setProperty (ControllerInfo::model, juce::String::fromUTF8 ("Second \xc3\xa9"));
        document.setInfo (info);
        // The file was never created, and the toolkit reports size 0 for a file that does not
        // exist. The end of this block destroys the document with its save still pending, which is
        // what writes the second model.
        EXPECT_EQ (file.getSize(), 0) << "nothing written before the delay";
    }

    XmlControllerDocument again (file, 0, false);
    EXPECT_EQ (again.getInfo().getProperty (ControllerInfo::model), juce::String::fromUTF8 ("Second \xc3\xa9"));

    XmlControllerDocument builtIn (mappingFile().toRawUTF8(), mappingFile().getNumBytesAsUTF8(), true);
    builtIn.setInputMappings (juce::XmlElement ("input-mappings"), true);
    EXPECT_FALSE (builtIn.isSavePending()) << "read-only documents never save";
    EXPECT_FALSE (builtIn.hasChangedSinceSaved());
}

TEST_F (ControllerDocumentTest, TheBuiltInKeyboardControllersHoldTheirEntriesEachWithAKeyOfItsOwn)
{
    mapping_test::KeyboardWorld world;
    struct Expected
    {
        const char* model;
        // Signed, as getId() returns it.
        std::int32_t id;
        int entries;
    };

    // The QWERTY one has "=" for a faster tempo too; the AZERTY one has it for a column's mute.
    // Both have Escape to stop every pad at once, and Ctrl+F for the full-screen output.
    for (const auto& [model, id, entries] : { Expected { "PC QWERTY", -1845396963, 93 }, Expected { "PC AZERTY", -1915862375, 92 } })
    {
        const auto* file = control::findBuiltInController (model);
        ASSERT_NE (file, nullptr) << model;
        XmlControllerDocument document (reinterpret_cast<const char*> (file->bytes), (size_t) file->size, true);
        EXPECT_EQ (document.getKind(), 0);
        EXPECT_EQ (document.getId(), id);
        EXPECT_EQ (document.getInfo().getProperty (ControllerInfo::model), model);
        EXPECT_EQ (document.getInfo().getProperty (ControllerInfo::manufacturer), "Generic");
        EXPECT_EQ (document.getInfo().getIcon().getWidth(), 64);
        const auto* input = document.getInputMappings();
        ASSERT_NE (input, nullptr);
        EXPECT_EQ (input->getNumChildElements(), entries) << model;
        // A set drops duplicates, so its size equals the number of entries only if no two share a
        // key. For 93 entries with one key used twice it would be 92.
        std::set<std::uint32_t> keys;

        for (const auto* entry : input->getChildIterator())
        {
            control::KeyboardEvent event;
            ASSERT_TRUE (event.readXml (*entry->getChildByName ("keyboard"))) << entry->toString();
            keys.insert (event.getKey());
            // Each entry's preset has to be one the keyboard world knows by name.
            EXPECT_NE (world.preset (entry->getChildByName ("preset")->getStringAttribute ("name").toRawUTF8()), nullptr);
        }

        EXPECT_EQ ((int) keys.size(), entries) << model << ": every entry has a key of its own";
    }

    EXPECT_EQ (control::findBuiltInController ("PC DVORAK"), nullptr);
}

TEST (ControllerInfoTest, IconsAreNormalisedToSixtyFourSquare)
{
    struct Case
    {
        int width, height;
        juce::Point<int> probe;   // a pixel of the result that must be set
        juce::Point<int> empty;   // and one that must stay clear (-1: none)
    };

    // Of these sizes, a side under 64 is centred and a longer side beside it is cropped, without
    // scaling: 100 by 40 keeps columns 18 to 81 and starts at row (64 - 40) / 2 = 12. Only 200 by
    // 300, over 64 both ways, is scaled.
    const Case cases[] = {
        { 64, 64, { 0, 0 }, { -1, -1 } },
        { 20, 10, { 22, 27 }, { 21, 26 } },     // centred at (22, 27)
        { 100, 40, { 0, 12 }, { 0, 11 } },     // central 64 columns, rows from 12
        { 40, 100, { 12, 0 }, { 11, 0 } },
        { 200, 300, { 0, 0 }, { -1, -1 } },    // a square crop scaled down fills all
    };

    for (const auto& c : cases)
    {
        // The last argument clears the new image to transparent, so any alpha in the result comes
        // from the red.
        juce::Image source (juce::Image::ARGB, c.width, c.height, true);
        source.clear (source.getBounds(), juce::Colours::red);
        ControllerInfo info;
        info.setIcon (source);
        ASSERT_EQ (info.getIcon().getWidth(), 64) << c.width << "x" << c.height;
        ASSERT_EQ (info.getIcon().getHeight(), 64);
        EXPECT_GT (info.getIcon().getPixelAt (c.probe.x, c.probe.y).getAlpha(), 0) << c.width << "x" << c.height;

        if (c.empty.x >= 0)
            EXPECT_EQ (info.getIcon().getPixelAt (c.empty.x, c.empty.y).getAlpha(), 0) << c.width << "x" << c.height;
    }

    // Only the part that must be kept is painted: a crop of another part would leave a corner clear.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> crops[] = { { { 0, 0, 100, 40 }, { 18, 0, 64, 40 } },
                                                                             { { 0, 0, 200, 300 }, { 0, 50, 200, 200 } } };

    for (const auto& [size, kept] : crops)
    {
        juce::Image source (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        // For 100 by 40 a crop starting at column 17 would leave the result's column 0 clear, and
        // one starting at 19 its column 63.
        source.clear (kept, juce::Colours::red);
        ControllerInfo cropped;
        cropped.setIcon (source);
        // The first row the picture covers: 12 for a height of 40, which puts its last row at 63 -
        // 12 = 51, and 0 for a height of 300.
        const int top = size.getHeight() < 64 ? (64 - size.getHeight()) / 2 : 0;

        for (const auto corner : { juce::Point<int> (0, top), juce::Point<int> (63, top), juce::Point<int> (0, 63 - top), juce::Point<int> (63, 63 - top) })
            EXPECT_GT (cropped.getIcon().getPixelAt (corner.x, corner.y).getAlpha(), 0) << size.toString() << " at " << corner.toString();
    }

    ControllerInfo info;
    info.setIcon (juce::Image());
    EXPECT_FALSE (info.getIcon().isValid());
    info.setProperty (ControllerInfo::model, "Mine");
    // Defaults fill in what is not set: the model given above stays, version and HiRes get a text,
    // and an icon takes the place of the invalid one. The PC device stays empty even so.
    info.setDefaults();
    EXPECT_EQ (info.getProperty (ControllerInfo::model), "Mine");
    EXPECT_EQ (info.getProperty (ControllerInfo::version), "0.0");
    EXPECT_EQ (info.getProperty (ControllerInfo::hiRes), "off");
    EXPECT_EQ (info.getProperty (ControllerInfo::pcDevice), "");
    EXPECT_EQ (info.getIcon().getWidth(), 64);
}

} // namespace controller_document_test
