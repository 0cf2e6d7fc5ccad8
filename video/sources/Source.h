#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

namespace video
{

class FrameCache;
class SamplerCoreRenderTree;

/** The producer of one pad slot's picture: it keeps it in one Ogre texture, named by
    getTextureName, which the render tree binds as its column's input of the mixer. Each kind
    overrides what it has; the base answers as a source with nothing to show.

    Opening has two stages: open (any loading thread: checks and opens the uri, no Ogre) and
    load (render thread: makes the Ogre objects). One object may serve several slots (a camera):
    it carries a reference count, 1 when made. */
class Source
{
public:
    /** The texture-coordinate scale a plane input samples the texture with. */
    struct TextureScale
    {
        float u = 1.0f;
        float v = 1.0f;
    };

    Source();
    virtual ~Source();

    /** Stores the uri, then opens it (doOpen); false when it cannot be shown. */
    bool open (const std::string& uri, bool flag);

    /** The kind's class name; the render tree tells kinds apart, and the empty source, by it. */
    virtual std::string getTypeName() const { return {}; }

    /** Render thread: makes the texture (and whatever draws it) for the uri. */
    virtual bool load (const std::string&) { return false; }
    std::string getUri() const { return uri; }

    /** True when the object may be opened again with another uri of its kind. */
    virtual bool isReusable() const { return true; }
    /** True when deleting the object tears down Ogre objects, so only the render thread may. */
    virtual bool mustReleaseOnRenderThread() const { return false; }

    virtual bool hasDuration() const { return false; }
    virtual bool hasAspectRatio() const { return false; }
    virtual float getAspectRatio() const { return 0.0f; }
    virtual TextureScale getTextureScale() const { return {}; }

    /** Ends the use of the uri, keeping the object. */
    virtual bool close() { return false; }
    /** Frees what load made; the object may be loaded again. */
    virtual bool unload() { return false; }
    /** Stops producing pictures. */
    virtual bool stop() { return true; }

    /** A named input (a shader's); true when the source has such inputs. */
    virtual bool setInputValue (const std::string&, const juce::var&) { return false; }
    /** A named event with up to four numbers (-1 where unused); true when handled. */
    virtual bool handleEvent (const std::string&, double, double, double, double) { return false; }

    virtual std::string getTextureName() const { return {}; }
    /** 0 point sampling, 1 bilinear. */
    virtual int getTextureFiltering() const { return 1; }
    virtual int getWidth() const { return 0; }
    virtual int getHeight() const { return 0; }

    /** Sets the width, then, only if that worked, the height; true when both did. */
    bool setSize (int width, int height);
    /** False: the size of this kind is fixed. */
    virtual bool setWidth (int) { return false; }
    virtual bool setHeight (int) { return false; }

    /** Render thread, once per frame while the slot plays: brings the texture up to date; true
        when the picture may have changed. force asks even where the source would skip. */
    virtual bool update (bool) { return false; }

    /** A source that follows the pad's play position (or its running time) gets it before each update. */
    virtual bool followsPosition() const { return false; }
    virtual void setPosition (double) {}
    virtual bool followsTime() const { return false; }
    virtual void setTime (double) {}

    /** 0 loop, 1 play once. */
    void setPlaybackMode (int mode) noexcept { playbackMode.store (mode); }
    int getPlaybackMode() const noexcept { return playbackMode.load(); }

    /** True once after the texture object was replaced (new name or size): the tree binds it again. */
    virtual bool takeTextureChanged() { return false; }
    /** Takes in what was found out about the source's file away from the render thread (a
        shader's trial in a copy of the program). Render thread, every pass, whether the source
        plays or is shown or not: a pad tells the performer its media cannot be played once that
        is known, not only after it was started with a picture on screen. */
    virtual void takeFinishedChecks() {}
    virtual void setActive (bool) {}
    virtual void setOwner (SamplerCoreRenderTree*) {}

    /** The sharing count: atomic, as the loading thread and the render thread both change it. */
    bool isReferenced() const noexcept { return referenceCount.load() > 0; }
    int getReferenceCount() const noexcept { return referenceCount.load(); }
    /** Adds delta; returns the new count. */
    int addReference (int delta) noexcept { return referenceCount.fetch_add (delta) + delta; }

    /** Sources alive in the process (diagnostics). */
    static int getLiveCount() noexcept;

    /** Makes the source a uri names, or null when nothing the video engine shows: see SourceKinds
        for the kinds and the order they are tried in. openNow opens it (with openFlag), loadNow
        loads it, and an owner is handed to it; a shared camera gets the same steps. */
    static Source* createForUri (std::string uri, bool openFlag, bool openNow, bool loadNow, FrameCache* firstCache,
                                 FrameCache* secondCache, SamplerCoreRenderTree* owner);

protected:
    /** The kind's opening; the base has nothing to open. */
    virtual bool doOpen (const std::string&, bool) { return true; }

private:
    std::string uri;
    std::atomic<int> playbackMode { 0 };
    std::atomic<int> referenceCount { 1 };

    JUCE_DECLARE_NON_COPYABLE (Source)
};

} // namespace video
