#pragma once

#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/scripting/ScriptArguments.h"
#include "tests/maquillage/scripting/ScriptFixture.h"

#include <atomic>
#include <mutex>

namespace script_api_fixture
{

/** Runs scripts the way a skin's handlers run: queued, with the message thread free to serve the
    script functions that need it (dialogs, lists). A script's answer comes back through testDone. */
class ScriptApiFixture : public script_fixture::ScriptFixture
{
protected:
    ScriptApiFixture()
    {
        addFunctionAndReload ("testDone", [this] (const juce::Array<juce::var>& arguments) {
            std::lock_guard<std::mutex> guard (answerLock);
            answer = maquillage::script_arguments::text (arguments, 0);
            ++answers;
            return juce::var();
        });
    }

    ~ScriptApiFixture() override
    {
        maquillage::GuiActionManager::deleteInstance();
        maquillage::DataSourceRegistry::deleteInstance();
    }

    /** Queues the body of a function and answers the text of what it returns. */
    juce::String run (const juce::String& body)
    {
        const auto before = answers.load();
        manager().queueScript ("testDone ((function () {\n" + body + "\n}) ());", "test.js");
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return answers.load() > before; }, 30000)) << body;
        return lastAnswer();
    }

    /** Runs the script as a skin file runs (its declarations global), and waits for it. */
    void define (const juce::String& script)
    {
        const auto before = answers.load();
        manager().queueScript (script, "define.js");
        manager().queueScript ("testDone ('defined');", "define.js");
        waitForAnswer (before);
    }

    /** Queues the body without waiting; the answer arrives later (waitForAnswer). */
    int start (const juce::String& body)
    {
        const auto before = answers.load();
        manager().queueScript ("testDone ((function () {\n" + body + "\n}) ());", "test.js");
        return before;
    }

    juce::String waitForAnswer (int before)
    {
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return answers.load() > before; }, 30000));
        return lastAnswer();
    }

    /** Scripts that handle huge texts may take long under a sanitizer: no time limit gets in the way. */
    static void allowSlowScripts() { manager().setScriptTimeLimit (60000); }

    /** The answer, once the lines the script logged before it have reached the log. */
    juce::String lastAnswer()
    {
        test_support::runPostedMessages();
        std::lock_guard<std::mutex> guard (answerLock);
        return answer;
    }

    /** The log's lines that hold the fragment. */
    static juce::StringArray logLinesWith (const juce::String& fragment)
    {
        juce::StringArray found;

        for (auto& line : maquillage::DeveloperConsole::getInstance().getLines())
            if (line.text.contains (fragment))
                found.add (line.text);

        return found;
    }

    std::mutex answerLock;
    juce::String answer;
    std::atomic<int> answers { 0 };
};

} // namespace script_api_fixture
