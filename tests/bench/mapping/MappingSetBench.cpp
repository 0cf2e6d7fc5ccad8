// Controller events through a device's mapping set to the control centre: each iteration sends
// 10,000 note events, stamped with the live modifiers, through a set of 500 entries whose graphs
// dispatch one command each. Goal: one iteration under 20 ms.
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "tests/mapping/NoteMappingSet.h"

#include <benchmark/benchmark.h>

namespace mapping_bench
{

using namespace control;

constexpr int entries = 500;
constexpr int eventsPerIteration = 10000;

/** A device with one integer control per entry. */
class Bank : public Controlled
{
public:
    Bank()
    {
        setFamily (FamilyIndex (3), DeviceIndex (1), "Bank");

        for (int i = 1; i <= entries; ++i)
            addresses.push_back (addControl (core::Owned<Control> (new IntegerMethodValueControl<Bank> (this, &Bank::set, &Bank::get)),
                                             ControlIndex ((std::uint32_t) i), "Value" + juce::String (i), "Value", ioInOut));
    }

    void set (int v) { last = v; ++performed; }
    int get() { return last; }

    std::vector<ControlAddress> addresses;
    int last = 0;
    long performed = 0;
};

void eventsThroughAMappingSet (benchmark::State& state)
{
    ControlCenter centre;
    Bank bank;
    centre.addControllable (bank);
    centre.setFirstCommandTarget (&bank);

    mapping_test::NoteMappingSet set (centre);
    const mapping::PresetSettings none;

    for (int i = 0; i < entries; ++i)
    {
        EventMapping entry;
        entry.addCommand (ControlCommand (bank.addresses[(size_t) i], ControlAction (ControlAction::setIntegerType, ControlValue::integer (i))));
        entry.addEvent (new mapping_test::NoteEvent (i, 100));
        set.addMapping (entry, none, -1);
    }

    mapping_test::NoteDecorator decorator;
    std::vector<mapping_test::NoteEvent> events;

    for (int i = 0; i < eventsPerIteration; ++i)
        events.emplace_back ((i * 7919) % entries, i % 2 == 0 ? 100 : 0);

    for (auto _ : state)
    {
        for (const auto& event : events)
        {
            auto stamped = event;
            decorator.decorate (stamped);
            set.processEvent (stamped);
        }
    }

    if (bank.performed != (long) state.iterations() * eventsPerIteration)
        state.SkipWithError ("not every event reached its control");

    state.SetItemsProcessed (state.iterations() * eventsPerIteration);
}

BENCHMARK (eventsThroughAMappingSet)->Unit (benchmark::kMillisecond);

} // namespace mapping_bench
