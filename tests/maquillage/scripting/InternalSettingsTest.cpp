/*
 * Checks how a store of skin values is written into one text setting of the program and read back
 * by a later store. Each test builds its own Program, whose SettingsManager holds four settings
 * numbered by their place in the list. A store takes its values from setting 0 on attach and
 * writes them there on save, so a second InternalSettings attached to the same manager plays the
 * part of the next run. The other settings serve to check which program values a skin can read or
 * change.
 */
#include "maquillage/scripting/InternalSettings.h"
#include "services/settings/SettingsManager.h"
#include "tests/maquillage/scripting/SkinFolder.h"
#include "tests/support/HiddenSettingsProvider.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace InternalSettingsTest
{

/** Settings "k0" (the store's text), "k1" (a bool, on), "k2" (an int), "k3" (a text, a credential). */
struct Program
{
    Program()
    {
        settingsManager.addProvider (provider);
    }

    // Takes the provider out before the members go. They are destroyed in reverse order, so the
    // manager ends first and the provider, declared above it, outlives it.
    ~Program()
    {
        settingsManager.removeProvider (provider);
    }

    test_support::HiddenSettingsProvider provider { { settings::PropertyValue (juce::String()), settings::PropertyValue (true),
                                                      settings::PropertyValue (5), settings::PropertyValue ("secret-token") } };
    settings::SettingsManager settingsManager;
};

TEST (InternalSettings, ValuesAndUserSkinsComeBackInTheNextRun)
{
    Program program;

    {
        InternalSettings store;
        store.attach (&program.settingsManager, 0);
        ASSERT_TRUE (store.isAttached());
        store.setValue ("colour", "red\nline two <&>");
        store.setValue ("count", 3);
        store.setValue ("on", true);
        EXPECT_TRUE (store.addUserSkin ("/skins/b"));
        EXPECT_TRUE (store.addUserSkin ("/skins/a"));
        EXPECT_FALSE (store.addUserSkin ("/skins/a"));
        EXPECT_TRUE (store.addUserSkin ("/skins/A"));
        store.removeUserSkin ("/skins/A");
        // The entries given to save are written beside the values set before. The one with an
        // empty text reads back as the caller's default in the next run.
        store.save ({ { "panel", "<state open=\"1\"/>" }, { "", "lost" }, { "empty", "" } });
    }

    const auto stored = program.settingsManager.copyValue (0).getString();
    EXPECT_TRUE (stored.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (stored.contains ("<maquillageInternalSettings>"));
    // The skin list is one text with a line break between the paths, written as &#10; so that it
    // survives the XML. The order is that of adding, not alphabetical, and the removed "/skins/A"
    // has left "/skins/a" in place, as paths differ by case.
    EXPECT_TRUE (stored.contains ("/skins/b&#10;/skins/a"));

    InternalSettings next;
    next.attach (&program.settingsManager, 0);
    EXPECT_EQ (next.getUserSkins(), (juce::StringArray { "/skins/b", "/skins/a" }));
    EXPECT_EQ (next.getValue ("colour"), "red\nline two <&>");
    EXPECT_EQ (next.getValue ("count"), "3");
    EXPECT_EQ (next.getValue ("on"), "1");
    EXPECT_EQ (next.getValue ("empty", "default"), "default");
    const auto state = next.getXmlValue ("panel");
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (state->getBoolAttribute ("open"));
    // A value whose text is not XML gives a null pointer, so callers must check before they use
    // the element.
    EXPECT_EQ (next.getXmlValue ("colour"), nullptr);

    // Removing every user skin empties the list of the run after.
    next.removeUserSkinAt (1);
    // Index 1 went first, so index 0 still names the remaining skin. The 7 that follows is out of
    // range and changes nothing.
    next.removeUserSkinAt (0);
    next.removeUserSkinAt (7);
    next.save ({});
    InternalSettings third;
    third.attach (&program.settingsManager, 0);
    EXPECT_TRUE (third.getUserSkins().isEmpty());
}

TEST (InternalSettings, ScriptsCannotClearValuesOrWriteTheUserSkinsList)
{
    Program program;
    InternalSettings store;
    store.attach (&program.settingsManager, 0);

    store.setValue ("kept", "x");
    // An empty text does not replace a value: "x" is still there in the next run.
    store.setValue ("kept", juce::String());
    store.setValue ("", "nameless");
    // The list of user skins shares the store with the scripts' values, so its key is refused
    // here; otherwise a script could add folders to it.
    store.setValue (InternalSettings::userSkinsKey, "/etc");
    store.save ({});

    InternalSettings next;
    next.attach (&program.settingsManager, 0);
    EXPECT_EQ (next.getValue ("kept"), "x");
    EXPECT_EQ (next.getValue (""), "");
    EXPECT_TRUE (next.getUserSkins().isEmpty());
}

TEST (InternalSettings, BrokenStoredTextsLeaveTheStoreAsItWas)
{
    Program program;
    InternalSettings store;
    store.setValue ("before", "1");

    // A text cut off in the middle of a tag, one with a different root and content, and an empty
    // one. Attaching reads the setting anew each time, and the value set beforehand must outlast
    // all three.
    for (const auto& text : { juce::String ("<maquillageInternalSettings><VALUE"), juce::String ("<a><?x?>b"), juce::String() })
    {
        program.settingsManager.setValue (0, settings::PropertyValue (text));
        store.attach (&program.settingsManager, 0);
        EXPECT_EQ (store.getValue ("before"), "1") << text;
    }

    // Unattached: the values stay in memory and nothing is written.
    InternalSettings detached;
    EXPECT_FALSE (detached.isAttached());
    detached.setValue ("a", "b");
    detached.save ({ { "c", "d" } });
    EXPECT_EQ (detached.getValue ("a"), "b");
    // An entry passed to save is not kept in memory, unlike a value given to setValue.
    EXPECT_EQ (detached.getValue ("c"), "");
}

TEST (InternalSettings, SkinsReachOnlyAllowedProgramSettings)
{
    Program program;
    InternalSettings store;
    store.attach (&program.settingsManager, 0);

    // Until keys are allowed, a program setting reads as an empty text and a write to it is
    // dropped.
    EXPECT_EQ (store.getProgramValue ("k1"), "");
    store.setProgramValue ("k3", juce::String ("stolen"));
    EXPECT_EQ (store.getProgramValue ("k3"), "");
    EXPECT_EQ (program.settingsManager.copyValue (3).getString(), "secret-token");

    // The list names what skins may use; "k3" stays out, so its reads and writes must still fail
    // below.
    store.setAllowedProgramKeys ({ "k1", "k2" });
    EXPECT_EQ (store.getProgramValue ("k1"), "1");
    EXPECT_EQ (store.getProgramValue ("k2"), "5");
    EXPECT_EQ (store.getProgramValue ("k3"), "");
    store.setProgramValue ("k2", 9);
    store.setProgramValue ("", 3);
    store.setProgramValue ("k3", juce::String ("stolen"));
    EXPECT_EQ (program.settingsManager.copyValue (2).getInt(), 9);
    EXPECT_EQ (program.settingsManager.copyValue (3).getString(), "secret-token");
}

TEST (InternalSettings, ScriptThreadAndMessageThreadUseTheStoreTogether)
{
    Program program;
    InternalSettings store;
    store.attach (&program.settingsManager, 0);

    std::thread script ([&store] {
        for (int i = 0; i < 200; ++i)
        {
            // Seven keys are written in turn, while the other thread adds skins and saves.
            store.setValue ("script" + juce::String (i % 7), i);
            juce::ignoreUnused (store.getValue ("script3"));
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        // Five different paths come round again and again. The repeats are refused, which is why
        // the list ends with 5 entries and not 200.
        store.addUserSkin ("/skins/" + juce::String (i % 5));
        store.save ({ { "element", "<s i=\"" + juce::String (i) + "\"/>" } });
    }

    // The script's last values may come after the loop's last save, so the final save has to wait
    // for the thread to end.
    script.join();
    store.save ({});
    InternalSettings next;
    next.attach (&program.settingsManager, 0);
    EXPECT_EQ (next.getUserSkins().size(), 5);
    // The last i below 200 with i % 7 == 6 is 195 (27 * 7 + 6); the next would be 202.
    EXPECT_EQ (next.getValue ("script6"), "195");
}

} // namespace InternalSettingsTest
