/*
 * Drives the SkinManager singleton against skins on disk and a host that records requests instead
 * of building a layout. The fixture connects settings, store, host and default source before each
 * test. The tests then change the selection, the parameters or the user's list and compare the
 * manager's answers and the recorded calls, in order. Setup steps can reach the host too, so a
 * test that measures one step clears the calls first.
 */
#include "maquillage/scripting/InternalSettings.h"
#include "maquillage/scripting/SkinManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "services/settings/SettingsManager.h"
#include "tests/maquillage/scripting/SkinFolder.h"
#include "tests/support/HiddenSettingsProvider.h"

#include <gtest/gtest.h>

using namespace maquillage;
using skin_test_support::SkinFolder;

namespace SkinManagerTest
{

/** Records what the manager asks of the layout manager; loads "succeed" by selecting the skin. */
struct RecordingHost : SkinManager::Host
{
    bool loadApplication (SkinSource& source, int skinIndex) override
    {
        calls.add ("load " + juce::String (skinIndex));
        // The selection is made here, on the manager itself, so the checks that follow selectSkin
        // see the loaded skin as current.
        SkinManager::getInstance().setSource (&source, skinIndex);
        return true;
    }

    bool reload (int skinIndex, bool keepArguments) override
    {
        calls.add ("reload " + juce::String (skinIndex) + (keepArguments ? " kept" : ""));
        return true;
    }

    void clearAndUnload() override
    {
        calls.add ("clear");
        SkinManager::getInstance().unloadSource();
    }

    juce::String evaluateScript (const juce::String& script, const juce::String& sourceName) override
    {
        calls.add (sourceName + ": " + script);
        return {};
    }

    juce::StringArray calls;
};

const juce::String defaultManifest = R"(<manifest hasMultipleSkins="true">
  <skin><relativeRootPath>dark/</relativeRootPath></skin>
  <skin><relativeRootPath>light/</relativeRootPath></skin>
</manifest>)";

// {{bg}} has a six-digit default and {{glass}} an eight-digit one, alpha first. The same colour,
// 80a1b2c3, is later stored as A1B2C3 in the first and 80A1B2C3 in the second.
const juce::String darkManifest = R"(<manifest><name>Dark</name><description>Deep</description><preview>p.png</preview><parameters>
  <keyword paramName="{{bg}}" defaultParamValue="222529" paramEditorType="color"/>
  <keyword paramName="{{glass}}" defaultParamValue="80222529" paramEditorType="color"/>
  <keyword paramName="{{flag}}" defaultParamValue="false" paramEditorType="boolean"/>
  <script paramName="setMeters" defaultParamValue="true" paramEditorType="boolean"/>
  <preset presetName="bright" paramEditorType="button"><keyword paramName="{{bg}}" paramValue="ffffff"/></preset>
</parameters></manifest>)";

class SkinManagerFixture : public ::testing::Test
{
protected:
    SkinManagerFixture()
    {
        defaultSkins.write ({ { "manifest.xml", defaultManifest },
                              { "dark/manifest.xml", darkManifest },
                              { "light/manifest.xml", "<manifest><name>Light</name></manifest>" } });
        const auto png = skin_test_support::pngBytes();
        defaultSkins.writeBytes ("dark/p.png", png.getData(), png.getSize());
        userSkin.write ({ { "manifest.xml", "<manifest><name>Mine</name><description>My own</description></manifest>" } });
        userSkin.writeBytes ("preview.png", png.getData(), png.getSize());

        settingsManager.addProvider (provider);
        store.attach (&settingsManager, 0);
        manager().setHost (&host);
        manager().setInternalSettings (&store);
        manager().setDefaultSource (std::make_unique<SkinSourceFile> (defaultSkins.path(), 0));
    }

    ~SkinManagerFixture() override
    {
        // Deleting the singleton gives the next test a new manager with no selection left over. It
        // happens in the body, before the members are destroyed, so the manager never outlives the
        // host.
        SkinManager::deleteInstance();
        settingsManager.removeProvider (provider);
    }

    static SkinManager& manager() { return SkinManager::getInstance(); }

    // brokenSkin is never written to, so it stands for a user skin without a manifest.
    SkinFolder defaultSkins, userSkin, brokenSkin;
    RecordingHost host;
    test_support::HiddenSettingsProvider provider { { settings::PropertyValue (juce::String()) } };
    settings::SettingsManager settingsManager;
    InternalSettings store;
};

