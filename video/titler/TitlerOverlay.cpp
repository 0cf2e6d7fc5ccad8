/*
 * Keeps one picture in a texture and material of its own and puts it on a panel that several
 * objects may share. A derived class takes the overlay, hands over a picture, then sets the
 * opacity and places the panel, in that order, since each picture brings a new material without
 * the earlier opacity. Taking the overlay, switching its visibility, replacing the picture or
 * placing the panel sets a flag that consumeChanged hands over once.
 */
#include "video/titler/TitlerOverlay.h"

#include "video/media/UniqueTextureName.h"
#include "video/sources/BgraPicture.h"
#include "video/titler/TitlerLayout.h"
#include "video/titler/TitlerSharedOverlay.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>

namespace video
{

TitlerOverlay::TitlerOverlay (std::string panel, std::string overlay, unsigned short z)
    : panelName (std::move (panel)), overlayName (std::move (overlay)), zOrder (z)
{
}

TitlerOverlay::~TitlerOverlay()
{
    // Other holders can keep the overlay alive, so it is hidden before the material its panel
    // names is removed.
    if (shared != nullptr)
        shared->getOverlay().hide();
    shared.reset();
    forgetPicture();
}

Ogre::Overlay* TitlerOverlay::getOverlay() const noexcept
{
    return shared != nullptr ? &shared->getOverlay() : nullptr;
}

void TitlerOverlay::takeOverlay()
{
    // Letting go first matters: a sole holder's count falls to 0, so the next line builds a fresh,
    // unscrolled overlay with a 1 by 1 panel. Taking the new one first would only move the count
    // from 1 to 2 and back.
    shared.reset();
    shared = std::make_unique<TitlerSharedOverlay> (panelName, overlayName, zOrder);
    applyVisibility();
    changed = true;
}

bool TitlerOverlay::setVisible (bool shouldBeVisible)
{
    visibleRequested = shouldBeVisible;
    applyVisibility();
    changed = true;
    return isShown();
}

bool TitlerOverlay::isShown() const noexcept
{
    return shared != nullptr && shared->getOverlay().isVisible() && pictureShown;
}

bool TitlerOverlay::consumeChanged()
{
    return std::exchange (changed, false);
}

void TitlerOverlay::applyVisibility()
{
    if (shared == nullptr)
        return;
    if (visibleRequested && pictureShown)
        shared->getOverlay().show();
    else
        shared->getOverlay().hide();
}

void TitlerOverlay::forgetPicture()
{
    // The unit belongs to the material removed below, so the pointer must not outlive it.
    unit = nullptr;
    texture.remove();
    if (! materialName.empty())
        Ogre::MaterialManager::getSingleton().remove (materialName, "General");
    materialName.clear();
}

bool TitlerOverlay::showPicture (const std::string& prefix, const std::string& key, const BgraPicture* picture)
{
    forgetPicture();
    materialName = makeUniqueTextureName (prefix + key);
    auto material = Ogre::MaterialManager::getSingleton().create (materialName, "General");
    // With no picture, or when the texture cannot be created, the material stays untextured and
    // the overlay is hidden.
    pictureShown = picture != nullptr && texture.create (materialName, picture->width, picture->height);
    if (pictureShown)
    {
        texture.upload (picture->pixels.data());
        auto* pass = material->getTechnique (0)->getPass (0);
        unit = pass->createTextureUnitState (materialName, 0);
        pass->setDepthCheckEnabled (false);
        pass->setDepthWriteEnabled (false);
        pass->setLightingEnabled (false);
        pass->setSceneBlending (Ogre::SBT_TRANSPARENT_ALPHA);
    }
    if (shared != nullptr)
        shared->getPanel().setMaterialName (materialName, "General");
    applyVisibility();
    changed = true;
    return pictureShown;
}

void TitlerOverlay::setOpacity (float alpha)
{
    // Multiplies the texture's own alpha: 0.5 over a pixel of 0.8 gives 0.4.
    if (unit != nullptr)
        unit->setAlphaOperation (Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, alpha);
}

void TitlerOverlay::placePanel (juce::Point<float> size, int justification)
{
    const auto topLeft = TitlerLayout::place (justification, size);
    panelBounds = { topLeft.x, topLeft.y, size.x, size.y };
    if (shared != nullptr)
    {
        shared->getPanel().setDimensions (size.x, size.y);
        shared->getPanel().setPosition (topLeft.x, topLeft.y);
    }
    changed = true;
}

} // namespace video
