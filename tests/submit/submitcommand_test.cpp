// The submit command on a ready application folder, against the practice server.
#include "cli/submitcommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "cli/commandline.h"
#include "platform/regional.h"
#include "practiceserver.h"
#include "submitfixture.h"
#include "support/scriptserver.h"

namespace qs {
namespace {

class SubmitCommand : public test::SubmitFixture {
 protected:
  int Run(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--home", dir.Root(), "submit"};
    all.insert(all.end(), args.begin(), args.end());
    out.str("");
    err.str("");
    return RunCommandLine(all, dir.Root(), dir.Root(), {in, out, err});
  }
  void SetUp() override {
    ASSERT_TRUE(server.Listen());
    // The installation data, then this test's own settings, tables and projects.
    std::filesystem::copy(QS_SOURCE_DIR "/data", dir.Root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    WriteSettings("1", 5, 30);
    dir.Write("data/domains/domains.zro", "[List]\r\ndom.example\r\n");
    dir.Write("data/domains/dom.example.zro", "[List]\r\nIndex\r\n/b.htm\r\n");
    const test::TValues project{{"url", "http://dom.example/"},
                                {"submitengines", "-1"},
                                {"submitcustom", "0"},
                                {"genreport", "0"}};
    WriteProject("dom.example", "Index", project);
    WriteProject("dom.example", "_b.htm", project);
    WriteTables({{{"e_name", "One"},
                  {"enginetype", "ENGINE"},
                  {"e_url", "http://one/"},
                  {"cgi_url", server.Base() + "/ok/1"},
                  {"method", "GET"},
                  {"url", "u"}},
                 {{"e_name", "Two"},
                  {"enginetype", "ENGINE"},
                  {"e_url", "http://two/"},
                  {"cgi_url", server.Base() + "/missing/2"},
                  {"method", "POST"},
                  {"url", "u"}}});
  }
  practice::TPracticeServer server;
  std::istringstream in;
  std::ostringstream out, err;
};

TEST_F(SubmitCommand, RunsTheNamedProjectsToTheirEnd) {
  ASSERT_EQ(Run({"dom.example", "/b.htm"}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("One\thttp://one/\tOK\tENGINE\tOK\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Two\thttp://two/\tNot Found\tENGINE\tFailed\n"), std::string::npos);
  EXPECT_NE(out.str().find("dom.example [/b.htm]\n  Status: Submission Complete...\n"),
            std::string::npos);
  EXPECT_NE(out.str().find("  Failed: 1\n"), std::string::npos);
  EXPECT_EQ(server.Received().size(), 2u);
  EXPECT_TRUE(dir.Exists("data/domains/projects/dom.example/_b.htm.hst"));
  EXPECT_FALSE(dir.Exists("data/domains/projects/dom.example/Index.hst"));
  // Submitted today: refused, nothing queued.
  EXPECT_EQ(Run({"dom.example", "/b.htm"}), kExitFailure);
  EXPECT_NE(err.str().find("already been submitted today"), std::string::npos);
}

// A request that fails before an answer header says what happened in its row; "Could not
// resolve to host" stays for the host that could not be resolved.
TEST_F(SubmitCommand, ARowWithoutAnAnswerNamesItsCause) {
  test::ScriptServer garbage({{test::WriteForever(std::string(4096, '\x01'))}});
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed.serverPort());
  closed.close();
  auto engine = [](const char* name, const std::string& cgi) {
    return test::TValues{{"e_name", name}, {"enginetype", "ENGINE"}, {"e_url", "http://x/"},
                         {"cgi_url", cgi}, {"method", "GET"},        {"url", "u"}};
  };
  WriteTables({engine("Garbage", garbage.Base() + "/g"), engine("Refused", refused + "/r"),
               engine("Nowhere", "http://no-such-host.invalid/n")});
  ASSERT_EQ(Run({"dom.example", "/b.htm"}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("Garbage\thttp://x/\tHTTP line too long\tENGINE\tFailed\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(
      out.str().find("Refused\thttp://x/\tConnection refused (Error #10061)\tENGINE\tFailed\n"),
      std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Nowhere\thttp://x/\tCould not resolve to host\tENGINE\tFailed\n"),
            std::string::npos)
      << out.str();
}

// A report that cannot be written once the run has ended (its template is missing) fails
// the command, and the output names what was not written; the history says no report.
TEST_F(SubmitCommand, AnEndThatCannotBeWrittenFailsTheCommandAndSaysWhat) {
  dir.Write("dfd.ini", "[Application]\r\nupdate=1\r\nports=5\r\ntimeout=30\r\nsubtemplate=" +
                           dir.Path("missing-template.htm") + "\r\n");
  WriteProject("dom.example", "_b.htm",
               {{"url", "http://dom.example/b.htm"},
                {"submitengines", "-1"},
                {"submitcustom", "0"},
                {"genreport", "-1"}});
  EXPECT_EQ(Run({"dom.example", "/b.htm"}), kExitFailure);
  EXPECT_EQ(server.Received().size(), 2u);
  EXPECT_NE(out.str().find("Not written: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("missing-template.htm"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("History: " + dir.Path("data/domains/projects/dom.example/_b.htm.hst")),
            std::string::npos)
      << out.str();
  // The dates did move: the project is not sent twice today.
  EXPECT_NE(dir.Read("data/domains/projects/dom.example/_b.htm.zro")
                .find("lastsub=" + regional::FormatDate(clock::Today())),
            std::string::npos);
}

// Files the end of an entry would write that cannot be written are found before anything is
// sent: the entry ends unsent with the reason, and the next run sends it as if for the first
// time. Read-only marks are mode bits, which the program honours under any user, root too.
TEST_F(SubmitCommand, NothingIsSentThatCouldNotBeRecorded) {
  const std::string folder = "data/domains/projects/dom.example";
  struct Case {
    const char* name;
    std::function<void()> make, undo;
    std::string named;  // the file the refusal names
    // Whether the project can still be read: in a read-only folder, a user other than root
    // cannot even take the project file's lock to read it, and that refuses the run first.
    bool readable;
  };
  const std::vector<Case> cases = {
      {"a read-only project folder", [&] { ::chmod(dir.Path(folder).c_str(), 0555); },
       [&] { ::chmod(dir.Path(folder).c_str(), 0755); }, folder, ::geteuid() == 0},
      {"a read-only project file", [&] { ::chmod(dir.Path(folder + "/_b.htm.zro").c_str(), 0444); },
       [&] { ::chmod(dir.Path(folder + "/_b.htm.zro").c_str(), 0644); }, folder + "/_b.htm.zro",
       true},
      {"a folder where the history goes",
       [&] { std::filesystem::create_directories(dir.Path(folder + "/_b.htm.hst")); },
       [&] { std::filesystem::remove(dir.Path(folder + "/_b.htm.hst")); }, folder + "/_b.htm.hst",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearReceived();
    const std::string project = dir.Read(folder + "/_b.htm.zro");
    c.make();
    EXPECT_EQ(Run({"dom.example", "/b.htm"}), kExitFailure);
    c.undo();
    EXPECT_EQ(server.Received().size(), 0u);
    EXPECT_NE(err.str().find(dir.Path(c.named)), std::string::npos) << err.str();
    if (c.readable) {
      EXPECT_NE(out.str().find("Not written: Cannot write " + dir.Path(c.named)), std::string::npos)
          << out.str();
    }
    EXPECT_EQ(dir.Read(folder + "/_b.htm.zro"), project);
    EXPECT_FALSE(dir.Exists(folder + "/_b.htm.hst"));
  }
  // Writable again, the same run goes through.
  ASSERT_EQ(Run({"dom.example", "/b.htm"}), kExitOk) << err.str();
  EXPECT_EQ(server.Received().size(), 2u);
}

TEST_F(SubmitCommand, ASignalStopsTheRunAsStopDoesAndItsHistoryIsWritten) {
  WriteTables({{{"e_name", "Silent"},
                {"enginetype", "ENGINE"},
                {"e_url", "http://silent/"},
                {"cgi_url", server.Base() + "/silent/1"},
                {"method", "GET"},
                {"url", "u"}}});
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::remove(dir.Path("data/domains/projects/dom.example/_b.htm.hst").c_str());
    WriteProject("dom.example", "_b.htm",
                 {{"url", "http://dom.example/b.htm"},
                  {"submitengines", "-1"},
                  {"submitcustom", "0"},
                  {"genreport", "0"}});
    server.ClearReceived();
    // Once the engine has the request (and will never answer), the signal comes.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!server.Received().empty()) {
        watch.stop();
        std::raise(signal);
      }
    });
    watch.start(10);
    ASSERT_EQ(Run({"dom.example", "/b.htm"}), kExitOk) << err.str();
    EXPECT_NE(err.str().find("submit: stopped"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("Status: Submission Stopped"), std::string::npos) << out.str();
    const std::string history = dir.Read("data/domains/projects/dom.example/_b.htm.hst");
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 2) << history;
    const std::string project = dir.Read("data/domains/projects/dom.example/_b.htm.zro");
    EXPECT_NE(project.find("lastsub=" + regional::FormatDate(QDate::currentDate())),
              std::string::npos)
        << project;
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);  // the default handler is back
  }
}

TEST_F(SubmitCommand, RefusesWhatItCannotRun) {
  EXPECT_EQ(Run({}), kExitUsage);
  EXPECT_EQ(Run({"--fast", "dom.example"}), kExitUsage);
  EXPECT_EQ(Run({"dom.example", "/none.htm"}), kExitFailure);
  WriteSettings("0");
  EXPECT_EQ(Run({"dom.example"}), kExitFailure);  // the database was never updated: No
  EXPECT_NE(err.str().find("Your database needs to be updated"), std::string::npos);
  EXPECT_EQ(server.Received().size(), 0u);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST_F(SubmitCommand, AProjectWithoutAUsableUrlIsNotSubmitted) {
  WriteProject("dom.example", "_b.htm",
               {{"url", "dom.example/b.htm"}, {"submitengines", "-1"}, {"genreport", "-1"}});
  const std::string file = dir.Read("data/domains/projects/dom.example/_b.htm.zro");
  EXPECT_EQ(Run({"dom.example", "/b.htm"}), kExitFailure);
  EXPECT_NE(
      err.str().find(
          "dom.example [/b.htm] is not submitted: The URL must start with http:// or https://."),
      std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("nothing was queued"), std::string::npos) << err.str();
  EXPECT_TRUE(server.Received().empty());
  EXPECT_EQ(dir.Read("data/domains/projects/dom.example/_b.htm.zro"), file);
  EXPECT_FALSE(dir.Exists("data/domains/projects/dom.example/_b.htm.hst"));
  // The other project of the domain still goes.
  ASSERT_EQ(Run({"dom.example"}), kExitOk) << err.str();
  EXPECT_EQ(server.Received().size(), 2u);
  EXPECT_TRUE(dir.Exists("data/domains/projects/dom.example/Index.hst"));
  EXPECT_FALSE(dir.Exists("data/domains/projects/dom.example/_b.htm.hst"));
}

}  // namespace
}  // namespace qs
