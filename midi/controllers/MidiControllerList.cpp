/*
 * Builds controllers from embedded documents and keeps them in one global list, which is replaced
 * as a whole. Creating the list deletes the old one, adds the built-ins and may then load the
 * user's files into it. Adding and removing later do nothing while the list is null. The lookup
 * tries exact device names over the whole list before it compares names without their repeat
 * numbers.
 */
#include "midi/controllers/MidiControllerList.h"

#include "mapping/control/BuiltInControllers.h"
#include "mapping/control/ControllerFactory.h"
#include "midi/input/MidiInputs.h"

#include <utility>

namespace midi
{

MidiControllerList* midiControllerList = nullptr;

namespace
{
    constexpr int midiKind = 1;

    const char* const builtInMidiModels[] = { "APC40", "APC40 mkII", "APC MINI", "Base II", "Launchpad MK2" };

    core::Ref<control::Controller> createBuiltIn (const BuiltInControllerEntry& entry)
    {
        // A negative size is clamped first: cast directly to size_t, -1 would turn into a huge
        // length.
        return control::ControllerFactory::getInstance()->createBuiltinController (entry.data, (size_t) juce::jmax (0, entry.size));
    }
} // namespace

core::Ref<control::Controller> MidiControllerList::findByDeviceName (const juce::String& deviceName) const
{
    const auto wanted = deviceName.trim();
    std::vector<std::pair<juce::String, core::Ref<control::Controller>>> compared;

    for (int i = 0; i < size (true); ++i)
    {
        const auto controller = getController (i);

        if (controller == nullptr)
            continue;

        const auto device = controller->getDocument().getInfo().getProperty (control::ControllerInfo::pcDevice).trim();

        // An exact name wins wherever it stands. With "Foo" first and "Foo (2)" second, a search
        // for "Foo (2)" must pass over "Foo", so looser matches wait until this loop has ended.
        if (device == wanted)
            return controller;

        compared.emplace_back (device, controller);
    }

    const auto stripped = MidiInputs::stripDuplicateNumber (wanted).trim();
    // A JACK port is named "client:port" (a bridged sequencer port "a2j:card (capture): port"):
    // the port part is the name the hardware gives.
    const auto portName = stripped.fromLastOccurrenceOf (":", false, false).trim();

    // Without a colon, portName is the same as stripped. A name ending in a colon leaves it empty,
    // and the isNotEmpty test keeps that from matching a controller that gives no device name.
    for (const auto& [device, controller] : compared)
        if (const auto name = MidiInputs::stripDuplicateNumber (device).trim(); name == stripped || (name.isNotEmpty() && name == portName))
            return controller;

    return {};
}

void createMidiControllerList (const std::vector<BuiltInControllerEntry>& builtIns, bool loadUserFiles)
{
    // Pointers taken from the earlier list dangle after this call.
    deleteMidiControllerList();
    midiControllerList = new MidiControllerList();

    for (const auto& entry : builtIns)
        midiControllerList->add (createBuiltIn (entry), entry.secondary, true, false);

    if (loadUserFiles)
        control::ControllerFactory::getInstance()->loadControllers (midiKind, *midiControllerList);
}

std::vector<core::Ref<control::Controller>> addMidiControllers (const std::vector<BuiltInControllerEntry>& entries, bool save)
{
    std::vector<core::Ref<control::Controller>> added;

    if (midiControllerList == nullptr)
        return added;

    for (const auto& entry : entries)
    {
        // The result keeps the order of the entries and refers to the same objects the list gets,
        // so it can be handed to removeMidiControllers later.
        added.push_back (createBuiltIn (entry));
        midiControllerList->add (added.back(), entry.secondary, save, true);
    }

    return added;
}

void removeMidiControllers (const std::vector<core::Ref<control::Controller>>& controllers)
{
    if (midiControllerList != nullptr)
        for (const auto& controller : controllers)
            midiControllerList->remove (controller.get());
}

void deleteMidiControllerList()
{
    // The global is already null when the destructor runs. Deleting null does nothing, so repeated
    // calls are harmless.
    delete std::exchange (midiControllerList, nullptr);
}

std::vector<BuiltInControllerEntry> getBuiltInMidiControllers()
{
    std::vector<BuiltInControllerEntry> entries;

    for (const auto* model : builtInMidiModels)
        if (const auto* file = control::findBuiltInController (model))
            entries.push_back ({ reinterpret_cast<const char*> (file->bytes), file->size, false });

    return entries;
}

} // namespace midi
