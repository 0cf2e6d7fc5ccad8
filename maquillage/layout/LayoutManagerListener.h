#pragma once

namespace maquillage
{

class LayoutManager;
class SkinSource;

/** Told when a skin is about to load and when it has loaded. Message thread only. */
class LayoutManagerListener
{
public:
    /** With registerNow the listener adds itself to the manager, making it when needed. It leaves
        the manager when destroyed, however it was added. */
    explicit LayoutManagerListener (bool registerNow = false);
    virtual ~LayoutManagerListener();

    /** The body has been built and the skin has finished loading. */
    virtual void layoutLoaded (LayoutManager*) {}

    /** A skin is about to be loaded (or reloaded) from the source. */
    virtual void layoutWillLoad (LayoutManager*, SkinSource*) {}

};

} // namespace maquillage
