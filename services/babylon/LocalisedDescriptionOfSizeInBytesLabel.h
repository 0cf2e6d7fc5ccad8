#pragma once

#include "services/babylon/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A label showing a translated prefix directly followed by a size in bytes ("1.5 KB"), translated
    again after every change of language. */
class LocalisedDescriptionOfSizeInBytesLabel : public juce::Label,
                                               private LocalisationListener
{
public:
    LocalisedDescriptionOfSizeInBytesLabel (const juce::String& name, juce::int64 sizeInBytes, const juce::String& prefix);

    /** Each rebuilds the text only when the stored value differs. */
    void setSizeInBytes (juce::int64 newSize);
    void setPrefix (const juce::String& newPrefix);

private:
    void languageChanged() override { showSize(); }
    void showSize();

    juce::int64 sizeInBytes;
    juce::String prefix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedDescriptionOfSizeInBytesLabel)
};

} // namespace babylon
