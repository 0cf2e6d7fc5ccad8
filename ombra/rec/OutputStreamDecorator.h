#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace rec
{

/** An output stream that forwards to another one, which it may own. */
class OutputStreamDecorator : public juce::OutputStream
{
public:
    OutputStreamDecorator (juce::OutputStream* innerStream, bool ownsInnerStream);
    /** Flushes the inner stream, then deletes it when owned. */
    ~OutputStreamDecorator() override;

    void flush() override { inner->flush(); }
    bool setPosition (juce::int64 position) override { return inner->setPosition (position); }
    juce::int64 getPosition() override { return inner->getPosition(); }
    bool write (const void* data, size_t numBytes) override { return inner->write (data, numBytes); }

protected:
    juce::OutputStream& getInner() noexcept { return *inner; }

private:
    juce::OptionalScopedPointer<juce::OutputStream> inner;
};

} // namespace rec
