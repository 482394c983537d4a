#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Starts program (a path with a slash, used exactly, relative ones from the
// caller's directory; a bare name is looked up in the absolute folders of PATH
// only, never in the current directory; never through a shell) with parameters split into words as
// splitCommandLine does, in workDir (empty: the caller's), with the caller's environment. Returns 0
// once the new program has been executed, else a system error code: 2 file missing, 3 folder
// missing, 267 working directory missing or not a folder, 5 not permitted, 193 not an executable
// format. The started program is not waited for and never left as a zombie. showMode is accepted
// for the callers' sake: X11 and Wayland give a launcher no way to set the first window state of
// another program, so it is unused.
int launchProgram(const std::string& program, const std::string& parameters,
                  const std::string& workDir, std::uint16_t showMode);

// As launchProgram, with the arguments (argv[1..]) given word by word.
int launchProgramArgs(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workDir, std::uint16_t showMode);

// The error code used for an errno value of a failed start.
int launchErrorCode(int err, const std::string& program);
