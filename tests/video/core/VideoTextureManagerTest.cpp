#include "CoreFixture.h"

#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreTextureManager.h>

namespace video_test
{
namespace video_texture_manager_test
{

using video::VideoTextureManager;

class VideoTextureManagerTest : public CoreTest
{
protected:
    bool exists (const std::string& name)
    {
        const auto done = core->send (ControlMessage (-1, TestRenderTree::hasTexture, juce::String (name)), 60000);
        EXPECT_EQ (Outcome::handled, done->getOutcome());
        return done->getReply();
    }

    void create (const std::string& name)
    {
        core->send (ControlMessage (-1, TestRenderTree::createTexture, juce::String (name)), 60000);
    }

    VideoTextureManager& textures = VideoTextureManager::getInstance();
};

TEST_F (VideoTextureManagerTest, ARemovalFromAnotherThreadWaitsForTheNextPassAndOneOnTheRenderThreadIsAtOnce)
{
    const auto early = VideoTextureManager::makeUniqueName ("early");
    textures.removeTexture (early); // no render thread yet: queued
    EXPECT_FALSE (textures.isRenderThread());
    startAndWaitUntilReady();
    // The core is ready once its first frame is drawn, before the first pass that takes removals.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return textures.getNumPending() == 0; }, 60000));

    const auto name = VideoTextureManager::makeUniqueName ("picture");
    create (name);
    ASSERT_TRUE (exists (name));

    bool goneBeforeReturn = false;
    tree->onHook = [&] {
        // Render-thread removal is immediate; a removal queued from here-on is for the next pass.
        textures.removeTexture (name);
        goneBeforeReturn = ! Ogre::TextureManager::getSingleton().resourceExists (name);
    };
    core->send (ControlMessage (-1, TestRenderTree::runHook), 60000);
    EXPECT_TRUE (goneBeforeReturn);
    EXPECT_FALSE (exists (name));

    const auto other = VideoTextureManager::makeUniqueName ("picture");
    create (other);
    // Passes run all the time; holding the core's lock keeps the next one from starting until
    // the count is read.
    core->lock();
    textures.removeTexture (other);
    textures.removeTexture (other); // twice: the second finds nothing and is ignored
    EXPECT_EQ (2u, textures.getNumPending());
    core->unlock (false);
    EXPECT_FALSE (exists (other)); // a pass started since, and removed it before the commands ran
    EXPECT_EQ (0u, textures.getNumPending());
    test_support::runPostedMessages();
    EXPECT_TRUE (listener.errors.isEmpty()) << listener.errors.joinIntoString ("\n");
}

TEST_F (VideoTextureManagerTest, ARebuiltTextureOutlivesTheLateRemovalOfItsPredecessor)
{
    startAndWaitUntilReady();
    const auto first = VideoTextureManager::makeUniqueName ("slot 3");
    create (first);

    // The owner rebuilds (a new picture size, say): it gives up the old texture from its own
    // thread and makes the new one under a fresh name before the render thread's next pass.
    core->lock();
    textures.removeTexture (first);
    const auto second = VideoTextureManager::makeUniqueName ("slot 3");
    core->post (ControlMessage (-1, TestRenderTree::createTexture, juce::String (second)));
    core->unlock (false);

    EXPECT_NE (first, second);
    EXPECT_FALSE (exists (first));
    EXPECT_TRUE (exists (second));
}

} // namespace video_texture_manager_test
} // namespace video_test
