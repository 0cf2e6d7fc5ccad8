#include "lube/model/NumberFormatter.h"

namespace lube
{

bool NumberFormatter::canParse (const juce::String& text) const
{
    double scratch = 0.0;
    return parse (text, scratch);
}

} // namespace lube
