/*
 * Checks three layers of picture sources: the defaults of the base Source, the tests that tell a
 * uri's kind from its text, and Source::createForUri, which turns a uri into a source.
 * RecordingSource stands in for the real kinds and logs its calls, so tests compare call order
 * rather than pictures. The SourceFactory fixture installs makers that produce such recorders,
 * keeps ownership of them, and puts the built-in makers back afterwards. SourceKinds::setMakers
 * changes state that outlives a single call, so a test which replaces the makers relies on that
 * fixture for the restoration.
 */
#include "../media/TestMedia.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"
#include "video/sources/SourceUris.h"

#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <vector>

namespace video
{
namespace source_test
{

/** A kind that records what it is asked, in order. */
class RecordingSource : public Source
{
public:
    explicit RecordingSource (std::string kind) : typeName (std::move (kind)) {}

    std::string getTypeName() const override { return typeName; }
    bool load (const std::string& uri) override
    {
        calls.push_back ("load " + uri);
        return true;
    }
    void setOwner (SamplerCoreRenderTree*) override { calls.push_back ("owner"); }
    bool setWidth (int) override
    {
        calls.push_back ("width");
        return widthWorks;
    }
    bool setHeight (int) override
    {
        calls.push_back ("height");
        return true;
    }

    std::string typeName;
    // False by default, so setSize gives up after the width; a test sets it to true to let the
    // height be asked for as well.
    bool widthWorks = false;
    std::vector<std::string> calls;

protected:
    bool doOpen (const std::string& uri, bool flag) override
    {
        calls.push_back ("open " + uri + (flag ? " flagged" : ""));
        return true;
    }
};

TEST (Source, TheBaseOpensButHasNothingToShow)
{
    Source base;
    EXPECT_TRUE (base.open ("", false));
    EXPECT_EQ ("", base.getUri());
    EXPECT_TRUE (base.open ("/clips/a.png", true));
    EXPECT_EQ ("/clips/a.png", base.getUri());
    // A successful open promises nothing about load: the base accepts a uri, even an empty one,
    // and still refuses to load it.
    EXPECT_FALSE (base.load (base.getUri()));
    EXPECT_FALSE (base.update (true));
    EXPECT_FALSE (base.setSize (640, 360));
    EXPECT_EQ (1, base.getTextureFiltering());
    EXPECT_EQ (1.0f, base.getTextureScale().u);
    EXPECT_EQ (1.0f, base.getTextureScale().v);
    EXPECT_EQ (0, base.getPlaybackMode());
    base.setPlaybackMode (1);
    EXPECT_EQ (1, base.getPlaybackMode());

    // A new source already counts one reference, its creator's. addReference takes a signed step
    // and returns the new count, so the values run 1, 2, 1, 0. Reaching 0 must not delete the
    // object, since this one lives on the stack and is asked again afterwards.
    EXPECT_EQ (1, base.getReferenceCount());
    EXPECT_EQ (2, base.addReference (1));
    EXPECT_EQ (1, base.addReference (-1));
    EXPECT_TRUE (base.isReferenced());
    EXPECT_EQ (0, base.addReference (-1));
    EXPECT_FALSE (base.isReferenced());
}

TEST (Source, SetSizeStopsAtAFixedWidth)
{
    RecordingSource fixed ("fixed");
    EXPECT_FALSE (fixed.setSize (10, 10));
    // The missing "height" is the point: once setWidth returns false, setHeight is not called at
    // all.
    EXPECT_EQ (std::vector<std::string> { "width" }, fixed.calls);

    RecordingSource sizable ("sizable");
    sizable.widthWorks = true;
    EXPECT_TRUE (sizable.setSize (10, 10));
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator between macro arguments.
    EXPECT_EQ ((std::vector<std::string> { "width", "height" }), sizable.calls);
}

struct UriCase
{
    const char* uri;
    // The rows below fill these by position, so their order must match. No row sets more than one,
    // which also checks that the kinds do not overlap.
    bool device, remote, syphon, noise, shader, image, audio, video;
};

TEST (SourceUris, KindsAreToldByBeginningOrByExtensionIgnoringCase)
{
    // The near misses matter most. "/a/bfs" and "/a/hosts" end in the letters of known extensions
    // but have no dot before them, "p4" is shorter than the extension it resembles, and "device:/"
    // lacks the second slash, whereas "noise:" needs nothing after its colon. None of these paths
    // is created first, so the answers come from the text alone.
    const UriCase cases[] = {
        { "device://1", true, false, false, false, false, false, false, false },
        { "DEVICE://Cam", true, false, false, false, false, false, false, false },
        { "remote-track://42", false, true, false, false, false, false, false, false },
        { "syphon://x", false, false, true, false, false, false, false, false },
        { "noise:", false, false, false, true, false, false, false, false },
        { "NOISE:anything", false, false, false, true, false, false, false, false },
        { "/a/b.GLSL", false, false, false, false, true, false, false, false },
        { "/a/b.hlsl", false, false, false, false, true, false, false, false },
        { "/a/b.fs", false, false, false, false, true, false, false, false },
        { "/a/bfs", false, false, false, false, false, false, false, false },
        { "/a/picture.JPG", false, false, false, false, false, true, false, false },
        { "picturejpg", false, false, false, false, false, false, false, false },
        { "/a/hosts", false, false, false, false, false, false, false, false },
        { "/a/missing.gif", false, false, false, false, false, true, false, false },
        { "/a/b.webp", false, false, false, false, false, true, false, false },
        { "/a/b.ts", false, false, false, false, false, false, false, true },
        { "/a/b.opus", false, false, false, false, false, false, true, false },
        { "/a/b.MOV", false, false, false, false, false, false, false, true },
        { "/a/b.flac", false, false, false, false, false, false, true, false },
        { "/a/b.aiff", false, false, false, false, false, false, true, false },
        { "mp4", false, false, false, false, false, false, false, false },
        { "p4", false, false, false, false, false, false, false, false },
        { "", false, false, false, false, false, false, false, false },
        { "device:/", false, false, false, false, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.uri);
        EXPECT_EQ (c.device, isDeviceUri (c.uri));
        EXPECT_EQ (c.remote, isRemoteTrackUri (c.uri));
        EXPECT_EQ (c.syphon, isSyphonUri (c.uri));
        EXPECT_EQ (c.noise, isNoiseUri (c.uri));
        EXPECT_EQ (c.shader, isShaderFile (c.uri));
        EXPECT_EQ (c.image, isImageFile (c.uri));
        EXPECT_EQ (c.audio, isAudioOnlyFile (c.uri));
        EXPECT_EQ (c.video, isVideoFile (c.uri));
    }
}

/** Registers a recording maker for every kind; cameras are shared by uri. */
class SourceFactory : public testing::Test
{
protected:
    // The makers capture this, so they must not stay registered once the fixture is gone; the
    // destructor replaces them.
    SourceFactory()
    {
        SourceKinds::Makers makers;
        makers.empty = [this] { return keep ("empty"); };
        makers.image = [this] { return keep ("image"); };
        makers.noise = [this] { return keep ("noise"); };
        makers.shader = [this] { return keep ("shader"); };
        makers.camera = [this] { return keep ("camera"); };
        // A camera counts as open once its uri is non-empty, and the first such one is returned
        // whatever uri is asked for. The return type is spelled out because the two return
        // statements have different types, which a lambda cannot deduce.
        makers.findOpenCamera = [this] (const std::string&) -> Source* {
            for (auto& made : sources)
                if (made->typeName == "camera" && ! made->getUri().empty())
                    return made.get();
            return nullptr;
        };
        makers.videoFile = [this] (FrameCache* first, FrameCache*) {
            // Only the first cache is looked at, and only for null, so a test can pass a pointer
            // that refers to no real cache.
            cachesGiven = first != nullptr;
            return keep ("video");
        };
        SourceKinds::setMakers (makers);
    }

