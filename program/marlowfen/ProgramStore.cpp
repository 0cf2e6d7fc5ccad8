/*
 * Keeps a store window behind one owning pointer, whose presence says whether the store can open.
 * Hooks given to the session options call back into this object, which forwards to the owner or,
 * in a plug-in, shows a message instead.
 */
#include "program/marlowfen/ProgramStore.h"

#include "program/marlowfen/StoreSettingsProvider.h"

namespace marlowfen_program
{

ProgramStore::ProgramStore (bool plugin, const juce::String& name) : pluginMode (plugin), productName (name)
{
}

ProgramStore::~ProgramStore()
{
    stop();
}

void ProgramStore::attachTo (marlowfen_engine::Session::Options& options)
{
    // The hooks look the owner up on each call, so they can be attached before start; until then
    // showing does nothing and visibility reads false.
    options.showStore = [this] (bool visible) { show (visible); };
    options.isStoreVisible = [this] { return isVisible(); };
    options.openStoreItem = [this] (int item) { showTab (item); };
}

void ProgramStore::start (Setup setup)
{
    owner = std::make_unique<marlowfen_engine::StoreWindowOwner> (std::move (setup));
}

void ProgramStore::stop()
{
    owner.reset();
}

void ProgramStore::show (bool visible)
{
    // A plug-in answers a request to show with the message and ignores a request to hide.
    if (pluginMode)
    {
        if (visible)
            tellWhereTheStoreIs();
    }
    else if (owner != nullptr)
    {
        owner->show (visible);
    }
}

bool ProgramStore::isVisible() const
{
    return owner != nullptr && owner->isVisible();
}

void ProgramStore::showTab (int index)
{
    if (! pluginMode && owner != nullptr)
        owner->showTab (index);
}

void ProgramStore::tellWhereTheStoreIs() const
{
    // Translating comes before the replacement, so the lookup key keeps its placeholder whatever
    // the product name.
    juce::AlertWindow::showMessageBoxAsync (
        juce::MessageBoxIconType::InfoIcon,
        juce::translate ("Launch %APPNAME% application to access the Store").replace ("%APPNAME%", productName),
        juce::translate ("The In-App Store is only accessible from the main %APPNAME% application.").replace ("%APPNAME%", productName));
}

ProgramStore::Setup ProgramStore::makeSetup (const settings::SettingsManager& settings, marlowfen_engine::Session& session,
                                             marlowfen_engine::PackCollection* collection)
{
    Setup setup;
    setup.store.endpoint = StoreSettingsProvider::read (settings);
    setup.store.collection = collection;
    // This and the preview pad callback hold the session by reference, so neither may be called
    // once it is gone.
    setup.store.openPack = [&session] (const juce::String& productId) { session.loadSamplePackByProductId (productId); };
    setup.videoProduct = session.getFeatures().isEnabled ("Calderwave");
    setup.getPreviewPad = [&session] { return &session.getPreviewPad(); };
    return setup;
}

} // namespace marlowfen_program
