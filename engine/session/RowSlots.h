#pragma once

#include "samples/CollectionGenericElement.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace marlowfen_engine
{

/** Replaces the library row objects an engine object owns and listens to. A row object may be the one
    telling its listeners right now (a change or deletion of its row), and it still reads its own
    members after each listener returns; so a replaced object is not deleted at once but from the
    message loop, where no row is telling, or with the slots. Message thread. */
class RowSlots : private juce::AsyncUpdater
{
public:
    using Listener = samples::CollectionGenericElement::Listener;

    /** The slot takes the new row object (may be null); the listener (may be null) leaves the old one
        and joins the new. */
    template <typename Row>
    void replace (std::unique_ptr<Row>& slot, std::unique_ptr<Row> next, Listener* listener)
    {
        if (slot != nullptr)
        {
            slot->removeListener (listener);
            retired.push_back (std::move (slot));
            triggerAsyncUpdate();
        }

        slot = std::move (next);

        if (slot != nullptr && listener != nullptr)
            slot->addListener (listener);
    }

    template <typename Row>
    void empty (std::unique_ptr<Row>& slot, Listener* listener)
    {
        replace (slot, std::unique_ptr<Row>(), listener);
    }

    ~RowSlots() override { release(); }

    /** Deletes the replaced row objects (a pending save of theirs runs now); never while one may be telling. */
    void release()
    {
        cancelPendingUpdate();
        retired.clear();
    }

private:
    void handleAsyncUpdate() override { retired.clear(); }

    std::vector<std::unique_ptr<samples::CollectionGenericElement>> retired;
};

} // namespace marlowfen_engine
