#pragma once

#include "base/core/Ref.h"
#include "mapping/Chip.h"
#include "mapping/ChipPinListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace mapping_test
{

using mapping::Chip;
using mapping::ChipPin;
using mapping::ChipPinListener;

/** Records the text of every store into the chip's outputs, as "<pin>=<text>". */
struct Outputs : ChipPinListener
{
    explicit Outputs (Chip& chip) : owner (chip)
    {
        for (const auto& pin : chip.getOutputs().inRegistrationOrder())
            pin->addListener (this);
    }

    ~Outputs()
    {
        for (const auto& pin : owner.getOutputs().inRegistrationOrder())
            pin->removeListener (this);
    }

    void pinChanged (ChipPin* pin) override
    {
        juce::String text;
        pin->toString (text);
        stores.add (owner.getOutputs().nameOf (pin) + "=" + text);
    }

    Chip& owner;
    juce::StringArray stores;
};

struct Step
{
    const char* pin;
    const char* text;
    std::vector<const char*> stores;   // the outputs stored by this step, in order
};

struct Case
{
    const char* name;
    std::function<Chip*()> make;
    std::vector<Step> steps;
};

template <typename T>
std::function<Chip*()> make() { return [] { return new T(); }; }

/** Drives each case's chip through its steps: every step stores a text into an input with propagation
    and must produce exactly the listed output stores. */
inline void runSequences (const std::vector<Case>& cases)
{
    for (const auto& c : cases)
    {
        core::Ref<Chip> chip (c.make());
        Outputs outputs (*chip);

        for (const auto& step : c.steps)
        {
            auto* pin = chip->getInput (step.pin);
            ASSERT_NE (pin, nullptr) << c.name << ": " << step.pin;
            ASSERT_TRUE (pin->setFromString (step.text, true)) << c.name << ": " << step.pin << " " << step.text;
            juce::StringArray expected;

            for (auto* store : step.stores)
                expected.add (store);

            EXPECT_EQ (outputs.stores, expected) << c.name << ": " << step.pin << " " << step.text;
            outputs.stores.clear();
        }
    }
}

} // namespace mapping_test
