/*
 * Checks how a look-and-feel catalogue turns XML into colour sets, fonts and icon texts, and how a
 * set reaches a JUCE LookAndFeel by name. The fixture registers a few colour ids and empties the
 * shared catalogue and console; a test then loads text or a skin's file and asks for the results.
 * Sets resolve in file order, so a base has to stand before the set deriving from it. Applying may
 * come before loading, because the catalogue remembers the name a look-and-feel was given.
 */
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/lookandfeel/ColourIdRegistry.h"
#include "maquillage/lookandfeel/LookAndFeelCatalog.h"
#include "../layout/PaintingTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace LookAndFeelCatalogTest
{

using PaintingTestSupport::consoleHas;

// Knows just two names, so the Unknown::colourId entry in the text below has no id to resolve to.
class TestColourIds : public ColorIdProvider
{
public:
    ColourIds& getColourIds() override
    {
        ids.set ("Label::textColourId", juce::Label::textColourId);
        ids.set ("TextButton::buttonColourId", juce::TextButton::buttonColourId);
        return ids;
    }

private:
    ColourIds ids;
};

// The order and spelling carry the cases: early stands before its base, acent matches no
// definition, and dark defines white a second time.
const char* const catalogueText = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<lookAndFeelCalatog>
  <lookAndFeel id="early" name="early" derives="base">
    <colors><Label::textColourId color="ff00ff00"/></colors>
  </lookAndFeel>
  <lookAndFeel id="base" name="lookAndFeel">
    <colorDefinitions>
      <color name="white" value="ffffffff"/>
      <color name="accent" value="darker(ff4080c0, 0.5)"/>
    </colorDefinitions>
    <colors>
      <Label::textColourId color="colorDefinitions:white"/>
      <TextButton::buttonColourId color="colorDefinitions:acent"/>
      <Unknown::colourId color="ff123456"/>
    </colors>
    <fonts><font platform="linux">Liberation Sans</font><font platform="windows">Other</font></fonts>
    <icons active="true">
      <play icon="shape&amp;colorDefinitions:white&amp;rest"/>
      <stop icon="colorDefinitions:white"/>
    </icons>
    <icons><hidden icon="x"/></icons>
  </lookAndFeel>
  <lookAndFeel id="derived" name="dark" derives="base">
    <colorDefinitions><color name="white" value="ff000000"/></colorDefinitions>
    <colors><TextButton::buttonColourId color="colorDefinitions:white"/></colors>
  </lookAndFeel>
</lookAndFeelCalatog>)xml";

class LookAndFeelCatalogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ColourIdRegistry::add (ids);
        // The catalogue and the console are singletons shared by the tests; a message left by an
        // earlier test would satisfy consoleHas.
        catalogue().clear();
        DeveloperConsole::getInstance().clear();
    }

    void TearDown() override { catalogue().clear(); }

    static LookAndFeelCatalog& catalogue() { return LookAndFeelCatalog::getInstance(); }

    TestColourIds ids;
};

TEST_F (LookAndFeelCatalogFixture, SetsResolveDefinitionsAndDerive)
{
    catalogue().loadFromText (catalogueText);

    // "derives" naming a later set gets nothing from it.
    EXPECT_EQ (catalogue().getColours ("early")->size(), 1);

    const auto base = catalogue().getColours ("lookAndFeel");
    ASSERT_TRUE (base.has_value());
    // Three colours are listed but two remain: the entry with an unknown id is dropped, while the
    // one with an unknown definition stays and turns black.
    ASSERT_EQ (base->size(), 2);
    // Adding 0 makes the enumerator an int, so std::pair deduces the type of the array's elements
    // and the two can be compared.
    EXPECT_EQ ((*base)[0], std::pair (juce::Label::textColourId + 0, juce::Colours::white));
    EXPECT_EQ ((*base)[1].second, juce::Colours::black);
    EXPECT_TRUE (consoleHas ("Unknown color definition: colorDefinitions:acent"));
    EXPECT_EQ (catalogue().getColourDefinition ("lookAndFeel", "colorDefinitions:accent"), juce::Colour (0xff4080c0).darker (0.5f));
    EXPECT_EQ (catalogue().findByName ("lookAndFeel")->fontName, "Liberation Sans");

    // A derived set keeps its base's definitions first, and its own colours come last.
    EXPECT_EQ (catalogue().getColourDefinition ("dark", "colorDefinitions:white"), juce::Colours::white);
    // The base makes the button black and dark makes it white; dark's own entry has to come last
    // to win when the set is applied.
    EXPECT_EQ (catalogue().getColours ("dark")->getLast().first, juce::TextButton::buttonColourId);
    EXPECT_EQ (catalogue().findByName ("dark")->fontName, "");
    EXPECT_EQ (catalogue().findById ("derived"), catalogue().findByName ("dark"));
    EXPECT_EQ (catalogue().getColourDefinition ("missing", "colorDefinitions:white"), juce::Colours::black);

    // The parser decodes the escaped ampersands, and an ampersand ends a reference. Only the
    // reference is replaced, by the colour's six RGB digits without alpha: ffffffff becomes
    // FFFFFF.
    EXPECT_EQ (catalogue().getIconPath ("play"), "shape&FFFFFF&rest");
    EXPECT_EQ (catalogue().getIconPath ("stop"), "FFFFFF");
    EXPECT_EQ (catalogue().getIconPath ("hidden"), "");

    catalogue().clear();
    EXPECT_EQ (catalogue().getIconPath ("play"), "");
    EXPECT_EQ (catalogue().findByName ("lookAndFeel"), nullptr);
}

