// Speed and memory of the SDF table on a large engine table, against the bare cost of
// reading the file and splitting every line at commas.
//
//   bench_sdf [--records N] [--reps N] [--dir FOLDER]
//
// Generates an engine table of N records (default 100,000; 36 columns, the longest line
// about 600 characters) in a new temporary folder and measures, each in a child process of
// its own so that its peak memory is its own:
//   floor:   the file read into memory (one read(), and apart reads of 64 KB) and a memchr
//            walk counting its lines and commas, the least any reader of the table does;
//            the faster of the two is the floor;
//   open:    open the main engine table (file read, lines, field widths);
//   all:     open + the counting walk under "All Types" (enginetype and e_count of every
//            record);
//   engines: open + "Engines" view + the counting walk under it;
//   locate:  open + Locate of a name near the end;
//   close:   open + one edit + Close (the whole file written and synced).
// Prints the best and median times of the repetitions, the peak resident memory of each
// child, and the ratios that matter: (open + counting walk) / floor and peak memory / file
// size.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/appfolder.h"
#include "base/filesystem.h"
#include "engines/enginecatalogue.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Word(std::mt19937& rng, size_t min, size_t max) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<size_t> len(min, max), letter(0, 25);
  std::string w(len(rng), 'a');
  for (char& c : w) c = letters[letter(rng)];
  return w;
}

// One record as the engine files have them: a form description with field names, a
// hidden-fields column that makes some lines long.
std::string Record(std::mt19937& rng, int id, bool longest) {
  static const char* types[] = {"ENGINE", "FFA", "NETWORKS"};
  static const char* freqs[] = {"Daily", "Weekly", "Monthly", "Yearly"};
  const std::string name = "engine" + std::to_string(id);
  const std::string host = "www." + Word(rng, 5, 12) + ".com";
  std::string line = std::to_string(id) + "," + name + "," + types[id % 3] + ",english,," + "US," +
                     std::to_string(1 + id % 40) + "," + freqs[id % 4] + ",All,," + "http://" +
                     host + "/,http://" + host + "/cgi-bin/add.cgi,POST";
  for (const char* f : {"title",   "url",     "desc",     "category", "Cat3", "fname", "lname",
                        "company", "address", "address2", "email",    "city", "state", "zip",
                        "country", "phone",   "fax",      "keywords", "user", "pass",  "pass2"})
    line += std::string(",") + f;
  line += ",NO,";
  std::string hidden = "\"&submit=Add+URL&lang=en&src=" + Word(rng, 5, 20);
  while (hidden.size() < (longest ? 600 - line.size() - 1 : 30 + (rng() % 200)))
    hidden += "&" + Word(rng, 3, 8) + "=" + Word(rng, 2, 10);
  hidden.resize(std::min(hidden.size(), longest ? 600 - line.size() - 1 : hidden.size()));
  line += hidden + "\"";
  return line;
}

struct Child {
  double ms;
  long peakKb;
};

// Runs `work` in a child process; returns its time and peak resident memory.
Child Measure(const std::function<void()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    auto t0 = Clock::now();
    work();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (::write(fds[1], &ms, sizeof ms) != sizeof ms) std::_Exit(2);
    std::_Exit(0);
  }
  ::close(fds[1]);
  double ms = -1;
  if (::read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ms < 0) {
    std::fprintf(stderr, "bench_sdf: a measurement failed\n");
    std::exit(1);
  }
  return {ms, usage.ru_maxrss};
}

