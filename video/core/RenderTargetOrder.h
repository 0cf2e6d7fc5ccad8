#pragma once

namespace Ogre
{
class RenderTarget;
}

namespace video
{

/** Files the target under another priority group. Ogre draws the groups in ascending order (render
    textures 2, windows 4 by default), and within a group in the order targets were attached; it
    reads a target's priority only when the target is attached, so the target is attached again.
    Render thread. */
void setRenderTargetGroup (Ogre::RenderTarget& target, unsigned char group);

} // namespace video
