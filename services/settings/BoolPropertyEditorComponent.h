#pragma once

#include "services/babylon/LocalisationListener.h"
#include "services/settings/PropertyComponent.h"

#include <memory>

namespace settings
{

/** A button that toggles a bool setting (or its opposite); its text is the translation of the
    button's name, again after every change of language. */
class BoolPropertyEditorComponent : public juce::Component,
                                    public PropertyComponent,
                                    private juce::Button::Listener,
                                    private babylon::LocalisationListener,
                                    public juce::SettableTooltipClient
{
public:
    BoolPropertyEditorComponent (PropertyValue& value, std::unique_ptr<juce::Button> button, bool inverted);
    ~BoolPropertyEditorComponent() override;

    juce::Button& getButton() noexcept { return *button; }

    void resized() override;

private:
    void refreshFromValue() override;
    void buttonClicked (juce::Button*) override;
    void languageChanged() override;

    std::unique_ptr<juce::Button> button;
    bool inverted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolPropertyEditorComponent)
};

} // namespace settings