struct Figure {
  std::vector<double> ms;
  long peakKb = 0;
  double Best() const { return *std::min_element(ms.begin(), ms.end()); }
  double Median() const {
    auto v = ms;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

// The file's bytes in memory of their own, not filled first (the reads write every byte),
// read by one read() ...
struct TBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};
TBytes ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
  TBytes bytes{std::unique_ptr<char[]>(new char[static_cast<size_t>(st.st_size)]),
               static_cast<size_t>(st.st_size)};
  size_t got = 0;
  while (got < bytes.size) {  // one read(); the loop only takes a short read again
    const ssize_t n = ::read(fd, bytes.data.get() + got, bytes.size - got);
    if (n <= 0) std::abort();
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return bytes;
}

// ... or by reads of 64 KB appended, as the table reads its file.
std::string ReadInPieces(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char piece[65536];
  for (ssize_t n; (n = ::read(fd, piece, sizeof piece)) > 0;)
    text.append(piece, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// A memchr walk counting the lines and their commas.
void FloorWalk(std::string_view text) {
  size_t lines = 0, commas = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* lineEnd = eol ? eol : end;
    for (const char* c = p;
         (c = static_cast<const char*>(std::memchr(c, ',', static_cast<size_t>(lineEnd - c)))); ++c)
      ++commas;
    ++lines;
    p = lineEnd + 1;
  }
  if (lines == 0 || commas == 0) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  int records = 100000, reps = 5;
  std::string base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--records" && i + 1 < argc)
      records = std::atoi(argv[++i]);
    else if (a == "--reps" && i + 1 < argc)
      reps = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dir" && i + 1 < argc)
      base = argv[++i];
    else {
      std::fprintf(stderr, "usage: bench_sdf [--records N] [--reps N] [--dir FOLDER]\n");
      return 2;
    }
  }
  std::string folderName = base + "/qs-bench-sdf-XXXXXX";
  if (!::mkdtemp(folderName.data())) return 1;
  const qs::TAppFolder folder(folderName);
  std::filesystem::create_directories(folder.Path("\\data"));
  const std::string mainFile = folder.Path(qs::kMainTableFile);
  {
    std::mt19937 rng(42);
    std::string text;
    for (int i = 1; i <= records; ++i) text += Record(rng, i, i % 1000 == 0) + "\r\n";
    qs::WriteFileAtomically(mainFile, text);
    qs::WriteFileAtomically(folder.Path(qs::kCustomTableFile), "");
  }
  const double fileMb = static_cast<double>(std::filesystem::file_size(mainFile)) / 1e6;
  const std::string nearEnd = "engine" + std::to_string(records - 10);

  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"floor: one read", [&] { FloorWalk(ReadWhole(mainFile).View()); }},
      {"floor: 64 KB reads", [&] { FloorWalk(ReadInPieces(mainFile)); }},
      {"open",
       [&] {
         qs::TSdfDataSet t;
         t.SetFileName(mainFile);
         t.Open();
       }},
      {"open + walk (All Types)",
       [&] {
         qs::TEngineCatalogue c;
         c.Open(folder);  // opens and counts under All Types
         if (c.Counters(c.EnginesTable).total == 0) std::abort();
       }},
      {"open + walk (Engines)",
       [&] {
         qs::TEngineCatalogue c;
         c.Open(folder);
         c.SelectView(c.EnginesTable, qs::TTypeView::Engines);
         c.Count(c.EnginesTable);
       }},
      {"open + Locate near the end",
       [&] {
         qs::TSdfDataSet t;
         t.SetFileName(mainFile);
         t.SetSchema({"id", "e_name"});
         t.Open();
         if (!t.Locate("e_name", {nearEnd})) std::abort();
       }},
      {"open + edit + Close",
       [&] {
         qs::TSdfDataSet t;
         t.SetFileName(mainFile);
         t.SetSchema({"id", "e_name"});
         t.Open();
         t.Edit();
         t.Fields(1).SetAsString("edited");
         t.Post();
         t.Close();
       }},
  };

  std::printf("engine table: %d records, %.1f MB, %d repetitions\n", records, fileMb, reps);
  std::vector<Figure> figures(cases.size());
  for (int r = 0; r < reps; ++r) {
    for (size_t i = 0; i < cases.size(); ++i) {
      Child c = Measure(cases[i].second);
      figures[i].ms.push_back(c.ms);
      figures[i].peakKb = std::max(figures[i].peakKb, c.peakKb);
    }
  }
  std::printf("%-30s %10s %10s %12s\n", "measurement", "best ms", "median ms", "peak MB");
  for (size_t i = 0; i < cases.size(); ++i)
    std::printf("%-30s %10.1f %10.1f %12.1f\n", cases[i].first, figures[i].Best(),
                figures[i].Median(), figures[i].peakKb / 1024.0);
  // The floor is the faster of the two ways to read: one read() is the plain bound, but where
  // page faults are dear (a virtual machine) the faults taken inside one large read() can
  // cost more than reading in pieces; the smaller figure is the harder anchor.
  const double floor = std::min(figures[0].Median(), figures[1].Median());
  std::printf("\nfloor: %.1f ms (%s)\n", floor,
              figures[0].Median() <= figures[1].Median()
                  ? "one read"
                  : "64 KB reads, faster here than one read");
  const double walkRatio = figures[3].Median() / floor;
  std::printf("(open + walk All Types) / floor: %.2fx   (goal: at most 2x: %s)\n", walkRatio,
              walkRatio <= 2 ? "MET" : "MISSED");
  std::printf("(open + walk Engines) / floor:   %.2fx\n", figures[4].Median() / floor);
  // The child starts with the program's own pages; count only what the table adds.
  const Child idle = Measure([] {});
  const double tableMb = (figures[3].peakKb - idle.peakKb) / 1024.0;
  const double memoryRatio = tableMb * 1.048576 / fileMb;
  std::printf(
      "peak memory of open + walk, beyond an idle process: %.1f MB = %.2fx the file"
      "   (goal: at most 2x: %s)\n",
      tableMb, memoryRatio, memoryRatio <= 2 ? "MET" : "MISSED");
  std::filesystem::remove_all(folderName);
  return 0;
}
