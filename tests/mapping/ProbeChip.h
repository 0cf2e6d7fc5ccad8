#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"

#include <functional>
#include <string>
#include <vector>

namespace mapping_test
{

/** A chip that writes "<name>:<input>" to a shared log whenever an input changes, and can forward
    the change to its output. Inputs: "a" (int), "b" (int); output "out" (int). */
class ProbeChip : public mapping::Chip
{
public:
    ProbeChip (std::string chipName, std::vector<std::string>& sharedLog, bool forwardsToOutput = true)
        : name (std::move (chipName)), log (sharedLog), forwards (forwardsToOutput)
    {
        addInput ("a", a, "7");
        addInput ("b", b, "not a number");
        addOutput ("out", out);
    }

    void process (mapping::ChipPin* changed) override
    {
        log.push_back (name + ":" + getInputs().nameOf (changed).toStdString());

        if (onProcess)
            onProcess();

        if (forwards)
            out->set (static_cast<mapping::IntPin*> (changed)->get());
    }

    std::string name;
    std::vector<std::string>& log;
    bool forwards;
    std::function<void()> onProcess;
    mapping::IntPin* a = new mapping::IntPin (this);
    mapping::IntPin* b = new mapping::IntPin (this);
    mapping::IntPin* out = new mapping::IntPin (this);
};

} // namespace mapping_test
