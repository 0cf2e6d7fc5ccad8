#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <mutex>
#include <vector>

namespace video
{

/** The core's book of slot loads: loads asked for before the render loop runs wait here until it
    does, and while it runs, what each slot last loaded, so that the same file for the same owner
    is not loaded twice. Thread-safe; it never calls out while it holds its lock. */
class SlotLoads
{
public:
    /** The most slots a load may be asked for before the loop runs. */
    static constexpr int maxPending = 80;

    struct Request
    {
        int slot = -1;
        juce::String uri;
        void* owner = nullptr;
        bool flagA = false;
        bool flagB = false;
    };

    enum class Decision
    {
        remembered,    ///< the loop is not running: kept for its start (a later one for the slot replaces it)
        load,          ///< the caller loads it now
        alreadyLoaded, ///< the same uri and owner are in the slot (shader files are always reloaded)
        refused        ///< the slot index is out of range
    };

    explicit SlotLoads (int numSlots);

    Decision decide (const Request& request);

    /** After a load the caller made: the slot now holds the uri for the owner. */
    void loaded (const Request& request);

    /** The loop runs from now on: the remembered loads for slots below the slot count, by slot. */
    std::vector<Request> startRunning();

    /** The loop ended: its sources are gone, so nothing counts as loaded any more. */
    void stopRunning();

    /** The uri and owner last loaded into the slot; false when none. */
    bool getSlotSource (int slot, juce::String& uri, void*& owner) const;

    /** Replaces the owner of a loaded slot; nothing when the slot holds nothing. */
    void setSlotOwner (int slot, void* owner);

private:
    struct Loaded
    {
        bool present = false;
        juce::String uri;
        void* owner = nullptr;
    };

    bool isSlot (int slot) const noexcept { return slot >= 0 && slot < numSlots; }

    const int numSlots;
    mutable std::mutex mutex;
    bool running = false;
    std::array<Request, maxPending> pending; // slot -1: none
    std::vector<Loaded> loadedSlots;
};

} // namespace video