    ~SourceFactory() override
    {
        SourceKinds::setMakers (SourceKinds::builtIn());
        folder.deleteRecursively();
    }

    // The fixture owns the recorder and the caller gets a plain pointer. It stays valid when the
    // vector grows, because growth moves the unique_ptrs and not the objects they point to.
    RecordingSource* keep (const char* kind)
    {
        sources.push_back (std::make_unique<RecordingSource> (kind));
        return sources.back().get();
    }

    std::string kindOf (const std::string& uri)
    {
        // The downcast holds because the makers registered here return nothing but
        // RecordingSources; a null result is reported as "nothing".
        auto* made = static_cast<RecordingSource*> (Source::createForUri (uri, false, true, false, nullptr, nullptr, nullptr));
        return made != nullptr ? made->typeName : "nothing";
    }

    // The content is one letter, not media, so a test using it depends on the file's existence and
    // name, not on anything decodable.
    std::string existing (const char* name)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText ("x");
        return file.getFullPathName().toStdString();
    }

    /** A GIF of twenty frames, made by ffmpeg. */
    std::string animatedGif()
    {
        const auto file = folder.getChildFile ("moving.gif");
        // Ten frames a second for two seconds give the twenty frames. The -nostdin option keeps
        // ffmpeg from reading the test runner's input.
        video_test::TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                                      "testsrc=s=32x24:r=10:d=2", file.getFullPathName() });
        // An EXPECT rather than an ASSERT, since gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE (file.existsAsFile()) << "ffmpeg is missing";
        return file.getFullPathName().toStdString();
    }

    juce::File folder = test_support::createUniqueTempFolder ("video-sources-");
    std::vector<std::unique_ptr<RecordingSource>> sources;
    bool cachesGiven = false;
};

