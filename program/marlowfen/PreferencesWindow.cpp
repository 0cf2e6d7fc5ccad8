/*
 * Builds the dialog around a settings panel and carries two things from one window to the next:
 * the page, through a variable that lasts for the run, and the bounds, through a setting. The
 * destructor stores the page and the next constructor shows it. Moves and resizes write the
 * bounds, except while the constructor is still at work. The close button ends in the window
 * deleting itself, so it must be created with new.
 */
#include "program/marlowfen/PreferencesWindow.h"

#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/PreferencesLookAndFeel.h"
#include "program/marlowfen/SettingsPanel.h"
#include "services/settings/SettingsManager.h"

#include <cstring>

namespace marlowfen_program
{

namespace preferences_window
{
    /** The page shown when the window last closed, for this run. */
    juce::String lastPage;

    // The fallback name serves when no JUCE application object exists.
    juce::String applicationName()
    {
        auto* application = juce::JUCEApplicationBase::getInstance();
        return application != nullptr ? application->getApplicationName() : juce::String ("Calderwave");
    }
} // namespace preferences_window

PreferencesWindow::PreferencesWindow (settings::SettingsManager& manager, std::function<void()> save)
    : juce::DialogWindow (juce::translate ("%s Preferences").replace ("%s", preferences_window::applicationName()),
                          PreferencesLookAndFeel::background, false, true),
      settings (manager), saveSettings (std::move (save)), lookAndFeel (std::make_unique<PreferencesLookAndFeel>())
{
    setDropShadowEnabled (false);
    setLookAndFeel (lookAndFeel.get());

    auto panel = std::make_unique<marlowfen_engine::SettingsPanel> (settings);
    panel->setSize (682, 640);
    // The window takes ownership of the panel and sizes itself to fit it, so the width and height
    // read below include the window's own borders. The panel must be in place before showPage,
    // which looks it up as the content.
    setContentOwned (panel.release(), true);

    if (preferences_window::lastPage.isNotEmpty())
        showPage (preferences_window::lastPage);

    setResizable (true, false);
    const auto frame = getPeer() != nullptr ? getPeer()->getFrameSize() : juce::BorderSize<int>();
    const auto w = getWidth(), h = getHeight();
    // The largest size follows from the starting one: a window 690 wide may grow to 1150.
    // restoreBounds clamps to these limits, so they are set first.
    setResizeLimits (w + frame.getLeftAndRight(), h + frame.getTopAndBottom(), w * 5 / 3, h * 4 / 3);
    restoreBounds();
    // Sizing and centring above also call moved and resized. Storing then would overwrite the
    // saved bounds before restoreBounds had read them.
    isBuilding = false;
}

PreferencesWindow::~PreferencesWindow()
{
    // The page is read off the panel's children, so this comes before the content is cleared. The
    // look is detached last, before its owning member is destroyed.
    preferences_window::lastPage = getCurrentPage();
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void PreferencesWindow::showPage (const juce::String& pageName)
{
    // Pages are matched by untranslated name but selected by the translated one. An unknown name
    // changes nothing.
    if (auto* panel = dynamic_cast<marlowfen_engine::SettingsPanel*> (getContentComponent()))
        if (panel->getShownPages().contains (pageName))
            panel->setCurrentPage (juce::translate (pageName));
}

juce::String PreferencesWindow::getCurrentPage() const
{
    auto* panel = dynamic_cast<marlowfen_engine::SettingsPanel*> (getContentComponent());

    if (panel == nullptr)
        return {};

    // The first child whose id starts with the prefix counts as the shown page, and the rest of
    // its id is the name. strlen counts bytes and substring characters, which agree for an ASCII
    // prefix.
    for (auto* child : panel->getChildren())
        if (child->getComponentID().startsWith (marlowfen_engine::SettingsPanel::pageIdPrefix))
            return child->getComponentID().substring ((int) std::strlen (marlowfen_engine::SettingsPanel::pageIdPrefix));

    return {};
}

void PreferencesWindow::closeButtonPressed()
{
    // Settings are saved even if another modal component then keeps the window open.
    if (saveSettings)
        saveSettings();

    if (isCurrentlyBlockedByAnotherModalComponent())
        return;

    // Listeners must be told synchronously, while the window still exists: the editor drops its
    // pointer in this call and so does not delete the window again. No member may be touched after
    // the delete.
    sendSynchronousChangeMessage();
    delete this;
}

void PreferencesWindow::moved()
{
    DialogWindow::moved();
    storeBounds();
}

void PreferencesWindow::resized()
{
    DialogWindow::resized();
    storeBounds();
}

void PreferencesWindow::storeBounds()
{
    if (isBuilding)
        return;

    const auto b = getBounds();
    settings.setValue (marlowfen_engine::MarlowfenSettingsProvider::preferencesWindowLastBounds,
                       settings::PropertyValue (juce::String (b.getX()) + " " + juce::String (b.getY()) + " "
                                                + juce::String (b.getWidth()) + " " + juce::String (b.getHeight())));
}

void PreferencesWindow::restoreBounds()
{
    const auto text = settings.copyValue (marlowfen_engine::MarlowfenSettingsProvider::preferencesWindowLastBounds).getString();
    // A leading blank would yield an empty first token and shift all four numbers, hence the trim.
    const auto tokens = juce::StringArray::fromTokens (text.trimStart(), ",; \t\r\n", {});

    if (text.isEmpty() || tokens.size() < 4)
    {
        centreWithSize (getWidth(), getHeight());
        return;
    }

    const juce::Rectangle<int> stored (tokens[0].getIntValue(), tokens[1].getIntValue(), tokens[2].getIntValue(),
                                       tokens[3].getIntValue());
    // JUCE returns the nearest display even for a point outside them all, so containment is tested
    // separately. Only the centre counts; a window partly off the screen is still restored.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (stored.getCentre(), false);
    const bool onScreen = display != nullptr && display->totalArea.contains (stored.getCentre());

    // The position is kept and only the size is clamped, as the limits may differ from those in
    // force when it was stored.
    if (onScreen && ! stored.isEmpty())
        setBounds (stored.withSize (juce::jlimit (getConstrainer()->getMinimumWidth(), getConstrainer()->getMaximumWidth(), stored.getWidth()),
                                    juce::jlimit (getConstrainer()->getMinimumHeight(), getConstrainer()->getMaximumHeight(), stored.getHeight())));
    else
        centreWithSize (getWidth(), getHeight());
}

} // namespace marlowfen_program
