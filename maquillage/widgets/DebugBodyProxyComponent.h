#pragma once

#include "maquillage/widgets/DebugOverlayComponent.h"

namespace maquillage
{

/** In layout debug mode, what the application window shows instead of the skin's body: the body
    with the debug overlay in front of it, shown only while debug tracking is on. Message thread. */
class DebugBodyProxyComponent final : public juce::Component,
                                      private LiveInstanceCount<DebugBodyProxyComponent>
{
public:
    explicit DebugBodyProxyComponent (LayoutDebugWindow* window);
    ~DebugBodyProxyComponent() override;

    /** The body becomes this proxy's child (null takes the old one away, without deleting it). */
    void setBody (juce::Component* newBody);
    juce::Component* getBody() const noexcept { return body.getComponent(); }
    void setDebugTracking (bool on);
    bool isDebugTracking() const noexcept { return tracking; }
    DebugOverlayComponent& getOverlay() noexcept { return overlay; }

    void resized() override;

private:
    bool tracking = false;
    // A body deleted while it is shown leaves nothing dangling here.
    juce::Component::SafePointer<juce::Component> body;
    DebugOverlayComponent overlay;
};

} // namespace maquillage
