#pragma once

#include "base/core/Ref.h"
#include "lube/model/ObjectInterface.h"

namespace lube
{

class TokenStreamInternals;

/** Objects with a text form. */
class Serializable : public ObjectInterface
{
public:
    virtual juce::String serialize() const = 0;

    /** Reads the object's text form from the token stream; true when it succeeded. */
    virtual bool deserialize (core::Ref<TokenStreamInternals>& tokens) = 0;
};

} // namespace lube
