/*
 * Pins down the lifetimes of a juce::Component and the objects attached to it. A CustomHandle is
 * told of its component's deletion and then deleted with it, unless it was cleared before; a
 * Surface and its component go together, whichever is deleted first. Logs and flags that outlive
 * the components record what happened. The last test checks painting through a surface.
 */
#include "lube/ui/ComponentSurface.h"

#include <gtest/gtest.h>

namespace component_surface_test
{

/** A component that reports its own destruction. */
struct Tracked : public juce::Component
{
    explicit Tracked (bool& destroyedFlag) : destroyed (destroyedFlag) {}
    ~Tracked() override { destroyed = true; }
    bool& destroyed;
};

/** A handle that records what it hears. */
struct Handle : public lube::CustomHandle
{
    Handle (std::vector<juce::String>& eventLog, bool clearItself) : log (eventLog), clearsItself (clearItself) {}
    ~Handle() override { log.push_back ("deleted"); }

    void componentBeingDeleted (juce::Component& c) override
    {
        log.push_back ("being deleted");

        // Detaching here, while the component is still going down, keeps the handle from being
        // deleted afterwards.
        if (clearsItself)
            set (c, nullptr);
    }

    std::vector<juce::String>& log;
    bool clearsItself;
};

TEST (CustomHandle, GoesWithItsComponent)
{
    std::vector<juce::String> log;
    {
        juce::Component c;
        EXPECT_EQ (lube::CustomHandle::get (c), nullptr);
        // Made with new and not deleted here: once set, the handle belongs to the component.
        auto* handle = new Handle (log, false);
        lube::CustomHandle::set (c, handle);
        EXPECT_EQ (lube::CustomHandle::get (c), handle);
    }
    EXPECT_EQ (log, (std::vector<juce::String> { "being deleted", "deleted" }));
}

TEST (CustomHandle, ClearedInTheCallbackIsNotDeleted)
{
    std::vector<juce::String> log;
    // A handle on the stack must not be deleted by the component, so this relies on the clearing
    // in the callback. It is still alive at the check below, so the log holds no "deleted" of its
    // own.
    Handle handle (log, true);
    {
        juce::Component c;
        lube::CustomHandle::set (c, &handle);
    }
    EXPECT_EQ (log, (std::vector<juce::String> { "being deleted" }));
}

TEST (CustomHandle, ClearedHandleIsNotToldAnything)
{
    std::vector<juce::String> log;
    Handle handle (log, false);
    {
        juce::Component c;
        lube::CustomHandle::set (c, &handle);
        // Clearing neither deletes the old handle nor calls it, so the log is still empty when the
        // component goes.
        lube::CustomHandle::set (c, nullptr);
    }
    EXPECT_TRUE (log.empty());
}

TEST (ComponentSurface, DeletingTheComponentDeletesTheSurfaceOnce)
{
    bool destroyed = false;
    auto* component = new Tracked (destroyed);
    auto* surface = lube::Surface::of (component);
    ASSERT_NE (surface, nullptr);

    delete component;   // takes the surface with it; a second deletion of the component would crash
    EXPECT_TRUE (destroyed);
}

TEST (ComponentSurface, DeletingTheSurfaceDeletesItsComponent)
{
    bool destroyed = false;
    auto* component = new Tracked (destroyed);
    // No other cleanup follows: the surface owns the component it was made for.
    delete lube::Surface::of (component);
    EXPECT_TRUE (destroyed);
}

TEST (ComponentSurface, PaintsTheComponentsOwnPainting)
{
    struct Painted : public juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colours::green);
            g.fillRect (0, 0, 2, 2);
        }
    };

    auto* component = new Painted();
    auto* surface = lube::Surface::of (component);
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    {
        // The block ends the Graphics before the pixels are read.
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);
        surface->paintSurface (g, lube::Style());

        // The component's colour stays inside its own saved state.
        g.fillRect (3, 3, 1, 1);
    }

    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (3, 3), juce::Colours::red);
    EXPECT_EQ (surface->getSurfaceName().substring (0, 7), "surface");
    // This deletes the component as well, so it has to be the last use of either.
    delete surface;
}

} // namespace component_surface_test
