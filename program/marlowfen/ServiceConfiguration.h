#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_program
{

/** The key/value set that says which upload services the product offers and with which public
    OAuth client identity: for each service "<NAME>_ENABLED" ("true" or "false") and its identity
    keys, looked up without regard to case. Client secrets and tokens are never kept here (the
    upload services keep their tokens in their own store): every "_CLIENTSECRET" key is present and
    empty whatever it was given. Any thread. */
struct ServiceConfiguration
{
    /** The set, in table order; publicIds gives "<NAME>_CLIENTID", "_CLIENTEMAIL" and
        "_CLIENTCERTURL" values, other keys in it are ignored. */
    static juce::StringPairArray make (const juce::StringPairArray& publicIds = {});

    /** The services the upload manager may create, in the order it asks for them. */
    static const juce::StringArray& readServices();
};

} // namespace marlowfen_program
