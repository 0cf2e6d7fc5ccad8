#pragma once

#include "mapping/ChipPin.h"

namespace mapping
{

/** A choice among named items, by index; -1 means nothing is chosen. The first name added is chosen. */
class EnumPin : public ChipPin
{
public:
    using ChipPin::ChipPin;

    void addName (const juce::String& name);
    /** Empty for an index outside the names. */
    juce::String getName (int position) const { return names[position]; }
    int getCount() const noexcept { return names.size(); }
    int getIndex() const noexcept { return index; }
    void setIndex (int newIndex) { index = newIndex; propagate(); }
    void assignIndex (int newIndex) noexcept { index = newIndex; }

    bool isCompatible (const ChipPin& other) const override { return dynamic_cast<const EnumPin*> (&other) != nullptr; }
    /** Takes the source's index (-1 included); refuses an index this pin has no name for. */
    bool copyFrom (const ChipPin& source) override;
    /** The empty text chooses the first item; otherwise the first item of exactly that name. */
    bool setFromString (const juce::String& text, bool propagate) override;
    bool toString (juce::String& text) const override { text = getName (index); return true; }
    juce::String defaultString() const override { return getName (0); }

private:
    juce::StringArray names;
    int index = -1;
};

} // namespace mapping
