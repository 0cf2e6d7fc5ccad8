#include "mapping/control/ControllerToolbar.h"

#include "mapping/control/ControllerToolbarAddButton.h"
#include "mapping/control/ControllerToolbarDuplicateButton.h"
#include "mapping/control/ControllerToolbarRemoveButton.h"

namespace control
{

ControllerToolbar::ControllerToolbar (ControllerListBase& controllers, ControllerListBoxModel&, ControllerListBox& box)
    : infoEditor (&ControllerToolbar::editInfoInWindow), list (controllers), listBox (box)
{
    buttons.push_back (std::make_unique<ControllerToolbarAddButton> (*this));
    buttons.push_back (std::make_unique<ControllerToolbarDuplicateButton> (*this));
    buttons.push_back (std::make_unique<ControllerToolbarRemoveButton> (*this));

    for (auto& button : buttons)
        addAndMakeVisible (*button);
}

ControllerToolbar::~ControllerToolbar() = default;

void ControllerToolbar::setMapping (core::Ref<ControllerMappingBase> mapping)
{
    for (auto& button : buttons)
        button->setMapping (mapping);
}

void ControllerToolbar::addButton (std::unique_ptr<ControllerToolbarButton> button)
{
    addAndMakeVisible (*button);
    buttons.push_back (std::move (button));
    resized();
}

juce::Button* ControllerToolbar::findButton (const juce::String& text) const
{
    for (const auto& button : buttons)
        if (button->getButtonText() == text)
            return button.get();

    return nullptr;
}

void ControllerToolbar::resized()
{
    auto area = getLocalBounds().reduced (4);
    const auto width = area.getWidth() / juce::jmax (1, (int) buttons.size());

    for (auto& button : buttons)
        button->setBounds (area.removeFromLeft (width).reduced (2));
}

bool ControllerToolbar::editInfoInWindow (ControllerInfo& info, juce::Component* owner, juce::LookAndFeel* lookAndFeel)
{
    juce::AlertWindow window (juce::translate ("Controller"), {}, juce::MessageBoxIconType::NoIcon, owner);

    if (lookAndFeel != nullptr)
        window.setLookAndFeel (lookAndFeel);

    for (int i = 0; i < ControllerInfo::getPropertyCount (false); ++i)
        window.addTextEditor (ControllerInfo::getPropertyName (i), info.getProperty (i), juce::translate (ControllerInfo::getPropertyName (i)));

    window.addButton (juce::translate ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton (juce::translate ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    if (window.runModalLoop() == 0)
        return false;

    for (int i = 0; i < ControllerInfo::getPropertyCount (false); ++i)
        info.setProperty (i, window.getTextEditorContents (ControllerInfo::getPropertyName (i)));

    return true;
}

} // namespace control
