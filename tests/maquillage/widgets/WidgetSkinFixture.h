#pragma once

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/widgets/WidgetPlugins.h"
#include "tests/maquillage/scripting/ControlFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/TempFolder.h"

namespace widget_skin
{

/** The styles every widget test skin may use: fonts pinned to one installed family, so that
    pictures do not drift between machines. */
const char* const commonStyles = R"(
      <pad width="80" height="24" background-color="ff202020" background-color-active="ff20a040"
           color="ffe0e0e0" color-active="ff000000" font-family="Liberation Sans" font-height="13"
           border-color="ff808080" border-width="1"/>
      <row width="100%" height="30" yPositionning="top"/>
      <fader width="200" height="20" background-color="ff303030" button-normal="thumb.png" button-over="thumb-over.png"/>
      <centred background-color="ff004080" button-normal="thumb.png"/>
      <knob width="40" height="40" button-normal="strip.png" button-mask="ring.png" button-slice-count="8"
            background-color="ff404040" color="ff40c0ff"/>
      <dial width="40" height="40" background-color="ff202020" button-normal="pointer.png" button-mask="ring.png"
            color="ffff8000"/>
      <rested background-color="ff205020" button-normal="pointer.png" button-mask="ring.png"/>
      <field width="120" height="22" background-color="ff101010" color="fff0f0f0" color-active="ff3060a0"
             border-color="ff606060" border-color-active="ffa0a0ff" font-family="Liberation Sans" font-height="13"/>
      <bubble width="100" height="40" background-color="ff303050" border-color="ffc0c0ff" border-width="1"/>
      <upright width="20" height="100" background-color="ff303030" button-normal="thumb.png" button-over="thumb-over.png"/>
)";

/** A skin loaded into a window over the deck's control centre: "$play", "$count", "$title",
    "$volume", "$tempo" and "$reset" in the body text and the head's script stand for the deck's
    control addresses. The widget kinds of this folder are installed; the aliases are connected
    after the load. */
class WidgetSkinFixture : public deck_controls::ControlFixture
{
protected:
    void loadSkin (const juce::String& body, const juce::String& headScript = {})
    {
        maquillage::installWidgetPlugins();
        auto text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<application><head><style>") + commonStyles
                    + "</style>" + (headScript.isEmpty() ? juce::String() : "<script><![CDATA[" + headScript + "]]></script>")
                    + "</head><body>" + body + "</body></application>";

        for (const auto& [name, address] : { std::pair { "$play", deck.play }, { "$count", deck.count }, { "$title", deck.title },
                                             { "$volume", deck.volume }, { "$tempo", deck.tempo }, { "$reset", deck.reset } })
            text = text.replace (name, address.toString());

        folder.getChildFile ("application.xml").replaceWithText (text);
        window.setSize (400, 300);
        layout().initialise (&window, nullptr, maquillage::LayoutManager::defaultParameterSettingId,
                             maquillage::LayoutManager::defaultDataSourceSettingId, false, true);
        ASSERT_EQ (layout().loadApplication (&source, true, true, true), maquillage::LayoutManager::loaded);
        manager().setAliasTranslator (&aliases);
        test_support::runPostedMessages();
    }

    ~WidgetSkinFixture() override
    {
        maquillage::GuiActionManager::deleteInstance();
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    /** A plain picture in the skin folder, for thumbs and icons. */
    void writePicture (const juce::String& name, int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics (image).fillAll (colour);
        juce::FileOutputStream out (folder.getChildFile (name));
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    static maquillage::LayoutManager& layout() { return maquillage::LayoutManager::getInstance(); }

    template <typename Widget>
    static Widget& widget (const juce::String& id)
    {
        auto* element = layout().findComponent (id);
        auto* found = element != nullptr ? dynamic_cast<Widget*> (element->getHostedComponent()) : nullptr;

        if (found == nullptr)
            throw std::runtime_error (("no widget " + id).toStdString());

        return *found;
    }

    /** Waits until the deck logged the line. */
    bool deckReceived (const juce::String& line)
    {
        return test_support::runMessageLoopUntil ([&] { return deck.received.contains (line); });
    }

    /** Publishes a state as the deck's engine would, from another thread, and waits for the
        widget to show it. */
    template <typename Condition>
    bool stateComesBack (const control::ControlAddress& address, const control::ControlValue& value, Condition shown)
    {
        std::thread engine ([&] { control::ControlCenter::getInstance()->postControlState (control::ControlState (address, value)); });
        engine.join();
        return test_support::runMessageLoopUntil (shown);
    }

    static void press (juce::Component& c, juce::Point<float> at = { 5.0f, 5.0f })
    {
        c.mouseDown (test_support::mouseEventOn (c, at));
        c.mouseUp (test_support::mouseEventOn (c, at));
    }

    juce::File folder = test_support::createUniqueTempFolder ("widget-skin-");
    maquillage::SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::Component window;
};

} // namespace widget_skin