// Default skins come first in the combined list, then the user's in the order added: with two
// defaults, index 2 is userSkin and index 3 brokenSkin.
TEST_F (SkinManagerFixture, CombinesTheDefaultSkinsWithTheUsers)
{
    manager().selectDefaultSkin();
    EXPECT_EQ (manager().getNumSkins(), 2);
    EXPECT_EQ (manager().getCurrentSkinListIndex(), -1);
    manager().setSource (manager().getSkinSource(), 1);
    EXPECT_EQ (manager().getCurrentSkinListIndex(), 1);
    EXPECT_TRUE (manager().isEmbeddedSkin());

    store.addUserSkin (userSkin.path());
    store.addUserSkin (brokenSkin.path());
    EXPECT_EQ (manager().getNumSkins(), 4);
    EXPECT_FALSE (manager().isUserSkinIndex (1));
    EXPECT_TRUE (manager().isUserSkinIndex (3));

    struct Case
    {
        int index;
        juce::String name, description;
    };

    // Light has no description and gives an empty one, while the unreadable skin at 3 and index 4,
    // one past the end, both give the placeholder.
    for (const auto& c : { Case { 0, "Dark", "Deep" }, Case { 1, "Light", "" }, Case { 2, "Mine", "My own" },
                           Case { 3, "Invalid Skin", "Invalid Skin" }, Case { 4, "Invalid Skin", "Invalid Skin" } })
    {
        EXPECT_EQ (manager().getSkinName (c.index), c.name) << c.index;
        EXPECT_EQ (manager().getSkinDescription (c.index), c.description) << c.index;
    }

    // Mine names no preview in its manifest, yet its preview.png is found; Light has neither and
    // gives an invalid image.
    EXPECT_EQ (manager().getSkinPreview (0).getWidth(), 2);
    EXPECT_FALSE (manager().getSkinPreview (1).isValid());
    EXPECT_EQ (manager().getSkinPreview (2).getHeight(), 3);
    EXPECT_FALSE (manager().getSkinPreview (3).isValid());

    ASSERT_TRUE (manager().selectSkin (2));
    // A user skin is a source of its own, so list index 2 is loaded as skin 0 of that source,
    // after the old one is cleared.
    EXPECT_EQ (host.calls, (juce::StringArray { "clear", "load 0" }));
    EXPECT_TRUE (manager().isOtherSourceCurrent());
    EXPECT_FALSE (manager().isEmbeddedSkin());
    EXPECT_EQ (manager().getCurrentUserSkinPath(), userSkin.path());
    EXPECT_EQ (manager().getCurrentSkinListIndex(), 2);

    // Index 1 is a default skin, which cannot be removed, so only brokenSkin goes and the count
    // drops from 4 to 3.
    EXPECT_TRUE (manager().removeUserSkin (3));
    EXPECT_FALSE (manager().removeUserSkin (1));
    EXPECT_EQ (manager().getNumSkins(), 3);
}

// With the default source already current, a selection is only a reload; coming from a user skin
// it has to clear and load.
TEST_F (SkinManagerFixture, SelectingDefaultSkinsReloadsOrLoads)
{
    manager().setSkin ({}, 0);
    host.calls.clear();

    // An index beyond the list is no user skin: the default source keeps its selection.
    EXPECT_TRUE (manager().selectSkin (9));
    EXPECT_EQ (host.calls, (juce::StringArray { "reload 9" }));
    EXPECT_EQ (manager().getSkinSource()->getSelectedSkinIndex(), 0);

    manager().setSkin (userSkin.path(), 0);
    host.calls.clear();
    EXPECT_TRUE (manager().selectSkin (1));
    EXPECT_EQ (host.calls, (juce::StringArray { "clear", "load 1" }));
}

// Arguments belong to a skin and come back when it is selected again, first within one run and
// then, through the settings, in a second manager.
TEST_F (SkinManagerFixture, ParametersAreKeptPerSkinAcrossSourcesAndRuns)
{
    manager().setSkin ({}, 0);
    auto* dark = manager().getSkinSource();
    EXPECT_EQ (dark->getKeywordArgument ("{{bg}}"), "222529");
    dark->setKeywordArgument ("{{bg}}", "123456");
    dark->setScriptArgument ("setMeters", "false");

    manager().setSkin (userSkin.path(), 0);
    host.calls.clear();
    manager().setSkin ({}, 0);
    EXPECT_EQ (dark->getKeywordArgument ("{{bg}}"), "123456");
    // Only the script argument leads to a call: a keyword's value is substituted into the skin's
    // text, so it has nothing to run.
    EXPECT_EQ (host.calls, (juce::StringArray { "skinParameter: setMeters(false)" }));

    // The next run reads them back from the settings.
    store.save ({});
    manager().unloadSource();
    store.save ({});
    // The manager owns the default source, so dark is invalid from here on and the source is
    // fetched anew below.
    SkinManager::deleteInstance();
    InternalSettings nextRun;
    nextRun.attach (&settingsManager, 0);
    manager().setHost (&host);
    manager().setInternalSettings (&nextRun);
    manager().setDefaultSource (std::make_unique<SkinSourceFile> (defaultSkins.path(), 0));
    manager().setSkin ({}, 0);
    EXPECT_EQ (manager().getSkinSource()->getKeywordArgument ("{{bg}}"), "123456");
}

