#pragma once

// The developer log lives with the developer tools; this path stays for code written against it.
#include "maquillage/widgets/DeveloperConsole.h"
