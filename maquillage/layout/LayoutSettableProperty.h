#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace maquillage
{

/** The base of every typed style value: whether the skin (or code) gave the value. Clearing the
    flag keeps the value. Message thread only. */
class LayoutSettableProperty : private LiveInstanceCount<LayoutSettableProperty>
{
public:
    virtual ~LayoutSettableProperty() = default;

    bool isSet() const noexcept { return set; }
    void setIsSet (bool shouldBeSet) noexcept { set = shouldBeSet; }

protected:
    void markSet() noexcept { set = true; }

private:
    bool set = false;
};

/** Reads a style text strictly: the property it describes, set, when the kind understands the
    text; nothing when the text setter would only fall back to its fixed value. */
template <typename Property>
std::optional<Property> readStyleValue (const juce::String& styleText)
{
    if (! Property::understands (styleText))
        return std::nullopt;

    Property property;
    property = styleText;
    return property;
}

} // namespace maquillage
