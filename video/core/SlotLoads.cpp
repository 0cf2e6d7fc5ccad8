/*
 * Decides for a slot whether a requested load is kept for later, made now or skipped. Before
 * startRunning, decide stores one request a slot; afterwards it compares the request with what
 * loaded has recorded. The caller must report a finished load through loaded, since decide records
 * nothing itself while the loop runs.
 */
#include "video/core/SlotLoads.h"

#include "base/core/MediaKinds.h"

namespace video
{

SlotLoads::SlotLoads (int slots) : numSlots (juce::jmax (0, slots)), loadedSlots ((size_t) numSlots)
{
}

SlotLoads::Decision SlotLoads::decide (const Request& request)
{
    const std::lock_guard<std::mutex> guard (mutex);
    if (! running)
    {
        // The bound here is maxPending, not numSlots: with 8 slots, a request for slot 40 is
        // remembered now and dropped by startRunning, but refused once running.
        if (request.slot < 0 || request.slot >= maxPending)
            return Decision::refused;
        pending[(size_t) request.slot] = request;
        return Decision::remembered;
    }
    if (! isSlot (request.slot))
        return Decision::refused;
    const auto& current = loadedSlots[(size_t) request.slot];
    // A shader file may have changed on disk since: it is always loaded again.
    const bool same = current.present && current.uri == request.uri && current.owner == request.owner;
    return same && core::MediaKinds::ofName (request.uri.toStdString()) != core::MediaKind::generator ? Decision::alreadyLoaded : Decision::load;
}

void SlotLoads::loaded (const Request& request)
{
    const std::lock_guard<std::mutex> guard (mutex);
    if (isSlot (request.slot))
        loadedSlots[(size_t) request.slot] = { true, request.uri, request.owner };
}

std::vector<SlotLoads::Request> SlotLoads::startRunning()
{
    const std::lock_guard<std::mutex> guard (mutex);
    // Set under the same lock that empties pending, so a concurrent request either lands in the
    // returned list or is decided as running.
    running = true;
    std::vector<Request> due;
    for (auto& request : pending)
    {
        // An unused entry has slot -1 and fails this test as well.
        if (isSlot (request.slot))
            due.push_back (request);
        request = {};
    }
    return due;
}

void SlotLoads::stopRunning()
{
    const std::lock_guard<std::mutex> guard (mutex);
    running = false;
    std::fill (loadedSlots.begin(), loadedSlots.end(), Loaded {});
}

bool SlotLoads::getSlotSource (int slot, juce::String& uri, void*& owner) const
{
    const std::lock_guard<std::mutex> guard (mutex);
    if (! isSlot (slot) || ! loadedSlots[(size_t) slot].present)
        return false;
    uri = loadedSlots[(size_t) slot].uri;
    owner = loadedSlots[(size_t) slot].owner;
    return true;
}

void SlotLoads::setSlotOwner (int slot, void* owner)
{
    const std::lock_guard<std::mutex> guard (mutex);
    if (isSlot (slot) && loadedSlots[(size_t) slot].present)
        loadedSlots[(size_t) slot].owner = owner;
}

} // namespace video
