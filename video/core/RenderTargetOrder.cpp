/*
 * Moves a render target between priority groups by detaching and reattaching it, which also puts
 * it behind targets already in that group.
 */
#include "video/core/RenderTargetOrder.h"

#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreRoot.h>

namespace video
{

void setRenderTargetGroup (Ogre::RenderTarget& target, unsigned char group)
{
    auto* renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    renderSystem->detachRenderTarget (target.getName());
    target.setPriority (group);
    renderSystem->attachRenderTarget (target);
}

} // namespace video
