#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "samples/FilesColumnNavigationComponent.h"

namespace marlowfen_program
{

/** The file system browser as a skin widget, initialised from its element; scripts call its
    "setRootFolder". Message thread. */
class SkinFilesBrowser : public samples::FilesColumnNavigationComponent, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return FilesColumnNavigationComponent::getTagName(); }
    void initialise (const maquillage::LayoutComponentStyle& style, const juce::String& text, maquillage::SkinSource* source,
                     maquillage::GuiActionManager* actions, const juce::XmlElement* element) override;
    void invokeMethod (const juce::String& method, const juce::String& argument) override;
};

} // namespace marlowfen_program
