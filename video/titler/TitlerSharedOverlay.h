#pragma once

#include <string>

namespace Ogre
{
class Overlay;
class OverlayContainer;
}

namespace video
{

/** One of the titler's two overlays (image or text), shared by every object of its kind: the
    first holder creates the panel and the overlay that shows it, later holders look them up by
    name, and the last one to let go destroys both. Render thread. */
class TitlerSharedOverlay
{
public:
    /** Takes the overlay of that name (creating it with the panel, 1 × 1 relative, at zOrder). */
    TitlerSharedOverlay (const std::string& panelName, const std::string& overlayName, unsigned short zOrder);
    ~TitlerSharedOverlay();

    Ogre::OverlayContainer& getPanel() const noexcept { return *panel; }
    Ogre::Overlay& getOverlay() const noexcept { return *overlay; }

    /** How many hold the overlay of that name. */
    static int getUseCount (const std::string& overlayName);

private:
    std::string panelName, overlayName;
    Ogre::OverlayContainer* panel = nullptr;
    Ogre::Overlay* overlay = nullptr;

    TitlerSharedOverlay (const TitlerSharedOverlay&) = delete;
    TitlerSharedOverlay& operator= (const TitlerSharedOverlay&) = delete;
};

} // namespace video
