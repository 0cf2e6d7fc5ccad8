#pragma once

#include "engine/packs/PackQuestion.h"
#include "samples/SamplePack.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** One session of the pack editor's list: its grid icon and size, a tick on the pack's default
    session. A click makes it the default; the right button offers delete, duplicate to and resize to. */
class PackDetailsSessionRow : public juce::Component,
                              private samples::CollectionGenericElement::Listener
{
public:
    enum MenuId { deleteItem = 1, duplicateOffset = 100, resizeOffset = 300, resizeThreshold = 250 };

    PackDetailsSessionRow (bool videoProduct, PackQuestion::Asker asker);
    ~PackDetailsSessionRow() override;

    /** Shows the session of the rows (either may be null for an empty row). */
    void setSession (samples::Database::ItemPtr pack, samples::Database::ItemPtr session);

    /** What the right button's menu chose: delete (asking twice), resize or duplicate. */
    void perform (int menuResult);
    juce::PopupMenu buildMenu() const;

    const juce::String& getSizeName() const noexcept { return sizeName; }
    samples::SampleSession* getSession() const noexcept { return session.get(); }

    void paint (juce::Graphics&) override;
    /** The icon and the tick, over the size label. */
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void elementChanged (samples::CollectionGenericElement*) override;
    void elementDeleted (samples::CollectionGenericElement*) override;
    void forgetSession();
    void askToDelete();

    const bool videoProduct;
    PackQuestion::Asker ask;
    juce::Label label;
    std::unique_ptr<samples::SamplePack> pack;
    std::unique_ptr<samples::SampleSession> session;
    juce::String sizeName;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};

} // namespace marlowfen_engine
