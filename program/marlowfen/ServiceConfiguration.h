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

    /** The public identities stored in the settings file under their keys ("<NAME>_CLIENTID",
        "_CLIENTEMAIL", "_CLIENTCERTURL", "_LEGACYCLIENTID"), read before any settings provider is
        registered: a build or a user supplies them there. Stored secrets are never taken; a value
        holding blanks or control characters (a hand-edited file) counts as none. */
    static juce::StringPairArray readPublicIds (const juce::PropertySet& stored);

    /** The services the upload manager may create, in the order it asks for them. */
    static const juce::StringArray& readServices();

    /** A stand-in for every site on this machine, which the program's own tests name in the
        environment: CALDERWAVE_UPLOAD_SITES, an https address on the loopback interface, and
        CALDERWAVE_UPLOAD_SITES_CA, the certificate authorities its certificate is checked against. */
    struct LocalSites
    {
        juce::String address;
        juce::File authorities;

        /** The stand-in the environment names; none (empty) unless the address is https on the
            loopback interface and the authorities' file exists. */
        static LocalSites fromEnvironment();
        bool isNamed() const { return address.isNotEmpty(); }
        /** Sends every host of every site in the set to the stand-in. */
        void placeSitesIn (juce::StringPairArray& set) const;
    };
};

} // namespace marlowfen_program
