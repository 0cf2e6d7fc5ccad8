#pragma once

#include "mapping/control/ControllerListBase.h"

#include <vector>

namespace control
{

/** The controllers of one kind: the primary ones, whose ids are kept unique, and secondary ones
    that are only shown. */
class ControllerList : public ControllerListBase
{
public:
    int indexOf (const Controller* controller) const override;
    core::Ref<Controller> getController (int index) const override;
    core::Ref<Controller> findById (std::int32_t id) const override;
    int size (bool includeSecondary) const override;
    void add (core::Ref<Controller> controller, bool secondary, bool saveIfRenumbered, bool grouped) override;
    void remove (const Controller* controller) override;
    void clear() override;
    std::int32_t nextFreeId() const override;
    std::int32_t makeUniqueId (std::int32_t id) const override;
    bool editInfo (Controller& controller, juce::LookAndFeel* lookAndFeel) override;

private:
    std::vector<core::Ref<Controller>> primary, secondary;

    static juce::String trimmed (const Controller& controller, int property);
};

} // namespace control
