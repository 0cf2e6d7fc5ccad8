/*
 * Gives script tests a loaded skin with known elements, and a widget that records what scripts do
 * to it. The constructor writes the skin to a temporary folder, sets up the layout and action
 * managers and loads it. Tests then call run with a script and look at the outcome through the
 * lookup helpers. Both managers are singletons, so the destructor deletes them and the next test
 * starts afresh.
 */
#pragma once

#include "maquillage/layout/ComponentPlugin.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "tests/maquillage/scripting/ScriptFixture.h"
#include "tests/maquillage/scripting/ScriptResults.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <atomic>

namespace element_skin_fixture
{

/** A widget that keeps what it was given: texts, its own control value, colours and commands.
    The command "wait" holds the message thread until release is signalled. */
class ScriptedWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return "scripted"; }
    juce::String getText() const override { return text; }
    void setText (const juce::String& t) override { text = t; }
    // The address is ignored: the widget has one value, whichever control it is set or asked for.
    void setControlValue (const control::ControlAddress&, const control::ControlValue& v) override { value = v; }
    control::ControlValue getControlValue (const control::ControlAddress&) const override { return value; }
    void setBackgroundColour (juce::String colour) override { background = colour; }

    void invokeMethod (const juce::String& method, const juce::String& argument) override
    {
        // The wait gives up after 60 seconds, so a test that forgets to signal does not hang for
        // good. The command is recorded after the wait, so "wait:" appears in commands once the
        // widget has been let go.
        if (method == "wait")
            release().wait (60000);

        commands.add (method + ":" + argument);
    }

    static juce::WaitableEvent& release()
    {
        // One event is shared by all widgets and outlasts each fixture, which is why the
        // constructor has to reset it.
        static juce::WaitableEvent event;
        return event;
    }

    juce::String text, background;
    control::ControlValue value;
    juce::StringArray commands;
};

// The three rows of 50 fill 150 of the list's 400. The id "twin" occurs twice on purpose and "42"
// looks like a number, so lookups meet both cases. caseA and caseB share one switchId, and the
// scroller's content of 400 by 300 is larger than its 200 by 100.
const char* const skinText = R"(<?xml version="1.0" encoding="UTF-8"?>
<application>
  <head>
    <style>
      <row width="100%" height="50" yPositionning="top"/>
      <half width="50%" height="20"/>
      <wide width="300"/>
      <list width="100%" height="400"/>
      <stage width="100%" height="100"/>
      <fill width="100%" height="100%"/>
      <scroller width="200" height="100" overflow="true"/>
      <big width="400" height="300"/>
    </style>
  </head>
  <body>
    <block id="list" class="list">
      <block id="first" class="row"/>
      <block id="second" class="row"/>
      <block id="third" class="row"/>
    </block>
    <scripted id="panel" class="half"/>
    <scripted id="42" class="half"/>
    <block id="twin" class="half"/>
    <block id="twin" class="half"/>
    <block id="stage" class="stage">
      <block id="caseA" switchId="view" switchCaseId="a" class="fill"/>
      <block id="caseB" switchId="view" switchCaseId="b" class="fill"/>
    </block>
    <block id="scroller" class="scroller">
      <block id="content" class="big"/>
    </block>
  </body>
</application>
)";

/** The test skin, loaded, with the action manager's scripts able to reach it. */
class ElementSkinFixture : public script_fixture::ScriptFixture
{
protected:
    ElementSkinFixture()
    {
        // The previous fixture's destructor signals the event, and a signal nobody waited for
        // would let the first "wait" pass straight through.
        ScriptedWidget::release().reset();
        folder.getChildFile ("application.xml").replaceWithText (skinText);
        window.setSize (800, 600);
        layout().initialise (&window);
        // The plugin must be known before loadSkin, since the skin contains "scripted" tags.
        layout().getComponentFactory().addPlugin (std::make_unique<maquillage::ComponentPluginImplementation<ScriptedWidget>>());
        manager().setLayoutManager (&layout(), nullptr);
        results.install (manager());
        loadSkin();
    }

    ~ElementSkinFixture() override
    {
        // The signal comes first so that a widget still waiting does not hold up the teardown. The
        // action manager goes before the layout manager it was given, and window, being a member,
        // outlives both.
        ScriptedWidget::release().signal();
        maquillage::GuiActionManager::deleteInstance();
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    /** Loads (or reloads) the skin; its scripts then run in a fresh context. */
    void loadSkin()
    {
        EXPECT_EQ (layout().loadApplication (&source, true, true, true), maquillage::LayoutManager::loaded);
        reload();
    }

    static maquillage::LayoutManager& layout() { return maquillage::LayoutManager::getInstance(); }
    static maquillage::LayoutComponent* find (const juce::String& id) { return layout().findComponent (id); }

    // Answers null for an unknown id and also for an element that hosts something else, such as a
    // block.
    static ScriptedWidget* widget (const juce::String& id)
    {
        auto* c = find (id);
        return c != nullptr ? dynamic_cast<ScriptedWidget*> (c->getHostedComponent()) : nullptr;
    }

    /** Runs the script as skins run (its queries need the message thread), then the changes it
        posted to the message thread. */
    juce::String run (const juce::String& script)
    {
        // The result is taken before the posted changes are applied, so it shows what the script
        // itself saw; the elements show the changes once run has returned.
        const auto result = results.run (manager(), script);
        test_support::runPostedMessages();
        return result;
    }

    // The id must belong to an element of the skin, as the result of find is used directly; the
    // same holds for layoutChildIds.
    static juce::StringArray classesOf (const juce::String& id)
    {
        juce::StringArray names;

        for (const auto& entry : find (id)->describedStyle.classes)
            names.add (entry.getText());

        return names;
    }

    static juce::StringArray layoutChildIds (const juce::String& id)
    {
        juce::StringArray ids;
        auto* parent = find (id);

        // Children that are not layout components are skipped, and one without an id adds an empty
        // string.
        for (int i = 0; i < parent->getNumLayoutChildren(); ++i)
            if (auto* child = dynamic_cast<maquillage::LayoutComponent*> (parent->getLayoutChild (i)))
                ids.add (child->getComponentID());

        return ids;
    }

    // Must stay ahead of source, whose initialiser reads the folder's path.
    juce::File folder = test_support::createUniqueTempFolder ("script-elements-");
    maquillage::SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::Component window;
    script_results::ScriptResults results;
};

} // namespace element_skin_fixture

