/*
 * Plays a video file into a texture, with decoding and showing kept apart. doOpen prepares the
 * server pool and the image cache, and load then creates the texture and sets ready. From there
 * setPosition moves the position and wakes the pool, while update picks a decoded picture from the
 * cache and uploads it. The pool works through the DecodingClient side of this object, so it is
 * stopped before the lock is taken for writing and before the cache goes away. Times are in
 * milliseconds, and a position or shown time of -1 means none.
 */
#include "video/sources/SourceVideoClientThreaded.h"

#include "video/core/FrameCache.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServerPool.h"
#include "video/media/UniqueTextureName.h"
#include "video/media/VideoDriverFast.h"

#include <cmath>

namespace video
{

namespace source_video_client
{
constexpr int modeStill = 0, modeForward = 1, modeSlowForward = 2, modeBackward = 3, modeFastForward = 5,
              modeFastBackward = 6;

double modulo (double value, double length)
{
    // Without a length, as before a file is open, the value passes unchanged; fmod by zero would
    // give NaN.
    return length > 0.0 ? std::fmod (value, length) : value;
}
} // namespace source_video_client

SourceVideoClientThreaded::SourceVideoClientThreaded() : driver (std::make_unique<VideoDriverFast>()) {}

SourceVideoClientThreaded::~SourceVideoClientThreaded()
{
    // The pool goes first: its thread reaches the image cache through this object, so it must have
    // ended before the cache is destroyed.
    if (pool != nullptr)
    {
        pool->stop();
        pool->closeAll();
    }
    pool.reset();
    imageCache.reset();
    driver.reset();
}

Source* SourceVideoClientThreaded::make (FrameCache* first, FrameCache* second)
{
    auto* source = new SourceVideoClientThreaded();
    source->setFrameCaches (first, second);
    return source;
}

void SourceVideoClientThreaded::registerKind (SourceKinds::Makers& makers)
{
    makers.videoFile = &SourceVideoClientThreaded::make;
}

void SourceVideoClientThreaded::setFrameCaches (FrameCache* first, FrameCache* second) noexcept
{
    // The caches are borrowed, not owned. Set them before the first doOpen, as the image cache is
    // handed both pointers once, when it is created.
    firstCache = first;
    secondCache = second;
}

bool SourceVideoClientThreaded::doOpen (const std::string& uri, bool flag)
{
    ready = false;
    // The pool's thread stays stopped until the file is open: a server of another kind stops it
    // under the lock taken for writing below, which the thread waits for, so a render pass that
    // woke it in between would leave this open waiting for it for ever.
    if (pool != nullptr)
        pool->holdStopped();
    const juce::ScopeGuard releasePool { [this] { if (pool != nullptr) pool->release(); } };
    unload();
    if (firstCache == nullptr || ! firstCache->isValid())
        return false;
    // Declared after the guard above, so on each return the write lock is given up before the pool
    // is released and its thread can ask for the read lock.
    const juce::ScopedWriteLock wl (lock);

    if (imageCache != nullptr)
        imageCache->rebuild();
    else
        imageCache = std::make_unique<SourceVideoClientImageCache> (firstCache, secondCache);
    const bool twoLists = secondCache != nullptr && secondCache->isValid();
    if (pool != nullptr)
        pool->closeAll();
    else
        pool = std::make_unique<SourceVideoServerPool> (static_cast<DecodingClient&> (*this), driver->getPixelFormat(), twoLists);

    if (! pool->openAll (uri, flag))
        return false;
    auto* server = pool->getCurrentServer();
    duration = server->getDuration();
    frameRate = server->getFrameRate();
    pictureSize = server->getPictureSize();
    width = (int) server->getWidth();
    height = (int) server->getHeight();
    sourcePixelFormat = server->getSourcePixelFormat();
    if (pictureSize.load() <= 0)
        return false; // sound only: no picture source

    firstCache->setFrameSize ((std::uint64_t) pictureSize.load());
    imageCache->init (0, firstCache->getTotalSize(), (std::uint32_t) pictureSize.load(), true);
    if (twoLists)
        secondCache->setFrameSize ((std::uint64_t) pictureSize.load());
    // The second list is set up even without a second cache, then with a size of 0.
    imageCache->init (1, twoLists ? secondCache->getTotalSize() : 0, (std::uint32_t) pictureSize.load(), true);

    // Moves on by 1 ms, from 0 to 500, until a seek answers something other than -1; the open
    // carries on even if all of them fail.
    for (int ms = 0; ms <= 500 && server->seek (ms) == -1; ++ms) {}
    imageCache->reset (-1);
    // From -1 the move to 0.0 below counts as a change. Were the position still 0 from an earlier
    // file, moveTo would return early without waking the pool.
    position = -1.0;
    iteration = 0;
    moveTo (0.0, 0); // what the texture shows is the render thread's, forgotten by load
    return true;
}

bool SourceVideoClientThreaded::load (const std::string& uri)
{
    // Accepts only the uri that doOpen has already opened, and only if it has a picture.
    if (pool == nullptr || pool->getCurrentServer()->getUri() != uri || pictureSize.load() <= 0)
        return false;
    ready = false;
    textureName = makeUniqueTextureName (uri);
    driver->createTexture (textureName, width.load(), height.load());
    // The texture is new and empty, so the last shown time is forgotten; otherwise show would skip
    // a picture with the same time as the one before.
    lastShownTime = -1.0;
    shownPicture = nullptr;
    textureChanged = true;
    pool->wake();
    ready = true;
    partialStart = 0.0;
    partialLength = -1.0;
    return true;
}

bool SourceVideoClientThreaded::close()
{
    unload();
    if (pool != nullptr)
    {
        const juce::ScopedWriteLock wl (lock);
        ready = false;
        pool->closeAll();
    }
    return true;
}

bool SourceVideoClientThreaded::unload()
{
    if (pool != nullptr)
        pool->stop();
    return true;
}

bool SourceVideoClientThreaded::setWidth (int newWidth)
{
    // Only the number changes here: the texture gets its size in load, and the next doOpen
    // overwrites this with the file's own.
    width = newWidth;
    return true;
}

bool SourceVideoClientThreaded::setHeight (int newHeight)
{
    height = newHeight;
    return true;
}

void SourceVideoClientThreaded::setPosition (double x)
{
    const auto length = partialLength > 0.0 ? partialLength : duration.load();
    const auto rate = frameRate.load();
    blank = false;
    int i = 0;
    // NaN fails every comparison, so it needs the isfinite test to become -1, the position that
    // shows nothing.
    if (x < 0.0 || ! std::isfinite (x))
        x = -1.0;
    else if (x > length + (rate > 0.0 ? 1500.0 / rate : 0.0))
    {
        // The end is passed only after one and a half frames, 60 ms at 25 frames a second. Mode 0
        // then wraps: with a length of 10000, x = 25000 becomes iteration 2 at 5000, plus the
        // start of the partial track. Mode 1 blanks the texture until a later position clears it.
        if (getPlaybackMode() == 0 && length > 0.0)
        {
            i = (int) std::floor (x / length);
            x = std::fmod (x, length) + partialStart;
        }
        else if (getPlaybackMode() == 1)
            blank = true;
    }
    else if (partialStart > 0.0)
        x += partialStart;
    if (x != position.load())
        moveTo (x, i);
}

void SourceVideoClientThreaded::moveTo (double x, int newIteration)
{
    const auto current = position.load();
    // A position at or past the duration is dropped, so the one before it stays, and its picture
    // with it.
    if ((x == current && newIteration == iteration.load()) || x >= duration.load())
        return;
    // Backward play counts only from the third backward move without a forward one between: 100,
    // 80, 60, 40 counts 1, 2, 3. A single forward move sets the count to 0, so one jump back does
    // not turn the direction.
    if (x > current)
    {
        if (playsBackwards() || backwardSteps.load() == 1 || backwardSteps.load() == 2)
            backwardSteps = 0;
    }
    else if (x < current && ! playsBackwards())
        backwardSteps = std::min (3, backwardSteps.load() + 1);
    position = std::min (x, duration.load());
    iteration = newIteration;
    if (pool != nullptr)
        pool->wake();
}

void SourceVideoClientThreaded::computeMode()
{
    using namespace source_video_client;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto p = position.load();
    if (p == lastUpdatePosition)
        mode = modeStill;
    else
    {
        // Compares the way moved, d, with the time passed, e. Forwards with e = 16 ms, d = 5 is
        // slow (16 > 10), d = 16 is normal and d = 100 is fast (100 > 96). Backwards, fast begins
        // above twice the time passed.
        const auto d = p - previousPosition;
        const auto e = now - positionStamp;
        if (! playsBackwards())
            mode = d > 0.0 && e > 2.0 * d ? modeSlowForward : d > 6.0 * e ? modeFastForward : modeForward;
        else
            mode = std::abs (d) > 2.0 * e ? modeFastBackward : modeBackward;
    }
    previousPosition = p;
    positionStamp = now;
}

// Tries the picture nearest to t, then a substitute from the current list, and last any list that
// covers t. The result may be used only when fits is true; otherwise it can be null or too far
// away. The caller must hold the image cache locked.
SourceVideoClientImage* SourceVideoClientThreaded::chooseImage (double t, int currentList, bool& fits)
{
    using namespace source_video_client;
    auto& cache = *imageCache;
    const auto rate = frameRate.load();
    auto* candidate = cache.findNearestInAny (t, rate);
    // In fast play with fewer than 20 usable pictures, the newest (backwards, the first usable) is
    // taken however far it is from t.
    if (candidate == nullptr && cache.countUsable (currentList) < 20)
    {
        if (mode == modeFastForward)
            candidate = cache.getNewest (currentList);
        else if (mode == modeFastBackward)
            candidate = cache.getFirstUsable (currentList);
    }
    fits = candidate != nullptr && candidate->isUsable();
    if (fits)
        return candidate;

    if (cache.countUsable (currentList) > 0)
    {
        if (! playsBackwards())
        {
            candidate = cache.getNewest (currentList);
            // Forwards, the newest picture may stand in from up to a second away: for t = 5000 one
            // at 4200 fits, one at 3900 does not.
            fits = candidate != nullptr && candidate->isUsable() && std::abs (candidate->getTime() - t) <= 1000.0;
        }
        else
        {
            candidate = cache.getFirstUsable (currentList);
            fits = candidate != nullptr && t <= candidate->getTime();
        }
    }
    else
    {
        candidate = cache.getFirstUsable (currentList);
        fits = candidate != nullptr && t != 0.0 && t >= candidate->getTime();
    }
    if (! fits && cache.findCoveringList (t, rate) >= 0)
    {
        candidate = cache.findNearestInAny (t, rate);
        fits = candidate != nullptr;
    }
    return candidate;
}

bool SourceVideoClientThreaded::update (bool force)
{
    if (! ready.load() || pool == nullptr || imageCache == nullptr)
        return false;
    const juce::ScopedReadLock rl (lock);
    computeMode();
    if (blank)
    {
        driver->upload (nullptr, 0);
        shownPicture = nullptr;
        return true;
    }

    // Stays locked until the upload is over, so that the chosen picture's buffer is not refilled
    // meanwhile. Each way out below has to unlock by itself.
    imageCache->lockAll();
    // Positions count from 0, while picture times include the server's start time, so it is added
    // before they are compared.
    const auto t = pool->getCurrentServer()->getStartTime() + position.load();
    const auto currentList = pool->getCurrentListIndex();
    SourceVideoClientImage* candidate = nullptr;
    bool changed = false;
    if (position.load() >= 0.0)
    {
        bool fits = false;
        candidate = chooseImage (t, currentList, fits);
        const auto period = frameRate.load() > 0.0 ? 1000.0 / frameRate.load() : 0.0;
        // Standing still, a picture more than one frame period from t (40 ms at 25 frames a
        // second) is refused, so a paused pad waits for the right one.
        if (! fits || (mode == source_video_client::modeStill && std::abs (candidate->getTime() - t) > period))
        {
            imageCache->unlockAll();
            // Wakes the pool once for each change of mode, not on every frame that finds no
            // picture.
            if (mode != lastMode)
            {
                lastMode = mode;
                pool->wake();
            }
            return false;
        }
        changed = show (candidate, force);
    }
    else
    {
        driver->upload (nullptr, 0);
        shownPicture = nullptr;
        // Reports a change only the first time the texture is emptied.
        changed = lastShownTime != -1.0;
        lastShownTime = -1.0;
    }
    imageCache->unlockAll();
    lastUpdatePosition = t;
    lastMode = mode;
    return changed;
}

bool SourceVideoClientThreaded::show (SourceVideoClientImage* image, bool force)
{
    if (image->getTime() == lastShownTime && ! force)
        return false;
    // Never reads past the image's buffer, should it be smaller than the current picture size.
    driver->upload (image->getBuffer(), (std::size_t) std::min<std::int64_t> (pictureSize.load(), image->getBufferSize()));
    lastShownTime = image->getTime();
    // Points into the cached image and is not a copy.
    shownPicture = image->getBuffer();
    return true;
}

void SourceVideoClientThreaded::forwardLoop (double a, double b, double c)
{
    const auto length = duration.load();
    if ((b == -1.0 && c == -1.0) || pool == nullptr || b == -1.0 || a != 1.0 || length <= 0.0)
        return;
    // The point that lies earlier in the file becomes the start. With a length of 10000, b = 12000
    // and c = 15000 give 2000 to 5000, each with a count of 1; swapping b and c gives the same
    // loop. It is switched on only once both ends are set.
    const auto s = source_video_client::modulo (b, length);
    const auto e = source_video_client::modulo (c, length);
    double end;
    if (e > s)
    {
        pool->setLoopStart (s, (int) (b / length), playsBackwards());
        end = c;
    }
    else
    {
        pool->setLoopStart (e, (int) (c / length), playsBackwards());
        end = b;
    }
    pool->setLoopEnd (source_video_client::modulo (end, length), (int) (end / length));
    pool->setLoopActive (true);
}

bool SourceVideoClientThreaded::handleEvent (const std::string& name, double a, double b, double c, double)
{
    const auto length = duration.load();
    if (name == "cuePositionChanged")
    {
        if (a != -1.0 && pool != nullptr)
            pool->setCuePosition (source_video_client::modulo (a, length), playsBackwards());
        return true;
    }
    if (name == "locatorPositionChanged")
    {
        if (! (b == -1.0 && c == -1.0) && a >= 0.0 && a < 4.0 && pool != nullptr && b != -1.0)
            pool->setLocatorPosition ((int) a, source_video_client::modulo (b, length), playsBackwards());
        return true;
    }
    if (name == "loopStarted" || name == "loopStopped")
        return true;
    if (name == "loopChanged")
    {
        forwardLoop (a, b, c);
        return true;
    }
    if (name == "partialTrack")
    {
        // Used from the next setPosition on; a length of 0 or less stands for the whole file.
        partialStart = a;
        partialLength = b;
    }
    return false;
}

} // namespace video
