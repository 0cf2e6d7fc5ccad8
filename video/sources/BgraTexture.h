#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>

namespace video
{

/** A texture the CPU fills: pixels of 4 bytes, blue, green, red, alpha in memory, in group
    "General". It is given up through the video texture manager, by name. Render thread. */
class BgraTexture
{
public:
    BgraTexture();
    ~BgraTexture();

    /** Replaces any texture held with a new one under name. False when it could not be made. */
    bool create (const std::string& name, int width, int height);
    /** Copies width × height pixels into the whole texture; nothing without one. */
    void upload (const std::uint8_t* pixels);
    /** Removes the texture held, if any. */
    void remove();
    bool exists() const noexcept;

private:
    struct Held;
    std::unique_ptr<Held> held;

    JUCE_DECLARE_NON_COPYABLE (BgraTexture)
};

} // namespace video
