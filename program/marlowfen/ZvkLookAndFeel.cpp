#include "program/marlowfen/ZvkLookAndFeel.h"

#include "maquillage/lookandfeel/ColourIdRegistry.h"
#include "maquillage/lookandfeel/LookAndFeelCatalog.h"
#include "program/marlowfen/JuceColorProvider.h"
#include "program/marlowfen/LubeColorProvider.h"
#include "program/marlowfen/ViceColorProvider.h"

namespace marlowfen_program
{

namespace zvk_look_and_feel
{
    constexpr float cornerSize = 5.0f;
    constexpr float colourChange = 0.4f;
    constexpr float connectedInset = 0.1f;
} // namespace zvk_look_and_feel

float ZvkLookAndFeel::getOutlineThickness (const juce::Button& button, bool isMouseOverButton, bool isButtonDown)
{
    if (! button.isEnabled())
        return 0.4f;

    return isButtonDown || isMouseOverButton ? 1.2f : 0.0f;
}

juce::BorderSize<float> ZvkLookAndFeel::getBackgroundInsets (const juce::Button& button, float outlineThickness)
{
    const float half = outlineThickness / 2.0f;
    const auto inset = [half] (bool connected) { return connected ? zvk_look_and_feel::connectedInset : half; };
    return { inset (button.isConnectedOnTop()), inset (button.isConnectedOnLeft()), inset (button.isConnectedOnBottom()),
             inset (button.isConnectedOnRight()) };
}

void ZvkLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                           bool isMouseOverButton, bool isButtonDown)
{
    const float thickness = getOutlineThickness (button, isMouseOverButton, isButtonDown);
    const auto area = getBackgroundInsets (button, thickness).subtractedFrom (button.getLocalBounds().toFloat());

    g.setColour (isButtonDown ? backgroundColour.darker (zvk_look_and_feel::colourChange) : backgroundColour);
    g.fillRoundedRectangle (area, zvk_look_and_feel::cornerSize);

    if (button.isEnabled() && (isButtonDown || isMouseOverButton))
    {
        g.setColour (backgroundColour.brighter (zvk_look_and_feel::colourChange));
        g.drawRoundedRectangle (area, zvk_look_and_feel::cornerSize, thickness);
    }
}

void ZvkLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                  bool ticked, bool isEnabled, bool isMouseOverButton, bool)
{
    // Drawn in an 8 by 8 grid scaled to the box.
    const auto toBox = juce::AffineTransform::scale (w / 8.0f, h / 8.0f).translated (x, y);

    juce::Path box;
    box.addRoundedRectangle (0.0f, 2.0f, 6.0f, 6.0f, 1.0f);
    box.applyTransform (toBox);

    g.setColour (juce::Colours::white);
    g.fillPath (box);
    g.setColour (juce::Colours::black);
    g.strokePath (box, juce::PathStrokeType (1.0f));

    if (isMouseOverButton)
    {
        g.setColour (juce::Colours::black.withAlpha (0.2f));
        g.strokePath (box, juce::PathStrokeType (3.0f));
    }

    if (! ticked)
        return;

    juce::Path tick;
    tick.startNewSubPath (1.5f, 4.5f);
    tick.lineTo (3.0f, 6.0f);
    tick.lineTo (4.5f, 2.8f);
    tick.applyTransform (toBox);

    g.setColour (isEnabled ? component.findColour (juce::ToggleButton::textColourId) : juce::Colour (0xff808080));
    g.strokePath (tick, juce::PathStrokeType (3.0f));
}

std::unique_ptr<ZvkLookAndFeel> ZvkLookAndFeel::install()
{
    auto lookAndFeel = std::make_unique<ZvkLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    registerColourIds();
    maquillage::LookAndFeelCatalog::getInstance().applyTo (*lookAndFeel, "lookAndFeel", false);
    return lookAndFeel;
}

void ZvkLookAndFeel::remove (std::unique_ptr<ZvkLookAndFeel>& lookAndFeel)
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    maquillage::LookAndFeelCatalog::getInstance().forget (lookAndFeel.get());
    lookAndFeel.reset();
    deleteColourIdRegistry();
}

void registerColourIds()
{
    JuceColorProvider juceColours;
    LubeColorProvider lubeColours;
    ViceColorProvider viceColours;

    for (maquillage::ColorIdProvider* provider : { (maquillage::ColorIdProvider*) &juceColours, (maquillage::ColorIdProvider*) &lubeColours,
                                                   (maquillage::ColorIdProvider*) &viceColours })
        maquillage::ColourIdRegistry::add (*provider);
}

void deleteColourIdRegistry()
{
    maquillage::ColourIdRegistry::deleteRegistry();
}

} // namespace marlowfen_program
