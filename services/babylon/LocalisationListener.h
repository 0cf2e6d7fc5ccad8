#pragma once

namespace babylon
{

/** Base of everything that shows translated texts: told when the interface language changes so that
    it can translate its texts again. Constructing one registers it with the localisation (creating
    it when needed); destroying one unregisters it while the localisation still exists.
    Construct and destroy on the message thread. */
class LocalisationListener
{
public:
    LocalisationListener();
    LocalisationListener (const LocalisationListener&);
    LocalisationListener& operator= (const LocalisationListener&) noexcept { return *this; }
    virtual ~LocalisationListener();

    /** Called on the thread that changed the language (the message thread). */
    virtual void languageChanged() = 0;
};

} // namespace babylon
