/*
 * Holds the inner stream and flushes it before the pointer member lets it go.
 */
#include "ombra/rec/OutputStreamDecorator.h"

namespace rec
{

OutputStreamDecorator::OutputStreamDecorator (juce::OutputStream* innerStream, bool ownsInnerStream)
    : inner (innerStream, ownsInnerStream)
{
}

OutputStreamDecorator::~OutputStreamDecorator()
{
    inner->flush();
}

} // namespace rec
