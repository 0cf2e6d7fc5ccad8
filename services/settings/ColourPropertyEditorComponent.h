#pragma once

#include "services/settings/PropertyComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace settings
{

/** Edits a "Colour" setting (settings::ColourPropertyValue) with a colour selector inset by 4
    pixels; every change of the selector stores the chosen colour. Message thread. */
class ColourPropertyEditorComponent : public juce::Component,
                                      public PropertyComponent,
                                      private juce::ChangeListener
{
public:
    /** The flags are those of juce::ColourSelector. */
    ColourPropertyEditorComponent (PropertyValue& value, int selectorFlags);
    ~ColourPropertyEditorComponent() override;

    juce::ColourSelector& getSelector() noexcept { return selector; }

    void resized() override;

private:
    void refreshFromValue() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::ColourSelector selector;
    bool refreshing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPropertyEditorComponent)
};

} // namespace settings
