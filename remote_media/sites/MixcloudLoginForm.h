#pragma once

#include "remote_media/LoginForm.h"

namespace remote_media
{

/** The sign-in window of Mixcloud. */
class MixcloudLoginForm : public LoginForm
{
public:
    MixcloudLoginForm (const ServiceInfos& infos, AuthInfo& token) : LoginForm (infos, token, "Mixcloud", "mixcloudLogo") {}
};

} // namespace remote_media
