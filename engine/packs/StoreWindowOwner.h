#pragma once

#include "engine/packs/Store.h"

#include <functional>
#include <memory>

namespace marlowfen_engine
{

class PreviewPad;
class StoreDialogWindow;

/** What the program keeps of the store: the store model, made when the store is first shown, and
    the "Store" window with its panel while it is open. Message thread. */
class StoreWindowOwner
{
public:
    struct Setup
    {
        Store::Setup store;
        bool videoProduct = true;
        /** The session's preview pad, or null when there is none now. */
        std::function<PreviewPad*()> getPreviewPad;
    };

    explicit StoreWindowOwner (Setup setup);
    /** Closes the window, cancels the downloads and waits for them. */
    ~StoreWindowOwner();

    /** Opens the window (making the store model when needed) and brings it to the front, or closes
        and deletes it. */
    void show (bool visible);
    bool isVisible() const noexcept { return window != nullptr; }
    /** Opens the store at the tab. */
    void showTab (int index);

    Store* getStore() const noexcept { return store.get(); }
    StoreDialogWindow* getWindow() const noexcept { return window.get(); }

private:
    Setup setup;
    std::unique_ptr<Store> store;
    std::unique_ptr<StoreDialogWindow> window;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};

} // namespace marlowfen_engine
