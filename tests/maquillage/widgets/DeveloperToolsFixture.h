#pragma once

#include "maquillage/widgets/DeveloperComponents.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/widgets/DeveloperWindow.h"
#include "tests/maquillage/scripting/ElementSkinFixture.h"
#include "tests/support/MessageLoop.h"

namespace developer_tools_fixture
{

/** Types the text into the editor one key at a time, as the keyboard would. */
inline void type (juce::TextEditor& editor, const juce::String& text)
{
    for (auto c : text)
        editor.keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));
}

/** Presses a key (Return, an arrow) in the editor, then lets the editor's posted notices arrive. */
inline bool press (juce::TextEditor& editor, int keyCode)
{
    const bool taken = editor.keyPressed (juce::KeyPress (keyCode));
    test_support::runPostedMessages();
    return taken;
}

/** A loaded test skin with a script context, and the developer tools deleted afterwards. The
    console does not open its window on its own: tests open it when they mean to. */
class DeveloperToolsFixture : public element_skin_fixture::ElementSkinFixture
{
protected:
    DeveloperToolsFixture()
    {
        // The test skin's own load leaves lines, some from the script thread through the message
        // thread: once a script queued after them has run, they have all been posted. Each test
        // starts from an empty log.
        evaluate ("0");
        test_support::runPostedMessages();
        console().setShowOnLog (false);
        console().clear();
    }

    ~DeveloperToolsFixture() override
    {
        maquillage::DeveloperWindow::deleteInstance();
        maquillage::DeveloperComponents::deleteInstance();
        maquillage::DeveloperConsole::deleteInstance();
        test_support::runPostedMessages();
    }

    static maquillage::DeveloperConsole& console() { return maquillage::DeveloperConsole::getInstance(); }

    static juce::StringArray logTexts()
    {
        juce::StringArray texts;

        for (const auto& line : console().getLines())
            texts.add (line.text);

        return texts;
    }

    /** Types the line into the console's command line and presses Return. */
    static void enter (const juce::String& line)
    {
        type (console().getCommandLine(), line);
        press (console().getCommandLine(), juce::KeyPress::returnKey);
    }

    static juce::ToolbarItemComponent* toolbarItem (int itemId)
    {
        auto& toolbar = console().getToolbar();

        for (int i = 0; i < toolbar.getNumItems(); ++i)
            if (auto* item = toolbar.getItemComponent (i); item != nullptr && item->getItemId() == itemId)
                return item;

        return nullptr;
    }
};

} // namespace developer_tools_fixture
