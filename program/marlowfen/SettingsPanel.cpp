#include "program/marlowfen/SettingsPanel.h"

#include "services/features/Features.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

const juce::StringArray& SettingsPanel::pageNames()
{
    static const juce::StringArray names { "General", "Audio", "Autopilot", "Recording", "Keyboard", "Midi", "Video" };
    return names;
}

SettingsPanel::SettingsPanel (settings::SettingsManager& manager) : settings (manager)
{
    setButtonSize (62);

    for (const auto& name : pageNames())
    {
        const bool videoPage = name == "Video" && program::Features::getGlobal().isEnabled ("Calderwave");

        if (! videoPage && ! (settings.hasGroup (name) && settings.isGroupAvailable (name)))
            continue;

        const auto icon = makeIcon (name);
        addSettingsPage (juce::translate (name), icon.get(), icon.get(), icon.get());
        shownPages.add (name);
    }

    if (! shownPages.isEmpty())
        setCurrentPage (juce::translate (shownPages[0]));
}

juce::Component* SettingsPanel::createComponentForPage (const juce::String& buttonText)
{
    for (const auto& name : shownPages)
        if (juce::translate (name) == buttonText)
        {
            auto page = settings.hasGroup (name) ? settings.createGroupComponent (name) : nullptr;

            if (page == nullptr)
                page = std::make_unique<juce::Component>();

            page->setComponentID (pageIdPrefix + name);
            return page.release();
        }

    return nullptr;
}

std::unique_ptr<juce::Drawable> SettingsPanel::makeIcon (const juce::String& pageName)
{
    // A white disc with the page's initial, on the 800 x 800 box the page icons share.
    auto icon = std::make_unique<juce::DrawableComposite>();
    auto disc = std::make_unique<juce::DrawablePath>();
    juce::Path circle;
    circle.addEllipse (100.0f, 100.0f, 600.0f, 600.0f);
    disc->setPath (circle);
    disc->setFill (juce::Colours::white);
    icon->addAndMakeVisible (disc.release());

    auto letter = std::make_unique<juce::DrawableText>();
    letter->setText (pageName.substring (0, 1));
    letter->setColour (juce::Colour (81, 81, 81));
    letter->setFont (juce::Font (400.0f, juce::Font::bold), true);
    letter->setJustification (juce::Justification::centred);
    letter->setBoundingBox (juce::Parallelogram<float> (juce::Rectangle<float> (100.0f, 100.0f, 600.0f, 600.0f)));
    icon->addAndMakeVisible (letter.release());
    icon->setContentArea ({ 0.0f, 0.0f, 800.0f, 800.0f });
    icon->setBoundingBox (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 800.0f, 800.0f)));
    return icon;
}

} // namespace marlowfen_engine
