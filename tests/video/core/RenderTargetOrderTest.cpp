/*
 * Draws two small render textures through the live render system and checks that
 * video::setRenderTargetGroup puts the one made first behind the one made second. The targets are
 * made, moved, drawn and removed in one job on the render thread, while a listener on both writes
 * down their names as they are drawn.
 */
#include "CoreFixture.h"

#include "video/core/RenderTargetOrder.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderTargetListener.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTextureManager.h>

namespace video_test
{
namespace render_target_order_test
{

using RenderTargetOrderTest = CoreTest;

/** Notes the order in which targets are drawn. */
struct DrawOrder : Ogre::RenderTargetListener
{
    void preRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override { drawn.push_back (event.source->getName()); }
    std::vector<std::string> drawn;
};

TEST_F (RenderTargetOrderTest, ATargetMovedToALaterGroupIsDrawnAfterTargetsMadeAfterIt)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        auto& textures = Ogre::TextureManager::getSingleton();
        DrawOrder order;
        std::vector<Ogre::TexturePtr> made;
        for (const char* name : { "order first", "order second" })
        {
            made.push_back (textures.createManual (name, "General", Ogre::TEX_TYPE_2D, 4, 4, 0, Ogre::PF_BYTE_RGBA,
                                                   Ogre::TU_RENDERTARGET));
            auto* target = made.back()->getBuffer()->getRenderTarget();
            target->addViewport (nullptr); // a viewport without camera: only cleared, but drawn
            target->addListener (&order);
        }
        // Ogre puts a new render texture in a group that is drawn before OGRE_DEFAULT_RT_GROUP, so
        // moving only this one must place it after the second.
        auto& first = *made[0]->getBuffer()->getRenderTarget();
        video::setRenderTargetGroup (first, OGRE_DEFAULT_RT_GROUP);
        EXPECT_EQ (OGRE_DEFAULT_RT_GROUP, first.getPriority());
        // False leaves out the buffer swap; only the order of drawing matters here.
        Ogre::Root::getSingleton().getRenderSystem()->_updateAllRenderTargets (false);
        const auto at = [&] (const std::string& name) {
            return std::find (order.drawn.begin(), order.drawn.end(), name) - order.drawn.begin();
        };
        const auto firstName = first.getName(), secondName = made[1]->getBuffer()->getRenderTarget()->getName();
        // A name that was not drawn gets the position one past the end, so without these two
        // checks a missing first target would pass the comparison.
        ASSERT_LT (at (secondName), (long) order.drawn.size());
        ASSERT_LT (at (firstName), (long) order.drawn.size());
        EXPECT_LT (at (secondName), at (firstName));
        // The listener is a local, so it is taken off each target before it goes out of scope.
        for (auto& texture : made)
        {
            texture->getBuffer()->getRenderTarget()->removeListener (&order);
            textures.remove (texture);
        }
    });
}

} // namespace render_target_order_test
} // namespace video_test
