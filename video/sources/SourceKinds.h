#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace video
{

class FrameCache;
class Source;

/** The makers of the source kinds. Each kind's class adds its own maker to the set (its
    registerKind); the set starts as the kinds the engine has (builtIn), and a test may replace it.
    Source::createForUri tries them in this order, the first that applies deciding:
    1. an empty uri: empty; 2. a device uri: the open camera of that device, shared, or a new
    camera; 3. a video file: a video-file source when the path names an existing file, else
    nothing; 4. a shader file: shader; 5. an image: image; 6. an audio-only file or a remote
    track: nothing (the pad has sound only); 7. "noise:": noise; 8. anything else: nothing.
    A kind with no maker registered gives nothing. Thread-safe. */
class SourceKinds
{
public:
    struct Makers
    {
        std::function<Source*()> empty, image, noise, shader, camera;
        /** The camera source already open on the uri's device (null: none); its count is not changed. */
        std::function<Source*(const std::string& uri)> findOpenCamera;
        std::function<Source*(FrameCache* firstCache, FrameCache* secondCache)> videoFile;
    };

    /** Replaces the whole set (a test's own kinds); an empty set makes every uri give nothing. */
    static void setMakers (Makers newMakers);
    /** The kinds of the engine, each added by its class. */
    static Makers builtIn();

    /** The source the rules above give for the uri; the caller owns one reference. */
    static Source* make (const std::string& uri, FrameCache* firstCache, FrameCache* secondCache);

private:
    static Makers current();
    static std::mutex& lock();
    static Makers& makers();
};

} // namespace video
