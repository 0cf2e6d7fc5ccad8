#pragma once

#include "base/vice/HorizontalLayoutManager.h"
#include "midi/editors/ControllerIconEditor.h"
#include "midi/editors/ControllerPropertyEditor.h"

#include <memory>
#include <vector>

namespace control
{

/** The editable information of a controller (model, manufacturer, version, publisher, icon) on a copy
    of its own, given back by `getInfo`. Message thread. */
class ControllerInfoEditor : public juce::Component
{
public:
    explicit ControllerInfoEditor (const ControllerInfo& info);

    const ControllerInfo& getInfo() const noexcept { return edited; }
    ControllerPropertyEditor& getPropertyEditor (int index) { return *properties[(size_t) index]; }
    ControllerIconEditor& getIconEditor() noexcept { return *icon; }

    void resized() override { layout.layout (getLocalBounds()); }

private:
    ControllerInfo edited;
    std::vector<std::unique_ptr<ControllerPropertyEditor>> properties;
    std::unique_ptr<ControllerIconEditor> icon;
    vice::HorizontalLayoutManager layout;
};

} // namespace control
