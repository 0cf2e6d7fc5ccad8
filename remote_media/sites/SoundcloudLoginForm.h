#pragma once

#include "remote_media/LoginForm.h"

namespace remote_media
{

/** The sign-in window of SoundCloud. */
class SoundcloudLoginForm : public LoginForm
{
public:
    SoundcloudLoginForm (const ServiceInfos& infos, AuthInfo& token) : LoginForm (infos, token, "SoundCloud", "soundcloudLogo") {}
};

} // namespace remote_media
