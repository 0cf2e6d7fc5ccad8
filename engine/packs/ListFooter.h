#pragma once

#include "engine/packs/Inapplist.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** The store list's footer: the date of the catalogue's last update, once a load has succeeded. */
class ListFooter : public juce::Component,
                   private Inapplist::Listener,
                   private juce::AsyncUpdater
{
public:
    explicit ListFooter (Inapplist& catalogue);
    ~ListFooter() override;

    juce::Label& getLabel() noexcept { return label; }
    void resized() override;

private:
    void catalogueLoaded (Inapplist&) override;
    void handleAsyncUpdate() override;

    Inapplist& catalogue;
    juce::Label label;
};

} // namespace marlowfen_engine
