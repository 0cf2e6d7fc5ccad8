#pragma once

#include "engine/packs/Store.h"

#include <functional>

namespace marlowfen_engine
{

/** Fetches one pack's sound preview from the store into the store's preview folder, so that the
    preview pad plays a local file: no decoder ever opens an address from the catalogue. The fetch
    follows the store's checked redirects (https only), stops at maxPreviewBytes, and keeps nothing
    of a broken transfer. */
class Store::PreviewJob : public juce::ThreadPoolJob
{
public:
    static constexpr juce::int64 maxPreviewBytes = (juce::int64) 64 << 20;

    /** done hears the local file, or no file when the preview could not be fetched, on the message
        thread (also when the store is gone by then). */
    PreviewJob (Store& store, const juce::File& target, const juce::URL& url, std::function<void (const juce::File&)> done);

    JobStatus runJob() override;

private:
    bool fetch() const;
    bool copyWhole (juce::WebInputStream& in, const juce::File& part) const;

    Store& store;
    const juce::File target;
    const juce::URL url;
    std::function<void (const juce::File&)> done;
};

} // namespace marlowfen_engine
