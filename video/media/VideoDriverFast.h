#pragma once

#include "video/media/VideoDriver.h"

namespace video
{

/** The video driver of video file sources: one discarding lock and one copy per frame (one per row
    when the texture's rows are padded), no blit. Render thread only. */
class VideoDriverFast final : public VideoDriver
{
public:
    VideoDriverFast();
    ~VideoDriverFast() override;

    void upload (const void* data, std::size_t size) override;

    static int getLiveCount() noexcept;

protected:
    int textureUsage() const override;
};

} // namespace video
