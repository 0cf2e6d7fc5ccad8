#pragma once

namespace test_support
{

/*  Where this build keeps what the tests use at run time. Only BuildPaths.cpp is compiled with these
    folders: the rest of the tests' code is then the same in every clone, and the shared compiler
    cache serves it to a clone in any folder. */

/** The root of the source tree: reference pictures, scripts and tools of the tests. */
const char* sourceFolder();

/** The program built beside the tests. */
const char* calderwaveExecutable();

/** The library preloaded into the program to list what its shut-down left running. */
const char* exitProbeLibrary();

/** The start of the companion-device stand-ins' folders: "whole" or "partial" completes it. */
const char* veskStubFolderPrefix();

} // namespace test_support
