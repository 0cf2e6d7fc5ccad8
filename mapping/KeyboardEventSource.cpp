/*
 * Samples the key state each time process runs, taking the combination to test from the input pin
 * alone.
 */
#include "mapping/KeyboardEventSource.h"

namespace control
{

KeyboardEventSource::KeyboardEventSource (const KeyState& keyState) : keys (keyState)
{
    addInput ("input", input, {});
    addInput ("prototype", prototype, {});
    addOutput ("output", output);
}

void KeyboardEventSource::process (mapping::ChipPin*)
{
    output->set (keys.isHeld (input->get().getKeyPress()));
}

} // namespace control
