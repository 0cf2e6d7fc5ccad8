#pragma once

// The session as the program's editor sets it up: the program's aliases, the session's store
// commands given to the program's store, the library's imports over the session, and the skin's
// action manager to send commands as the skin's buttons do.
#include "tests/engine/session/EngineSessionFixture.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinManager.h"
#include "program/marlowfen/AliasRegistry.h"
#include "program/marlowfen/EnginePackImports.h"
#include "program/marlowfen/ProgramStore.h"
#include "tests/support/MessageLoop.h"

namespace program_session
{

/** The program's top-level window of the kind and title, null when none shows. */
template <typename WindowType>
WindowType* findWindow (const juce::String& title)
{
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* window = dynamic_cast<WindowType*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (window->getName() == title)
                return window;

    return nullptr;
}

class ProgramSessionFixture : public session_tests::EngineSessionFixture
{
protected:
    ProgramSessionFixture() { centre.setAliasTranslator (&aliases); }

    ~ProgramSessionFixture() override { stopSession(); }

    /** As the editor goes: the store, the imports, then the session. A fixture whose own members
        the session listens to (its settings) calls this first, so the session goes before them. */
    void stopSession()
    {
        store.stop();
        imports.detachSession();
        centre.setFirstCommandTarget (nullptr);
        session.reset();
        maquillage::GuiActionManager::deleteInstance();
        maquillage::LayoutManager::deleteInstance();
        maquillage::SkinManager::deleteInstance();
        centre.setAliasTranslator (nullptr);
    }

    void startSession (marlowfen_engine::Session::Options options = makeOptions())
    {
        store.attachTo (options);
        makeSession (std::move (options));
        centre.setFirstCommandTarget (session.get());
        imports.attachSession (*session);
    }

    /** The skin's action manager, which its scripts and buttons send commands through. */
    maquillage::GuiActionManager& skin()
    {
        auto& actions = maquillage::GuiActionManager::getInstance();
        actions.setAliasTranslator (&aliases);
        return actions;
    }

    marlowfen_program::AliasRegistry aliases;
    marlowfen_program::ProgramStore store { false, "Calderwave" };
    marlowfen_program::EnginePackImports imports;
};

} // namespace program_session
