#pragma once

#include "mapping/KeyState.h"

#include <set>

namespace mapping_test
{

/** The keys a test holds down. */
struct HeldKeys : control::KeyState
{
    bool isKeyDown (int keyCode) const override { return down.count (keyCode) != 0; }
    juce::ModifierKeys getModifiers() const override { return modifiers; }

    std::set<int> down;
    juce::ModifierKeys modifiers;
};

} // namespace mapping_test
