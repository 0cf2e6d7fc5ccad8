#pragma once

#include "engine/packs/StoreWindowOwner.h"
#include "engine/session/Session.h"

#include <memory>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** The store as the running program offers it: the session's "ShowStore" command (the skin's Store
    button and menu item) opens and closes the "Store" window, and asks for a tab of it. The store
    lists the catalogue of the resource server its setting names, downloads into the session's pack
    collection and opens a pack in the session. A plug-in only says where the store is. Message
    thread. */
class ProgramStore
{
public:
    using Setup = marlowfen_engine::StoreWindowOwner::Setup;

    /** The name is the product's, as a plug-in names it. */
    ProgramStore (bool pluginMode, const juce::String& productName);
    ~ProgramStore();

    /** Gives the session's store commands to this store; it must outlive the session. */
    void attachTo (marlowfen_engine::Session::Options& options);

    /** The store may open from now on, over what the setup gives. */
    void start (Setup setup);
    /** Closes the window and cancels the downloads, waiting for them: before the session and the
        collection they import into go. The store stays closed afterwards. */
    void stop();

    void show (bool visible);
    bool isVisible() const;
    void showTab (int index);

    /** Null before start and after stop. */
    marlowfen_engine::StoreWindowOwner* getWindowOwner() const noexcept { return owner.get(); }

    /** What the running program gives the store: the resource server of the settings, the session's
        preview pad and product, the collection (may be null) and the session's pack loader. */
    static Setup makeSetup (const settings::SettingsManager& settings, marlowfen_engine::Session& session,
                            marlowfen_engine::PackCollection* collection);

private:
    void tellWhereTheStoreIs() const;

    const bool pluginMode;
    const juce::String productName;
    std::unique_ptr<marlowfen_engine::StoreWindowOwner> owner;
};

} // namespace marlowfen_program
