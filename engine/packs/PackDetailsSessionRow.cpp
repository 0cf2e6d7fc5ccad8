/*
 * Draws one session of the pack as a list row and lets the mouse act on it. setSession binds the
 * row to a pack and a session, and is called again whenever the list reuses the row. A left click
 * makes the session the default, while a right click opens a menu whose result goes to perform.
 * Menu and question results arrive later, so they check that the row still exists before touching
 * it.
 */
#include "engine/packs/PackDetailsSessionRow.h"

#include "engine/packs/PackSizeMenu.h"

namespace marlowfen_engine
{

namespace pack_details_session_row
{
const juce::Colour background (0xff323232);
} // namespace pack_details_session_row

PackDetailsSessionRow::PackDetailsSessionRow (bool video, PackQuestion::Asker asker) : videoProduct (video), ask (std::move (asker))
{
    label.setColour (juce::Label::backgroundColourId, pack_details_session_row::background);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    // The label covers the whole row; letting clicks through is what brings them to the row's
    // mouseUp.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

PackDetailsSessionRow::~PackDetailsSessionRow()
{
    forgetSession();
}

// The listener is removed while the session object still exists, and afterwards the row counts as
// empty.
void PackDetailsSessionRow::forgetSession()
{
    if (session != nullptr)
        session->removeListener (this);

    session.reset();
}

// Drops the previous session first so a reused row no longer hears from it. Null items give a
// blank row.
void PackDetailsSessionRow::setSession (samples::Database::ItemPtr packItem, samples::Database::ItemPtr sessionItem)
{
    forgetSession();
    pack = packItem != nullptr ? std::make_unique<samples::SamplePack> (packItem) : nullptr;
    session = sessionItem != nullptr ? std::make_unique<samples::SampleSession> (sessionItem) : nullptr;

    if (session != nullptr)
        session->addListener (this);

    // Columns come first, so 8 columns and 4 rows read "8x4". The delete question uses the same
    // text.
    sizeName = session != nullptr ? juce::String ((int) session->getColumnCount()) + "x" + juce::String ((int) session->getRowCount())
                                  : juce::String();
    label.setText (sizeName, juce::dontSendNotification);
    repaint();
}

void PackDetailsSessionRow::paint (juce::Graphics& g)
{
    g.fillAll (pack_details_session_row::background);
}

// Icon and tick are painted after the children, because the label's opaque background would cover
// them if they were drawn in paint.
void PackDetailsSessionRow::paintOverChildren (juce::Graphics& g)
{
    if (session == nullptr)
        return;

    const auto h = getHeight();
    PackSizeMenu::drawGridIcon (g, (int) session->getColumnCount(), (int) session->getRowCount(), h);

    if (! session->isDefault())
        return;

    juce::Path tick;
    tick.startNewSubPath (1.5f, 3.0f);
    tick.lineTo (3.0f, 6.0f);
    tick.lineTo (8.0f, 0.0f);
    // The tick is sized from the row height and sits a quarter of it from the top. At height 38
    // the scale is 19 / 9, about 2.1, and x is the width minus 28.5.
    const auto scale = (float) h * 0.5f / 9.0f;
    const auto x = (float) getWidth() - (float) h * 0.25f - (float) h * 0.5f, y = (float) h * 0.25f;
    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (2.5f), juce::AffineTransform::scale (scale).translated (x, y));
}

void PackDetailsSessionRow::resized()
{
    label.setBounds (getLocalBounds());
}

// Duplicate and resize offer the same kind of size menu with different offsets, which lets perform
// tell the two apart from a single number.
juce::PopupMenu PackDetailsSessionRow::buildMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (deleteItem, juce::translate ("Delete"));
    menu.addSubMenu (juce::translate ("Duplicate to"), PackSizeMenu::build (pack.get(), duplicateOffset, videoProduct));
    menu.addSubMenu (juce::translate ("Resize to"), PackSizeMenu::build (pack.get(), resizeOffset, videoProduct));
    return menu;
}

