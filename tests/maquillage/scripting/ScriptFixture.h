#pragma once

#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace script_fixture
{

/** A fresh action manager with a loaded (empty) skin: an isolate and a context exist. */
class ScriptFixture : public ::testing::Test
{
protected:
    ScriptFixture()
    {
        // Lines an earlier test's scripts logged may still be on their way to the log.
        test_support::runPostedMessages();
        maquillage::DeveloperConsole::getInstance().clear();
        // Under a sanitizer on a busy machine a new context's set-up alone can take seconds; the
        // tests about time limits set their own.
        manager().setScriptTimeLimit (30000);
        reload();
    }

    ~ScriptFixture() override { maquillage::GuiActionManager::deleteInstance(); }

    static maquillage::GuiActionManager& manager() { return maquillage::GuiActionManager::getInstance(); }

    /** What a skin load does: a new isolate, then the first skin script makes the context. */
    static void reload()
    {
        manager().layoutWillLoad (nullptr, nullptr);
        manager().executeSkinScript ("var skinLoaded = true;", "skin.js");
    }

    /** A global function for the scripts of the next skin load, which happens at once. */
    static void addFunctionAndReload (const juce::String& name, maquillage::ScriptRuntime::Function function)
    {
        manager().addScriptFunction (name, std::move (function));
        reload();
    }

    /** Runs the script and waits for its result text. */
    static juce::String evaluate (const juce::String& script)
    {
        juce::String result;
        EXPECT_EQ (0, manager().runScript (script, result, "test", 0, true)) << script;
        return result;
    }

    static bool waitForLogLines (int count)
    {
        return test_support::runMessageLoopUntil ([count] {
            return maquillage::DeveloperConsole::getInstance().getLines().size() >= count;
        }, 20000);
    }

    /** Lines logged on the script thread reach the log through the message thread. */
    static bool logContains (const juce::String& text)
    {
        return test_support::runMessageLoopUntil ([&text] { return logHolds (text); }, 30000);
    }

    /** After the lines posted so far have arrived. */
    static bool logLacks (const juce::String& text)
    {
        return test_support::runPostedMessages() && ! logHolds (text);
    }

    static bool logHolds (const juce::String& text)
    {
        for (auto& line : maquillage::DeveloperConsole::getInstance().getLines())
            if (line.text.contains (text))
                return true;

        return false;
    }
};

} // namespace script_fixture
