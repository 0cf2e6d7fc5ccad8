/*
 * Detaches an element from its blinker through Blinker::removeElement, on request or at
 * destruction, and reads the blinker's phase while one is attached.
 */
#include "base/vice/BlinkingElement.h"

#include "base/vice/Blinker.h"

namespace vice
{

BlinkingElement::~BlinkingElement()
{
    if (auto* attached = blinker.load())
        attached->removeElement (this);
}

void BlinkingElement::stopBlinking()
{
    if (auto* attached = blinker.load())
        attached->removeElement (this);
}

bool BlinkingElement::isBlinkOn() const noexcept
{
    auto* attached = blinker.load();
    return attached != nullptr && attached->isOn();
}

} // namespace vice