void PackDetailsSessionRow::mouseUp (const juce::MouseEvent& event)
{
    if (session == nullptr || pack == nullptr)
        return;

    if (! event.mods.isRightButtonDown())
    {
        // setSession creates this pack object without loading its sessions, so they are loaded
        // before one is made the default.
        pack->loadSessions (false);
        pack->setDefaultSession (session.get());
        repaint();
        return;
    }

    // The list may delete the row while the menu is open. The weak pointer expires with the row,
    // and is tested before this is used.
    buildMenu().showMenuAsync (juce::PopupMenu::Options(), [this, alive = std::weak_ptr<bool> (alive)] (int result)
    {
        if (! alive.expired())
            perform (result);
    });
}

void PackDetailsSessionRow::perform (int result)
{
    if (session == nullptr || result == 0)
        return;

    // The upper 16 bits hold the columns with the submenu's offset still included, so values from
    // resizeThreshold up mean resize and lower ones duplicate. The delete id is compared first,
    // since it is not a size.
    const auto columns = result >> 16;

    if (result == deleteItem)
        askToDelete();
    else if (columns >= resizeThreshold)
    {
        session->setColumnCount (PackSizeMenu::columnsOf (result, resizeOffset), true);
        session->setRowCount (PackSizeMenu::rowsOf (result, resizeOffset), true);
        session->flushPendingSave();
    }
    else
    {
        // The copy is explicitly not the default, so duplicating the default session does not mark
        // two.
        session->duplicate ({ { "columnCount", PackSizeMenu::columnsOf (result, duplicateOffset) },
                              { "rowCount", PackSizeMenu::rowsOf (result, duplicateOffset) },
                              { "isDefault", false } });
    }
}

void PackDetailsSessionRow::askToDelete()
{
    const auto id = session->getId();
    auto sure = PackQuestion::okCancel (juce::translate ("Delete session ?"),
                                        juce::translate ("Are you sure you want to delete the ") + sizeName
                                            + juce::translate (" session?"),
                                        juce::MessageBoxIconType::NoIcon);
    // The row may be reused for another session, or deleted, while a question is open.
    const auto stillMine = [this, id, alive = std::weak_ptr<bool> (alive)] { return ! alive.expired() && session != nullptr
                                                                                       && session->getId() == id; };

    PackQuestion::ask (ask, sure, [this, stillMine] (int answer)
    {
        // Only OK continues. stillMine tests the row's own existence first, so session is not read
        // from a deleted row.
        if (answer != 1 || ! stillMine())
            return;

        PackQuestion tracks { juce::MessageBoxIconType::WarningIcon, juce::translate ("Remove tracks"),
                              juce::translate ("Remove tracks from database ?"),
                              { juce::translate ("Remove"), juce::translate ("Keep") } };
        // This answer decides about the tracks only: "Remove" is 1, and any other answer still
        // deletes the session but passes false for the tracks. The check is repeated because time
        // passes during this question as well.
        PackQuestion::ask (ask, tracks, [this, stillMine] (int removeTracks)
        {
            if (stillMine())
                session->removeWithChildren (removeTracks == 1, false);
        });
    });
}

void PackDetailsSessionRow::elementChanged (samples::CollectionGenericElement* element)
{
    // Repainting is enough for icon and tick, which read the session while painting. The size text
    // changes when the list calls setSession again.
    if (element == session.get())
        repaint();
}

void PackDetailsSessionRow::elementDeleted (samples::CollectionGenericElement* element)
{
    if (element != session.get())
        return;

    // Called by the session itself: it is released here, deleted once its notification has ended.
    session->removeListener (this);
    // The empty function exists only to hold the session until the message is handled. A
    // shared_ptr is used because the callback must be copyable, which a unique_ptr capture would
    // prevent.
    juce::MessageManager::callAsync ([doomed = std::shared_ptr<samples::SampleSession> (session.release())] {});
    repaint();
}

} // namespace marlowfen_engine
