// The program's own modules: shared libraries holding what few commands need and what would
// otherwise load large libraries into every command (the desktop's notices over QtDBus, the
// backup archive over libarchive). A module is loaded on first use and stays loaded.
#pragma once

#include <string>

namespace qs {

// Where modules are looked for. Empty (the default): the program's own folder (the portable
// layout), then the installed module folder relative to it. Otherwise that folder alone (the
// tests give the build's folder). Symbols already resolved are looked up again.
void SetModuleFolder(std::string folder);

using TModuleFunction = void (*)();

// The address of `symbol` (an extern "C" function) in the module `name`
// ("quorvex-summit-backup" for quorvex-summit-backup.so), loading it on first use. nullptr
// when the module cannot be found or loaded or lacks the symbol; `failure` then says why.
TModuleFunction ModuleSymbol(const std::string& name, const char* symbol, std::string& failure);

}  // namespace qs