TEST_F (LookAndFeelCatalogFixture, NamesAppliedBeforeTheirSetAreAppliedWhenItComes)
{
    juce::LookAndFeel_V4 lookAndFeel;
    const auto before = lookAndFeel.findColour (juce::Label::textColourId);
    // No set of this name is loaded yet, so the colour stays as it was, but the request is kept
    // and carried out by the load below.
    catalogue().applyTo (lookAndFeel, "lookAndFeel", true);
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), before);

    catalogue().loadFromText (catalogueText);
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f))->getName(), "Liberation Sans");

    // Applying another set replaces the name; a reload of the file colours it again.
    catalogue().applyTo (lookAndFeel, "dark", false);
    EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::buttonColourId), juce::Colours::white);
    // The result tells whether a registered look-and-feel still carries the name, not whether the
    // set exists: lookAndFeel is still loaded here.
    EXPECT_FALSE (catalogue().reapplyByName ("lookAndFeel", false));
    EXPECT_TRUE (catalogue().reapplyByName ("dark", false));

    // A look-and-feel that dies is never touched again.
    {
        juce::LookAndFeel_V4 shortLived;
        catalogue().applyTo (shortLived, "lookAndFeel", false);
    }
    EXPECT_FALSE (catalogue().reapplyByName ("lookAndFeel", false));
    catalogue().forget (&lookAndFeel);
    EXPECT_FALSE (catalogue().reapplyByName ("dark", false));
}

TEST_F (LookAndFeelCatalogFixture, BrokenFilesChangeNothing)
{
    for (const auto* text : { "", "not xml", "<a><lookAndFeel name='x'>", "<d><?a?>x", "<a/>" })
    {
        catalogue().loadFromText (text);
        EXPECT_EQ (catalogue().findByName ("x"), nullptr) << text;
    }

    // Deep references and long icon texts end.
    const auto longIcon = juce::String::repeatedString ("colorDefinitions:&amp;", 2000);
    catalogue().loadFromText ("<c><lookAndFeel name='x'><icons active='true'><i icon='" + longIcon + "'/></icons></lookAndFeel></c>");
    EXPECT_EQ (catalogue().getIconPath ("i"), juce::String::repeatedString ("000000&", 2000));
}

TEST_F (LookAndFeelCatalogFixture, FilesAreReadFromInsideTheSkin)
{
    const auto sandbox = test_support::createUniqueTempFolder ("lookandfeel");
    const auto skin = sandbox.getChildFile ("skin");
    skin.createDirectory();
    skin.getChildFile ("lnf.xml").replaceWithText (catalogueText);
    // This file exists and holds a valid set, so its absence later comes from the refused path and
    // not from a failed read.
    sandbox.getChildFile ("outside.xml").replaceWithText ("<c><lookAndFeel name='outside'/></c>");

    SkinSourceFile source (skin.getFullPathName(), -1);
    const auto document = juce::parseXML ("<application><head><lookAndFeel source='../outside.xml'/><lookAndFeel source='lnf.xml'/>"
                                          "<lookAndFeel/></head></application>");
    catalogue().loadFromHead (*document, source);

    EXPECT_NE (catalogue().findByName ("lookAndFeel"), nullptr);
    EXPECT_EQ (catalogue().findByName ("outside"), nullptr);
    EXPECT_TRUE (consoleHas ("Skin path refused, it leaves the skin: ../outside.xml"));
    sandbox.deleteRecursively();
}

} // namespace LookAndFeelCatalogTest
