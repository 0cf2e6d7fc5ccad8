#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

juce::var parseJsonFromOutside (const juce::String& text)
{
    return vice::JsonFromOutside::parse (text).value_or (juce::var());
}

} // namespace remote_media
