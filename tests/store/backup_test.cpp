// The application folder as one archive and back: what goes in, what comes back, and the
// archives a restore refuses, built here with libarchive the way a hostile or foreign file
// would be made.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/errors.h"
#include "store/backup.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// Every file and folder under `root` (folders end in "/") with the bytes of the files.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_symlink()) {
      tree[rel] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      tree[rel + "/"] = "";
    } else {
      std::ifstream f(e.path(), std::ios::binary);
      tree[rel] = std::string(std::istreambuf_iterator<char>(f), {});
    }
  }
  return tree;
}

// The siblings of the folder: what a restore may have left beside it.
std::vector<std::string> Siblings(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(folder).parent_path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base.Write("app/dfd.ini", "[Application]\r\nlang=english\r\n");
    base.Write("app/data/domains/domains.zro", "[List]\r\nart.example\r\n");
    base.Write("app/data/domains/projects/art.example/Index.zro", "[Index]\r\nurl=x\r\n");
    base.Write("app/data/café ✓.txt", std::string("bytes\0with a NUL", 16));
    base.Write("app/empty.txt", "");
    fs::create_directories(base.Path("app/reports/empty folder"));
  }
  std::string App() const { return base.Path("app"); }

  test::TempFolder base;  // holds the application folder "app", archives and what a restore
                          // puts beside "app"
};

TEST_F(BackupTest, RestoreBringsBackTheFolderAndKeepsTheOneItReplaced) {
  const auto original = Tree(App());
  // What belongs to writes under way and what a restore would refuse stays out.
  base.Write("app/data/domains/.domains.zro.lock", "123 host");
  base.Write("app/data/domains/.domains.zro.Ab12Cd", "half written");
  fs::create_symlink("/etc/passwd", base.Path("app/passwd"));
  const std::string archive = base.Path("backup.tar.gz");
  const TBackupResult written = WriteBackup(App(), archive);
  EXPECT_EQ(written.files, 5);
  EXPECT_EQ(written.skipped, std::vector<std::string>{"passwd"});

  // The folder changes after the backup: a file changed, one added, one removed.
  base.Write("app/dfd.ini", "changed");
  base.Write("app/new.txt", "new");
  fs::remove(base.Path("app/empty.txt"));
  const auto changed = Tree(App());

  const TRestoreResult restored = RestoreBackup(archive, App());
  EXPECT_EQ(restored.files, 5);
  EXPECT_EQ(restored.previous, App() + ".before-restore");
  EXPECT_EQ(Tree(App()), original);
  EXPECT_EQ(Tree(App() + ".before-restore"), changed);
  EXPECT_EQ(Siblings(App()),
            (std::vector<std::string>{"app", "app.before-restore", "backup.tar.gz"}));

  // A second restore would lose the kept folder: refused before anything is touched.
  EXPECT_THROW(RestoreBackup(archive, App()), BackupRefused);
  EXPECT_EQ(Tree(App()), original);
  EXPECT_EQ(Tree(App() + ".before-restore"), changed);
}

TEST_F(BackupTest, AnArchiveInsideTheFolderIsNotTakenIntoItself) {
  const std::string archive = App() + "/backups/today.tar.gz";
  fs::create_directories(App() + "/backups");
  base.Write("app/backups/today.tar.gz", "an older backup");
  WriteBackup(App(), archive);
  WriteBackup(App(), archive);  // replaces the first, still without itself
  fs::rename(archive, base.Path("today.tar.gz"));
  fs::remove_all(App());
  const TRestoreResult restored = RestoreBackup(base.Path("today.tar.gz"), App());
  EXPECT_TRUE(restored.previous.empty()) << "no folder was there to keep";
  EXPECT_TRUE(fs::is_directory(App() + "/backups"));
  EXPECT_FALSE(fs::exists(App() + "/backups/today.tar.gz"));
  EXPECT_EQ(base.Read("app/dfd.ini"), "[Application]\r\nlang=english\r\n");
}

// This process's file size limit, lowered while it lives: a write past it fails (EFBIG, with
// SIGXFSZ ignored meanwhile) whoever runs the process, root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit lower{bytes, old_.rlim_max};
    lowered_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Lowered() const { return lowered_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool lowered_ = false;
};

TEST_F(BackupTest, AFailedWriteLeavesTheOldArchive) {
  const std::string archive = base.Path("backup.tar.gz");
  base.Write("backup.tar.gz", "the old archive");
  const auto oldArchiveIsAllThere = [&] {
    EXPECT_EQ(base.Read("backup.tar.gz"), "the old archive");
    EXPECT_EQ(Siblings(archive), (std::vector<std::string>{"app", "backup.tar.gz"}))
        << "the new archive's temporary file is left";
  };
  {
    // The disk takes no more bytes once the new archive has been started.
    const FileSizeLimit limit(1);
    ASSERT_TRUE(limit.Lowered());
    EXPECT_THROW(WriteBackup(App(), archive), IoError);
  }
  oldArchiveIsAllThere();

  // A member that cannot be read: only where the read bit counts, that is not for root.
  fs::permissions(base.Path("app/dfd.ini"), fs::perms::none);
  if (::access(base.Path("app/dfd.ini").c_str(), R_OK) != 0) {
    EXPECT_THROW(WriteBackup(App(), archive), IoError);
    oldArchiveIsAllThere();
  }
}

