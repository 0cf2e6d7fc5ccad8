/*
 * Opens and closes the store window around a store model that outlives it, so a window opened
 * again shows the same model. The window's panel refers to the store, which therefore has to be
 * destroyed after it.
 */
#include "engine/packs/StoreWindowOwner.h"

#include "engine/packs/StoreComponent.h"
#include "engine/packs/StoreDialogWindow.h"

namespace marlowfen_engine
{

StoreWindowOwner::StoreWindowOwner (Setup s) : setup (std::move (s))
{
}

StoreWindowOwner::~StoreWindowOwner()
{
    window.reset();

    if (store != nullptr)
        store->cancelAllDownloads();

    store.reset();
}

void StoreWindowOwner::show (bool visible)
{
    if (! visible)
    {
        window.reset();
        return;
    }

    if (window == nullptr)
    {
        if (store == nullptr)
            store = std::make_unique<Store> (setup.store);

        // Asked for each time a window is made, since the session's pad may have changed; an empty
        // function counts as no pad.
        auto* previewPad = setup.getPreviewPad ? setup.getPreviewPad() : nullptr;
        // The close button deletes the window later: it is still inside its own callback then.
        window = std::make_unique<StoreDialogWindow> (new StoreComponent (*store, previewPad, setup.videoProduct), [this]
        {
            juce::MessageManager::callAsync ([this, shown = window.get(), owner = std::weak_ptr<bool> (alive)] {
                // The expiry test comes first because the owner may be gone and its window
                // unreadable. The comparison spares a newer window opened before this message ran.
                if (! owner.expired() && window.get() == shown)
                    show (false);
            });
        });
    }

    window->setVisible (true);
    window->toFront (true);
}

void StoreWindowOwner::showTab (int index)
{
    // Guarantees a window for the line below.
    show (true);

    if (auto* panel = dynamic_cast<StoreComponent*> (window->getContentComponent()))
        panel->showTab (index);
}

} // namespace marlowfen_engine
