// Every input command of a 64-pad session (its own, the pads', the columns', the clock's) dispatched
// once through the control centre, as a mapping or remote client would send them. Goal: the whole
// round under 5 ms.
#include "control/ControlCenter.h"
#include "control/Modifiers.h"
#include "engine/session/Session.h"
#include "ombra/rec/Recorder.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/engine/TestPad.h"

#include <benchmark/benchmark.h>

namespace command_dispatch_bench
{

/** An action of the command's kind that asks for no window, file or pack. */
bool makeAction (const control::ControlDescription& d, control::ControlAction& action)
{
    using control::ControlAction;
    using control::ControlValue;

    // Each kind gets a fixed, harmless value, a Normal for instance 0.5, the middle of its range.
    // A kind not listed leaves the action as it was and returns false, which keeps its command out
    // of the round.
    switch (d.kind)
    {
        case ControlValue::Trigger: action = ControlAction (ControlAction::triggerType); return true;
        case ControlValue::Logic: action = ControlAction (ControlAction::setLogicType, ControlValue::logic (false)); return true;
        case ControlValue::Integer: action = ControlAction (ControlAction::setIntegerType, ControlValue::integer (0)); return true;
        case ControlValue::Normal: action = ControlAction (ControlAction::setNormalType, ControlValue::normal (0.5)); return true;
        case ControlValue::Real: action = ControlAction (ControlAction::setRealType, ControlValue::real (1.0)); return true;
        case ControlValue::String: action = ControlAction (ControlAction::setStringType, ControlValue::string ({})); return true;
        default: return false;
    }
}

// The commands are gathered before the timed loop, so a round measures dispatching alone and not
// the look-up of descriptions. One session serves all rounds, so each starts from the state the
// last one left.
void BM_EveryCommandOfA64PadSession (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("calderwave-dispatch-bench", "", false);
    folder.createDirectory();
    samples::LibraryEnvironment environment;
    environment.userContentDirectory = folder;
    samples::setEnvironment (environment);

    {
        // Declared before the session and so destroyed after it: the session never outlives the
        // centre it is registered with.
        control::ControlCenter centre;
        marlowfen_engine::Session::Options options;
        *options.features.findFlag ("Calderwave") = true;
        // A fixed answer keeps the run independent of the keyboard.
        options.isShiftHeld = [] { return false; };
        options.makePadProcessor = engine_tests::makeTestPads();
        marlowfen_engine::Session session (nullptr, std::move (options));
        centre.setFirstCommandTarget (&session);

        std::vector<control::ControlCommand> commands;

        for (int i = 0; i < centre.getNumControls(); ++i)
        {
            control::ControlDescription d;
            control::ControlAction action;
            // The order matters: the description is read only once the centre has filled it in,
            // and an action is made only for inputs in the control space.
            if (centre.getControlDescription (i, d) && d.isInput() && d.address.getSpace() == control::ControlAddress::controlSpace
                && makeAction (d, action))
                commands.emplace_back (d.address, action);
        }

        for (auto _ : state)
        {
            for (const auto& command : commands)
                centre.dispatchCommand (command, control::Modifiers::none());

            // Messages that the commands posted are delivered here, off the clock, so they don't
            // pile up from round to round. The time reported therefore leaves out work put off to
            // the message loop.
            state.PauseTiming();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            state.ResumeTiming();
        }

        state.counters["commands"] = (double) commands.size();
        // The session goes first when this scope ends, so the centre has to drop its pointer
        // before that.
        centre.setFirstCommandTarget (nullptr);
    }

    // The shared instances go after the session that may use them and before the folder is
    // deleted.
    ombra::Recorder::deleteInstance();
    samples::Collection::deleteInstance();
    samples::setEnvironment ({});
    folder.deleteRecursively();
}

BENCHMARK (BM_EveryCommandOfA64PadSession)->Unit (benchmark::kMillisecond);

} // namespace command_dispatch_bench
