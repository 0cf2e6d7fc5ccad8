#pragma once

#include "tests/maquillage/scripting/ControlFixture.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

namespace display_widget_fixture
{

/** A skin of widget elements whose action manager talks to a control centre holding the deck:
    what widgets send reaches the deck's setters, and states posted to the centre come back to
    the elements listening to their addresses. */
class ControlledSkinFixture : public deck_controls::ControlFixture
{
protected:
    ControlledSkinFixture()
    {
        window.setSize (400, 300);
        window.addToDesktop (0);
        window.setVisible (true);
        layout().initialise (&window, nullptr, maquillage::LayoutManager::defaultParameterSettingId,
                             maquillage::LayoutManager::defaultDataSourceSettingId, false, true);
        maquillage::addDisplayWidgetPlugins (layout().getComponentFactory());
        connect (0);
    }

    ~ControlledSkinFixture() override
    {
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    void loadSkin (const juce::String& style, const juce::String& body)
    {
        folder.getChildFile ("application.xml").replaceWithText (skinWith (style, body));
        EXPECT_EQ (layout().loadApplication (&source, true, true, true), maquillage::LayoutManager::loaded);
        test_support::runPostedMessages();
    }

    static maquillage::LayoutManager& layout() { return maquillage::LayoutManager::getInstance(); }

    template <typename Widget>
    static Widget* widget (const juce::String& id)
    {
        auto* found = layout().findComponent (id);
        return found != nullptr ? dynamic_cast<Widget*> (found->getHostedComponent()) : nullptr;
    }

    /** A pointer event at a point of the element's area in the window, once it is laid out. */
    void sendTo (const juce::String& id, juce::Point<int> point, bool down)
    {
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! layout().findComponent (id)->getBounds().isEmpty() && window.isShowing(); }, 60000));
        const auto inWindow = window.getLocalPoint (layout().findComponent (id), point).toFloat();
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow,
                                            down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++time);
    }

    void clickOn (const juce::String& id, juce::Point<int> point)
    {
        sendTo (id, point, false);
        sendTo (id, point, true);
        sendTo (id, point, false);
    }

    bool received (const juce::String& entry)
    {
        return test_support::runMessageLoopUntil ([&] { return deck.received.contains (entry); });
    }

    juce::Component window;
    juce::File folder = test_support::createUniqueTempFolder ("controlled-skin");
    maquillage::SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::int64 time = juce::Time::currentTimeMillis();
};

} // namespace display_widget_fixture
