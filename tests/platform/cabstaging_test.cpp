// The all-or-nothing guard of a cabinet extraction on its own: what stays and what goes when
// the staged entries are committed, when they are not, and when a rename fails half-way.
#include "platform/cabstaging.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engines/updatefixture.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

using Files = std::map<std::string, std::string>;

TEST(CabStaging, CommitPutsEverythingInPlaceOrTheFolderIsLeftAsItWas) {
  struct Case {
    const char* name;
    bool commit;
    bool blocked;  // the second destination is a folder: its rename fails
    Files after;
    int error;
  };
  const Files before = {{"keep.txt", "old"}, {"blocked/", ""}, {"blocked/inside.txt", "in"}};
  Files committed = before;
  committed["keep.txt"] = "second";
  committed["new/"] = committed["new/deeper/"] = "";
  committed["new/deeper/third.txt"] = "third";
  Files halfway = before;
  halfway["keep.txt"] = "first";
  halfway["new/"] = halfway["new/deeper/"] = "";
  const std::vector<Case> cases = {
      {"not committed: the temporary files and the new folders go", false, false, before, 0},
      {"committed: in staging order, so the later of one name wins; the folders stay", true, false,
       committed, 0},
      {"a failed rename: the ones before it stay in place with their folders, no temporary "
       "file is left",
       true, true, halfway, EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder dir;
    dir.Write("keep.txt", "old");
    dir.Write("blocked/inside.txt", "in");
    std::string failed;
    int error = 0;
    {
      TCabStaging staging;
      for (const char* folder : {"new", "new/deeper"}) {
        std::filesystem::create_directory(dir.Path(folder));
        staging.FolderCreated(dir.Path(folder));
      }
      dir.Write(".cab-1", "first");
      dir.Write(".cab-2", "second");
      dir.Write("new/deeper/.cab-3", "third");
      staging.Staged(dir.Path(".cab-1"), dir.Path("keep.txt"));
      staging.Staged(dir.Path(".cab-2"), dir.Path(c.blocked ? "blocked" : "keep.txt"));
      staging.Staged(dir.Path("new/deeper/.cab-3"), dir.Path("new/deeper/third.txt"));
      if (c.commit) error = staging.Commit(failed);
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(failed, c.error ? dir.Path("blocked") : "");
    EXPECT_EQ(test::Snapshot(dir.Root()), c.after);
  }
}

}  // namespace
}  // namespace qs