// One member of an archive made here.
struct Member {
  Member(std::string n, mode_t t = AE_IFREG, std::string b = {}, std::string l = {}, bool h = false)
      : name(std::move(n)), type(t), bytes(std::move(b)), link(std::move(l)), hardLink(h) {}
  std::string name;
  mode_t type;
  std::string bytes;
  std::string link;  // a symbolic link's target, or a hard link's other member
  bool hardLink;
};

constexpr const char* kMarker = "Quorvex Summit backup\nformat=1\n";

void WriteArchive(const std::string& path, const std::vector<Member>& members, bool gzip = true) {
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  if (gzip) archive_write_add_filter_gzip(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  for (const Member& m : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, m.name.c_str());
    archive_entry_set_filetype(e, m.type);
    archive_entry_set_perm(e, 0644);
    if (m.type == AE_IFLNK) archive_entry_set_symlink(e, m.link.c_str());
    if (m.hardLink) archive_entry_set_hardlink(e, m.link.c_str());
    if (m.type == AE_IFCHR) archive_entry_set_rdev(e, makedev(1, 3));
    archive_entry_set_size(e, static_cast<la_int64_t>(m.bytes.size()));
    ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << archive_error_string(a);
    if (!m.bytes.empty()) archive_write_data(a, m.bytes.data(), m.bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
}

TEST_F(BackupTest, RefusesArchivesItDidNotMakeAndMembersThatWouldLeaveTheFolder) {
  const Member marker{".quorvex-summit-backup", AE_IFREG, kMarker, "", false};
  const Member fine{"dfd.ini", AE_IFREG, "restored", "", false};
  const struct {
    const char* name;
    std::vector<Member> members;
    const char* message;
    bool gzip = true;
  } cases[] = {
      {"no marker", {fine}, "is not a backup of this program"},
      {"marker not first", {fine, marker}, "is not a backup of this program"},
      {"marker with other text",
       {{".quorvex-summit-backup", AE_IFREG, "something\n"}},
       "is not a backup of this program"},
      {"marker is a folder",
       {{".quorvex-summit-backup", AE_IFDIR}},
       "is not a backup of this program"},
      {"up and out", {marker, fine, {"../evil.txt", AE_IFREG, "x"}}, "lies outside the folder"},
      {"up and out deeper",
       {marker, {"data/../../evil.txt", AE_IFREG, "x"}},
       "lies outside the folder"},
      {"absolute", {marker, {"/tmp/evil.txt", AE_IFREG, "x"}}, "lies outside the folder"},
      {"symbolic link", {marker, {"data", AE_IFLNK, "", "/etc"}}, "is a link"},
      {"hard link", {marker, fine, {"copy.ini", AE_IFREG, "", "dfd.ini", true}}, "is a link"},
      {"character device", {marker, {"null", AE_IFCHR}}, "is a device"},
      {"block device", {marker, {"disk", AE_IFBLK}}, "is a device"},
      {"named pipe", {marker, {"pipe", AE_IFIFO}}, "is not a file or a folder"},
      {"uncompressed and unmarked", {fine}, "is not a backup of this program", false},
  };
  const auto tree = Tree(App());
  const auto siblings = Siblings(App());
  for (const auto& c : cases) {
    const std::string archive = base.Path("hostile.tar.gz");
    WriteArchive(archive, c.members, c.gzip);
    try {
      RestoreBackup(archive, App());
      ADD_FAILURE() << c.name << ": restored";
    } catch (const BackupRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
    fs::remove(archive);
    EXPECT_EQ(Tree(App()), tree) << c.name;
    EXPECT_EQ(Siblings(App()), siblings) << c.name;
  }
  EXPECT_FALSE(fs::exists("/tmp/evil.txt"));

  base.Write("junk.tar.gz", "not an archive at all");
  EXPECT_THROW(RestoreBackup(base.Path("junk.tar.gz"), App()), BackupRefused);
  EXPECT_THROW(RestoreBackup(base.Path("missing.tar.gz"), App()), IoError);
  EXPECT_EQ(Tree(App()), tree);
}

// A folder member and a member under a folder not listed before it both come back.
TEST_F(BackupTest, TakesMembersInAnyOrderInsideTheFolder) {
  const std::string archive = base.Path("other-order.tar.gz");
  WriteArchive(archive, {{".quorvex-summit-backup", AE_IFREG, kMarker},
                         {"./data/deep/file.txt", AE_IFREG, "deep"},
                         {"data/", AE_IFDIR},
                         {"top.txt", AE_IFREG, "top"}});
  RestoreBackup(archive, App());
  EXPECT_EQ(
      Tree(App()),
      (std::map<std::string, std::string>{
          {"data/", ""}, {"data/deep/", ""}, {"data/deep/file.txt", "deep"}, {"top.txt", "top"}}));
}

}  // namespace
}  // namespace qs