TEST_F (SkinManagerFixture, ParameterEditorsChangeValuesAndReload)
{
    manager().setSkin ({}, 0);
    auto* source = manager().getSkinSource();
    host.calls.clear();

    manager().colourParameterChanged ("{{bg}}", "keyword", juce::Colour (0x80a1b2c3));
    EXPECT_EQ (source->getKeywordArgument ("{{bg}}"), "A1B2C3");
    manager().colourParameterChanged ("{{glass}}", "keyword", juce::Colour (0x80a1b2c3));
    EXPECT_EQ (source->getKeywordArgument ("{{glass}}"), "80A1B2C3");
    // {{bg}} is a keyword, so naming it as a script parameter changes nothing and adds no recorded
    // call.
    manager().colourParameterChanged ("{{bg}}", "script", juce::Colours::red);
    EXPECT_EQ (source->getKeywordArgument ("{{bg}}"), "A1B2C3");

    manager().checkParameterChanged ("{{flag}}", "keyword", true);
    EXPECT_EQ (source->getKeywordArgument ("{{flag}}"), "true");
    manager().checkParameterChanged ("setMeters", "script", true);

    manager().presetChosen ("bright");
    EXPECT_EQ (source->getKeywordArgument ("{{bg}}"), "ffffff");

    // In order: {{bg}}, {{glass}} and {{flag}} each reload with arguments kept, setMeters calls
    // its function without a reload, and the preset reloads once.
    EXPECT_EQ (host.calls, (juce::StringArray { "reload 0 kept", "reload 0 kept", "reload 0 kept",
                                                 "skinParameter: setMeters(true)", "reload 0 kept" }));
}

// A value goes into the call as it stands only when it is a plain literal; other text becomes one
// quoted string. A name that is not a dotted identifier yields no call.
TEST_F (SkinManagerFixture, ScriptParameterValuesNeverBecomeCode)
{
    manager().setSkin ({}, 0);
    auto* source = manager().getSkinSource();
    host.calls.clear();

    struct Case
    {
        // The expected call leaves out the source name prefix; an empty one means nothing may be
        // evaluated.
        juce::String name, value, call;
    };

    const auto longDigits = juce::String::repeatedString ("9", 10000);
    // The text 'a'+x+'b' starts and ends with a quote but is an expression, so the whole is quoted
    // again, just as 1); quit( is.
    const Case cases[] { { "setMeters", "0.25", "setMeters(0.25)" },
                         { "skin.set", "'dark'", "skin.set('dark')" },
                         { "setMeters", "1); quit(", "setMeters(\"1); quit(\")" },
                         { "setMeters", "'a'+x+'b'", "setMeters(\"'a'+x+'b'\")" },
                         { "setMeters", "-2.5e3", "setMeters(-2.5e3)" },
                         // No JSON number, or one whose digits would run the toolkit's sums past their ends.
                         { "setMeters", "01", "setMeters(\"01\")" },
                         { "setMeters", "1,2", "setMeters(\"1,2\")" },
                         { "setMeters", longDigits, "setMeters(\"" + longDigits + "\")" },
                         { "setMeters", "1e" + longDigits, "setMeters(\"1e" + longDigits + "\")" },
                         { "alert(1);f", "true", "" },
                         { "f.", "true", "" } };

    for (const auto& c : cases)
    {
        host.calls.clear();
        // Arguments of earlier cases would otherwise be called again by layoutLoaded and joined
        // into this result.
        source->clearArguments();
        source->setScriptArgument (c.name, c.value);
        manager().layoutLoaded (nullptr);
        EXPECT_EQ (host.calls.joinIntoString ("|"), c.call.isEmpty() ? juce::String() : "skinParameter: " + c.call) << c.value.substring (0, 40);
    }
}

TEST_F (SkinManagerFixture, ExportAddsTheCopyToTheUsersSkins)
{
    // No skin is selected yet, so there is nothing to export, and the list compared at the end
    // shows that this call added no folder.
    EXPECT_FALSE (manager().exportCurrentSkin (userSkin.folder));
    manager().setSkin ({}, 0);
    SkinFolder destination;
    ASSERT_TRUE (manager().exportCurrentSkin (destination.folder));
    EXPECT_TRUE (destination.folder.getChildFile ("manifest.xml").existsAsFile());
    EXPECT_EQ (store.getUserSkins(), juce::StringArray { destination.path() });
}

} // namespace SkinManagerTest
