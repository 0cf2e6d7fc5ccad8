#pragma once

#include "remote_media/LoginForm.h"

namespace remote_media
{

/** The sign-in window of Google. */
class GoogleLoginForm : public LoginForm
{
public:
    GoogleLoginForm (const ServiceInfos& infos, AuthInfo& token) : LoginForm (infos, token, "Google", "logo") {}
};

} // namespace remote_media
