#pragma once

#include "video/media/DecodingClient.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"

#include <atomic>
#include <memory>

namespace video
{

class FrameCache;
class SourceVideoClientImage;
class SourceVideoClientImageCache;
class SourceVideoServerPool;
class VideoDriverBase;

/** The source of a pad holding a video file. Its pool thread decodes the file into the image
    cache around the play position; each rendered frame uploads the decoded picture for the
    position, and never decodes or waits: with no fitting picture the texture keeps the last one.

    Threads: open on the slot's loading thread; load, update, setPosition and events on the
    render thread; the pool thread reads position, iteration and direction (atomics) and decodes
    under the read lock, which open takes for writing. */
class SourceVideoClientThreaded final : public Source, private DecodingClient
{
public:
    SourceVideoClientThreaded();
    ~SourceVideoClientThreaded() override;

    /** A source over the render tree's two frame caches. */
    static Source* make (FrameCache* first, FrameCache* second);
    static void registerKind (SourceKinds::Makers& makers);

    void setFrameCaches (FrameCache* first, FrameCache* second) noexcept;

    std::string getTypeName() const override { return "SourceVideoClientThreaded"; }
    bool load (const std::string& uri) override;
    bool close() override;
    bool unload() override;
    bool mustReleaseOnRenderThread() const override { return true; }
    bool hasDuration() const override { return true; }
    bool hasAspectRatio() const override { return true; }
    bool handleEvent (const std::string& name, double a, double b, double c, double d) override;
    std::string getTextureName() const override { return textureName; }
    int getWidth() const override { return width.load(); }
    int getHeight() const override { return height.load(); }
    bool setWidth (int newWidth) override;
    bool setHeight (int newHeight) override;
    bool update (bool force) override;
    bool followsPosition() const override { return true; }
    void setPosition (double time) override;
    bool takeTextureChanged() override { return textureChanged.exchange (false); }

    double getDuration() const override { return duration.load(); }
    double getFrameRate() const override { return frameRate.load(); }
    double getPosition() const override { return position.load(); }
    int getIteration() const override { return iteration.load(); }
    bool playsBackwards() const override { return backwardSteps.load() == 3; }
    bool isReady() const noexcept { return ready.load(); }
    /** The time of the picture in the texture; -1 for none. Render thread. */
    double getLastShownTime() const noexcept { return lastShownTime; }
    /** The picture in the texture (BGRA rows), for tests and stills; null for none or while a new
        file is opened and not yet loaded. Render thread. */
    const void* getShownPicture() const noexcept { return ready.load() ? shownPicture : nullptr; }
    int getMode() const noexcept { return mode; }

protected:
    bool doOpen (const std::string& uri, bool flag) override;

private:
    int getPictureSize() const override { return pictureSize.load(); }
    juce::ReadWriteLock& getDecodingLock() override { return lock; }
    SourceVideoClientImageCache& getImageCache() override { return *imageCache; }

    void moveTo (double x, int newIteration);
    void computeMode();
    SourceVideoClientImage* chooseImage (double t, int currentList, bool& fits);
    bool show (SourceVideoClientImage* image, bool force);
    void forwardLoop (double a, double b, double c);

    std::unique_ptr<VideoDriverBase> driver;
    std::unique_ptr<SourceVideoClientImageCache> imageCache;
    std::unique_ptr<SourceVideoServerPool> pool;
    juce::ReadWriteLock lock;
    FrameCache* firstCache = nullptr;
    FrameCache* secondCache = nullptr;

    std::string textureName;
    std::atomic<bool> textureChanged { false };
    bool blank = false;
    int lastMode = 0, mode = 0;
    double lastShownTime = -1.0;
    const void* shownPicture = nullptr;
    double previousPosition = -1.0, positionStamp = -1.0, lastUpdatePosition = -1.0;
    std::atomic<int> backwardSteps { 0 };
    std::atomic<double> position { -1.0 };
    std::atomic<int> iteration { 0 };
    std::atomic<bool> ready { false };
    std::atomic<double> duration { 0.0 }, frameRate { 25.0 };
    std::atomic<int> pictureSize { 0 };
    std::atomic<int> width { 0 }, height { 0 }; // written by the opening thread, read by the render thread
    int sourcePixelFormat = -1;
    double partialStart = 0.0, partialLength = -1.0;
};

} // namespace video
