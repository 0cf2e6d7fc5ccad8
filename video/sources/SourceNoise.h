#pragma once

#include "video/sources/BgraTexture.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

namespace video
{

/** Animated noise made by its own thread about 25 times a second: "noise:color" every pixel its
    own colour, "noise:fillcolor" one colour a frame, any other uri grey levels. Values lie in 0 to
    254; only colour noise has opaque alpha. The thread fills a back buffer and swaps it in; the
    render thread uploads the front one and never waits for the thread (a frame being swapped is
    uploaded at the next update). */
class SourceNoise final : public Source, private juce::Thread
{
public:
    enum Mode
    {
        colourNoise = 0,
        fillColour = 1,
        greyscale = 2
    };

    /** Sizes are kept within 1 to this many pixels. */
    static constexpr int maxSide = 4096;

    SourceNoise();
    ~SourceNoise() override;

    static void registerKind (SourceKinds::Makers& makers);

    std::string getTypeName() const override { return "SourceNoise"; }
    /** Render thread: the texture at the size asked last, then the thread starts. */
    bool load (const std::string& uri) override;
    bool update (bool force) override;
    std::string getTextureName() const override { return textureName; }
    int getWidth() const override { return width.load(); }
    int getHeight() const override { return height.load(); }
    /** Take effect at the next load. */
    bool setWidth (int newWidth) override;
    bool setHeight (int newHeight) override;

    Mode getMode() const noexcept { return mode.load(); }
    /** The last frame made (blue, green, red, alpha), for checks; any thread. */
    std::vector<std::uint8_t> copyFrame() const;
    /** Frames made so far. */
    int getNumFramesMade() const noexcept { return framesMade.load(); }

private:
    void run() override;
    void generate (std::vector<std::uint8_t>& pixels);
    void stopGenerating();

    std::string textureName;
    BgraTexture texture;
    std::atomic<Mode> mode { fillColour };
    std::atomic<int> width { 640 }, height { 480 };
    std::minstd_rand random;
    mutable std::mutex frameLock; // guards front and frameReady
    std::vector<std::uint8_t> front, back;
    bool frameReady = false;
    std::atomic<int> framesMade { 0 };

    JUCE_DECLARE_NON_COPYABLE (SourceNoise)
};

} // namespace video
