/*
 * Holds one converter in an atomic pointer that starts null, so threads can fetch or replace it
 * without a lock.
 */
#include "remote_media/MediaConverter.h"

#include <atomic>

namespace remote_media
{

namespace media_converter
{

std::atomic<MediaConverter*> installed { nullptr };

} // namespace media_converter

MediaConverter* MediaConverter::get()
{
    return media_converter::installed.load();
}

void MediaConverter::install (MediaConverter* converter)
{
    media_converter::installed.store (converter);
}

} // namespace remote_media