TEST_F (SourceFactory, EachUriGivesItsKindInTheRulesOrder)
{
    // The files are written while this table is being initialised, so they exist before the first
    // lookup. A missing .mov gives nothing while a missing .gif still gives an image source. Being
    // recognised by the uri tests is not enough either: the .flac, remote-track and syphon rows
    // give nothing.
    const std::pair<std::string, std::string> cases[] = {
        { "", "empty" },
        { existing ("clip.MOV"), "video" },
        { folder.getChildFile ("missing.mov").getFullPathName().toStdString(), "nothing" },
        { folder.getChildFile ("missing.gif").getFullPathName().toStdString(), "image" }, // its load fails
        { existing ("no-picture-in.gif"), "image" },
        { animatedGif(), "video" },   // its frames move: a clip, with its own frame times
        { "/nowhere/at all.GLSL", "shader" }, // no file needed
        { "picturejpg", "nothing" },   // a name without an extension names no kind
        { "/a/song.flac", "nothing" },
        { "remote-track://17", "nothing" },
        { "noise:", "noise" },
        { "NOISE:white", "noise" },
        { "syphon://server", "nothing" },
        { "clip.mp4", "nothing" },            // not an absolute path: no file of ours
        { "/clips/\xc0\xae\xc0\xae.mp4", "nothing" }, // overlong UTF-8 never becomes a path
        { "unknown://thing", "nothing" },
    };
    for (const auto& [uri, kind] : cases)
        EXPECT_EQ (kind, kindOf (uri)) << uri;
}

TEST_F (SourceFactory, ADeviceAlreadyOpenIsSharedAndGetsTheSameSteps)
{
    // The address serves only as a non-null owner. The recorder logs setOwner without following
    // the pointer, so no render tree is needed.
    int owner = 0;
    auto* owningTree = reinterpret_cast<SamplerCoreRenderTree*> (&owner);
    auto* first = static_cast<RecordingSource*> (Source::createForUri ("device://1", true, true, true, nullptr, nullptr, owningTree));
    ASSERT_NE (nullptr, first);
    // The order is part of the contract: open, then load, then the owner.
    EXPECT_EQ ((std::vector<std::string> { "open device://1 flagged", "load device://1", "owner" }), first->calls);

    auto* second = Source::createForUri ("device://1", false, true, false, nullptr, nullptr, nullptr);
    EXPECT_EQ (first, second);
    EXPECT_EQ (2, first->getReferenceCount());
    // The shared camera is opened again, this time without the flag. As this is the last entry,
    // neither a load nor an owner call followed it. The count of 2 is the initial reference plus
    // one for the second user.
    EXPECT_EQ ("open device://1", first->calls.back());
}

TEST_F (SourceFactory, AVideoFileGetsTheFrameCachesAndAKindWithoutMakerGivesNothing)
{
    FrameCache* cache = reinterpret_cast<FrameCache*> (this);
    // The file has to exist, since a missing video gives null and the maker would not be reached.
    const auto path = existing ("clip.mp4");
    EXPECT_NE (nullptr, Source::createForUri (path, false, false, false, cache, cache, nullptr));
    EXPECT_TRUE (cachesGiven);

    // With no makers set, the same existing file and the empty uri both give null, so the cause is
    // the absent maker and not the path.
    SourceKinds::setMakers ({});
    EXPECT_EQ (nullptr, Source::createForUri (path, false, false, false, nullptr, nullptr, nullptr));
    EXPECT_EQ (nullptr, Source::createForUri ("", false, false, false, nullptr, nullptr, nullptr));
}

} // namespace source_test
} // namespace video
