// Opening a file or an address with the desktop's default handler, and starting another
// program, without waiting for either.
#pragma once

#include <string>
#include <vector>

namespace qs {

// Starts `program` with `arguments`, detached. False when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// Opens a file (a full path) or an address (http://...) with the desktop's default handler
// (xdg-open, or the program named by $QUORVEX_OPENER). False when no handler could start.
bool OpenWithDefaultHandler(const std::string& fileOrAddress);

// Opens a web address in the user's browser. Only http:// and https:// addresses are opened:
// addresses come from engine tables and update archives, and anything else (a file, a
// program's option) is refused with false.
bool OpenWebAddress(const std::string& address);

// The environment variable through which the command `quorvex-summit` tells the desktop
// executable it starts which program the user ran.
inline constexpr const char* kProgramVariable = "QUORVEX_PROGRAM";

// The full path of the program the user starts (`quorvex-summit`): what the autostart entry
// names and whose folder is the portable application folder. The desktop executable, started
// by it, learns it from QUORVEX_PROGRAM; any other executable is its own program.
std::string ProgramPath();

}  // namespace qs
