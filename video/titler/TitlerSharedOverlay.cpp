/*
 * Counts the holders of each overlay name in one map, so that the OGRE objects are created once
 * and destroyed once for any number of holders. The constructor raises the count and the
 * destructor lowers it, erasing the entry when it reaches 0.
 */
#include "video/titler/TitlerSharedOverlay.h"

#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>
#include <OGRE/Overlay/OgreOverlayManager.h>

#include <map>

namespace video
{

namespace titler_shared_overlay
{
std::map<std::string, int>& useCounts()
{
    static std::map<std::string, int> counts; // render thread only
    return counts;
}
} // namespace titler_shared_overlay

TitlerSharedOverlay::TitlerSharedOverlay (const std::string& panel_, const std::string& overlay_, unsigned short zOrder)
    : panelName (panel_), overlayName (overlay_)
{
    auto& manager = Ogre::OverlayManager::getSingleton();
    // A name not yet in the map starts at 0, so the first holder creates and leaves 1; a second
    // finds 1, leaves 2 and only looks up, its zOrder unused.
    if (titler_shared_overlay::useCounts()[overlayName]++ == 0)
    {
        panel = static_cast<Ogre::OverlayContainer*> (manager.createOverlayElement ("Panel", panelName));
        panel->setMetricsMode (Ogre::GMM_RELATIVE);
        panel->setPosition (0.0f, 0.0f);
        panel->setDimensions (1.0f, 1.0f);
        overlay = manager.create (overlayName);
        overlay->setZOrder (zOrder);
        overlay->add2D (panel);
    }
    else
    {
        panel = static_cast<Ogre::OverlayContainer*> (manager.getOverlayElement (panelName));
        overlay = manager.getByName (overlayName);
    }
}

TitlerSharedOverlay::~TitlerSharedOverlay()
{
    if (--titler_shared_overlay::useCounts()[overlayName] > 0)
        return;
    titler_shared_overlay::useCounts().erase (overlayName);
    auto& manager = Ogre::OverlayManager::getSingleton();
    // The overlay refers to the panel, so it goes first.
    manager.destroy (overlay);
    manager.destroyOverlayElement (panel);
}

int TitlerSharedOverlay::getUseCount (const std::string& overlayName)
{
    const auto& counts = titler_shared_overlay::useCounts();
    // Unlike the map's index operator, find adds no entry for an unknown name.
    const auto found = counts.find (overlayName);
    return found != counts.end() ? found->second : 0;
}

} // namespace video
