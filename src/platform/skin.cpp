#include "platform/skin.h"

#include "base/filesystem.h"

namespace qs {

std::string ReadSkin(const TAppFolder& folder) {
  return ReadTextFile(folder.Path("\\skin.skn")).value_or(std::string());
}

}  // namespace qs
