#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "samples/DatabaseColumnNavigationComponent.h"

namespace marlowfen_program
{

/** The library's database browser as a skin widget, initialised from its element. Message thread. */
class SkinDatabaseBrowser : public samples::DatabaseColumnNavigationComponent, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return DatabaseColumnNavigationComponent::getTagName(); }
    void initialise (const maquillage::LayoutComponentStyle& style, const juce::String& text, maquillage::SkinSource* source,
                     maquillage::GuiActionManager* actions, const juce::XmlElement* element) override;
};

} // namespace marlowfen_program
