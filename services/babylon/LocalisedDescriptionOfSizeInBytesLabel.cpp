#include "services/babylon/LocalisedDescriptionOfSizeInBytesLabel.h"

#include "base/vice/SizeTexts.h"

namespace babylon
{

LocalisedDescriptionOfSizeInBytesLabel::LocalisedDescriptionOfSizeInBytesLabel (const juce::String& name, juce::int64 size,
                                                                                 const juce::String& text)
    : juce::Label (name), sizeInBytes (size), prefix (text)
{
    showSize();
}

void LocalisedDescriptionOfSizeInBytesLabel::setSizeInBytes (juce::int64 newSize)
{
    if (newSize != sizeInBytes)
    {
        sizeInBytes = newSize;
        showSize();
    }
}

void LocalisedDescriptionOfSizeInBytesLabel::setPrefix (const juce::String& newPrefix)
{
    if (newPrefix != prefix)
    {
        prefix = newPrefix;
        showSize();
    }
}

void LocalisedDescriptionOfSizeInBytesLabel::showSize()
{
    setText (juce::translate (prefix) + vice::describeSizeInBytes (sizeInBytes), juce::dontSendNotification);
}

} // namespace babylon
