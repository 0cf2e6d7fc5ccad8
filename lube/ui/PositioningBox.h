#pragma once

#include "base/vice/BoundsSpec.h"
#include "lube/ui/ComponentBox.h"

#include <vector>

namespace lube
{

/** Places its i-th child by its i-th bounds text against the box. */
class PositioningBox : public ComponentBox
{
public:
    PositioningBox() : ComponentBox (0.0f) {}

    void addBounds (const vice::BoundsSpec& bounds);
    void clearBounds() { boundsList.clear(); }

    void paintPlaceholder (juce::Graphics&) override {}
    void layout() override;
    int getMaxChildren() const override { return (int) boundsList.size(); }

private:
    std::vector<vice::BoundsSpec> boundsList;
};

} // namespace lube
