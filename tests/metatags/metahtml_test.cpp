// The HTML tools on a source text: Delete, Paste, Inject, Load File and Save As, Go through
// HttpMeta against a scripted loopback server, and the hand-off of Update meta info.
#include "metatags/metahtml.h"

#include <gtest/gtest.h>

#include "support/fakeconnection.h"

#include <QEventLoop>
#include <QTimer>

#include "base/errors.h"
#include "metafixture.h"
#include "metatags/metahtmleditor.h"
#include "metatags/metaupdate.h"
#include "support/scriptserver.h"

namespace qs {
namespace {

using test::MetaFolder;

TEST(MetaDelete, RemovesEveryMetaElementWithItsLineBreakAndTheFirstPlainTitle) {
  struct Case {
    const char *name, *source, *cleaned;
  } cases[] = {
      {"three metas, one over two lines, and a title",
       "<html><head>\r\n<title>Old</title>\r\n<meta name=\"a\" content=\"1\">\r\n"
       "<meta name=\"b\"\r\n content=\"2\">\r\n<meta name=c>\r\n</head></html>",
       "<html><head>\r\n\r\n</head></html>"},
      {"capitals", "<HEAD>\r\n<META NAME=\"A\" CONTENT=\"1\">\r\n<Meta x>\n</HEAD>",
       "<HEAD>\r\n</HEAD>"},
      {"a title start tag with attributes", "<title lang=\"fr\">Titre</title>\r\n<meta a>\r\n",
       "\r\n"},
      {"a title start tag over two lines", "<TITLE\r\n id=t>T</TITLE>x", "x"},
      {"<titles> is no title", "<titles>a</titles><title>b</title>", "<titles>a</titles>"},
      {"only one line break goes, a lone CR counts as one", "<meta a>\r\r\n<meta b>\n\nx",
       "\r\n\nx"},
      {"no closing bracket removes to the end", "keep<meta name=\"cut", "keep"},
      {"only the first title", "<TITLE>one</TITLE>|<title>two</title>", "|<title>two</title>"},
      {"a closing title before the start tag is no range", "</title>x<title>y",
       "</title>x<title>y"},
      {"a meta formed by the removal goes too", "<me<meta>ta>", ""},
      {"nothing to remove", "<p>plain</p>", "<p>plain</p>"},
  };
  for (const auto& c : cases) {
    const std::string out = DeleteMetaTags(c.source);
    EXPECT_EQ(out, c.cleaned) << c.name;
  }
}

TEST(MetaDelete, KeepsTheMetaElementsThatDeclareTheEncoding) {
  struct Case {
    const char *name, *source, *cleaned;
  } cases[] = {
      {"meta charset", "<head>\r\n<meta charset=\"iso-8859-1\">\r\n<meta name=a>\r\n</head>",
       "<head>\r\n<meta charset=\"iso-8859-1\">\r\n</head>"},
      {"http-equiv Content-Type in capitals, unquoted",
       "<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=windows-1252\">\n"
       "<META NAME=\"keywords\" CONTENT=\"a\">\n",
       "<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=windows-1252\">\n"},
      {"over two lines, content first",
       "<meta content='text/html; charset=utf-8'\r\n http-equiv = 'content-type' />x",
       "<meta content='text/html; charset=utf-8'\r\n http-equiv = 'content-type' />x"},
      {"other http-equiv and a charset only in a content go",
       "<meta http-equiv=\"refresh\" content=\"5\">\r\n"
       "<meta name=\"description\" content=\"charset=latin1\">\r\n"
       "<meta name=\"x\" content=\"http-equiv=content-type\">y",
       "y"},
      {"the name charset inside another value goes",
       "<meta name=\"charset\" content=\"x\"><meta name=a charset>", "<meta name=a charset>"},
      {"a title inside a kept element's value is no title",
       "<meta charset=\"<title>\">x</title><title>T</title>",
       "<meta charset=\"<title>\">x</title>"},
      {"kept ones between removed ones",
       "<meta a>\r\n<meta charset=utf-8>\r\n<meta b>\r\n<title lang=fr>T</title>\r\n",
       "<meta charset=utf-8>\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeleteMetaTags(c.source), c.cleaned) << c.name;
}

TEST(MetaInsert, PasteAtTheCaretAndInjectAfterTheHeadStartTag) {
  const std::string block = AsLineBreaks("<META NAME=\"A\" CONTENT=\"1\">\r<TITLE>T</TITLE>\r");
  ASSERT_EQ(block, "<META NAME=\"A\" CONTENT=\"1\">\r\n<TITLE>T</TITLE>\r\n");
  struct PasteCase {
    size_t caret;
    const char* result;
    size_t caretAfter;
  } pastes[] = {
      {0, "B\r\nabc", 3},
      {3, "abcB\r\n", 6},
      {99, "abcB\r\n", 6},
      {1, "aB\r\nbc", 4},
  };
  for (const auto& c : pastes) {
    size_t caret = c.caret;
    EXPECT_EQ(InsertAt("abc", caret, "B\r\n"), c.result) << c.caret;
    EXPECT_EQ(caret, c.caretAfter);
  }
  struct InjectCase {
    const char *source, *result;
    bool injected;
  } injects[] = {
      {"<html><HEAD profile=\"x\"><title>t</title>",
       "<html><HEAD profile=\"x\">\r\nBLOCK<title>t</title>", true},
      {"<head>\r\n</head>", "<head>\r\nBLOCK\r\n</head>", true},
      {"<html><body>no head</body>", "<html><body>no head</body>", false},
      {"<head never closed", "<head never closed", false},
  };
  for (const auto& c : injects) {
    bool injected = !c.injected;
    EXPECT_EQ(InjectAfterHead(c.source, "BLOCK", &injected), c.result) << c.source;
    EXPECT_EQ(injected, c.injected);
  }
}

using test::FakeConnection;

class MetaHtmlEditorTest : public testing::Test {
 protected:
  MetaHtmlEditorTest()
      : f(test::kMetaCatalogue, "A=alpha\r\nAck=-1\r\nCck=-1\r\n"),
        editor(f.state, f.catalogue, answers, connection) {
    f.SelectProject();
  }
  MetaFolder f;
  TScriptedAnswerer answers;
  FakeConnection connection;
  TMetaHtmlEditor editor;
};

TEST_F(MetaHtmlEditorTest, PasteAndInjectTheProjectsBlockWithCrLf) {
  const std::string block =
      "<META NAME=\"A\" CONTENT=\"alpha\">\r\n<META HTTP-EQUIV=\"C\" CONTENT=\"\">\r\n";
  editor.SetSource("<html><Head>\r\n</head>", 0);
  editor.PasteMetaTags();
  EXPECT_EQ(editor.Source(), block + "<html><Head>\r\n</head>");
  editor.SetSource("<html><Head>\r\n</head>", 22);
  editor.PasteMetaTags();
  EXPECT_EQ(editor.Source(), "<html><Head>\r\n</head>" + block);
  editor.SetSource("<html><Head>\r\n</head>");
  editor.InjectMetaTags();
  EXPECT_EQ(editor.Source(), "<html><Head>\r\n" + block + "\r\n</head>");

  f.state.currentProjectKey.clear();  // no included tag: Inject puts only the line break
  editor.SetSource("<head></head>");
  editor.InjectMetaTags();
  EXPECT_EQ(editor.Source(), "<head>\r\n</head>");
  editor.PasteMetaTags();
  EXPECT_EQ(editor.Source(), "<head>\r\n</head>");
}

TEST_F(MetaHtmlEditorTest, LoadFileAndSaveAsRoundTripByteForByteInThePagesEncoding) {
  struct Case {
    const char* name;
    std::string bytes, source, encoding;
  } cases[] = {
      {"UTF-8", "<html>\r\n<head>\r\n<title>x</title>\r\n</head>\r\n\xC3\xA9\r\n</html>\r\n",
       "<html>\r\n<head>\r\n<title>x</title>\r\n</head>\r\n\xC3\xA9\r\n</html>\r\n", "UTF-8"},
      {"Latin-1",
       "<p>Caf\xE9 \xA3"
       "10</p>\r\n",
       "<p>Caf\xC3\xA9 \xC2\xA3"
       "10</p>\r\n",
       "windows-1252"},
      {"Windows-1252",
       "<meta charset=windows-1252>\r\n\x93"
       "a\x94\r\n",
       "<meta charset=windows-1252>\r\n\xE2\x80\x9C"
       "a\xE2\x80\x9D\r\n",
       "windows-1252"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF<p>\xE2\x82\xAC</p>\r\n", "<p>\xE2\x82\xAC</p>\r\n",
       "UTF-8"},
      {"UTF-16LE with a mark", std::string("\xFF\xFE<\0\xE9\0\r\0\n\0", 10), "<\xC3\xA9\r\n",
       "UTF-16LE"},
  };
  for (const auto& c : cases) {
    f.dir.Write("in.html", c.bytes);
    editor.ShowUrlBar();
    ASSERT_TRUE(editor.LoadFile(f.dir.Path("in.html"))) << c.name;
    EXPECT_FALSE(editor.UrlBarVisible());
    EXPECT_EQ(editor.Source(), c.source) << c.name;
    EXPECT_EQ(editor.Encoding().name, c.encoding) << c.name;
    EXPECT_FALSE(editor.Modified()) << c.name;
    editor.SaveAs(f.dir.Path("out.html"));
    EXPECT_EQ(f.dir.Read("out.html"), c.bytes) << c.name;
  }
  EXPECT_TRUE(answers.Calls().empty());

  // Typed characters the page's encoding has not are written as references; the line
  // breaks of a page are CR LF when it is saved.
  f.dir.Write("in.html", "<p>Caf\xE9</p>\n<p>\xA3</p>\n");
  ASSERT_TRUE(editor.LoadFile(f.dir.Path("in.html")));
  EXPECT_EQ(editor.Source(), "<p>Caf\xC3\xA9</p>\r\n<p>\xC2\xA3</p>\r\n");
  EXPECT_FALSE(editor.Modified());
  editor.SetSource(editor.Source() + "\xE2\x82\xAC \xC5\x82 \xE2\x80\x9C");
  EXPECT_TRUE(editor.Modified());
  editor.SaveAs(f.dir.Path("out.html"));
  EXPECT_EQ(f.dir.Read("out.html"), "<p>Caf\xE9</p>\r\n<p>\xA3</p>\r\n\x80 &#322; \x93");
  EXPECT_FALSE(editor.Modified());

  // A file that cannot be read leaves the source as it was, and asks nothing.
  const std::string before = editor.Source();
  editor.SetSource(before + "typed");
  EXPECT_THROW(editor.LoadFile(f.dir.Path("missing.html")), IoError);
  EXPECT_EQ(editor.Source(), before + "typed");
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_THROW(editor.SaveAs(f.dir.Path("no/such/folder/out.html")), IoError);
  EXPECT_TRUE(editor.Modified());
  EXPECT_EQ(DocumentFilter("All Files"),
            "*.htm *.html|*.htm;*.html|*.shtm *.shtml|*.shtm;*.shtml|*.asp|*.asp|*.php *.php3|"
            "*.php;*.php3|*.cfm|*.cfm|All Files|*.*");
}

TEST_F(MetaHtmlEditorTest, LoadingOverUnsavedChangesAsksFirstWithNoAsTheSafeAnswer) {
  test::ScriptServer server({{test::Write("HTTP/1.0 200 OK\r\n\r\nfrom the web"), test::Close()}});
  f.dir.Write("other.html", "other page");
  auto go = [&] {
    QEventLoop loop;
    editor.OnUrlLoadEnded = [&] { loop.quit(); };
    editor.SetMetaUrl(server.Base() + "/");
    editor.Go();
    if (!editor.Loading()) return;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
  };
  struct Case {
    const char* name;
    bool modify;
    int answer;  // mrNone: no question expected
    bool url;
    std::string source;
  } cases[] = {
      {"unchanged: no question", false, mrNone, false, "other page"},
      {"changed, No keeps the typing", true, mrNo, false, "typed"},
      {"changed, the dialog closed keeps it too", true, mrCancel, false, "typed"},
      {"changed, Yes loads", true, mrYes, false, "other page"},
      {"URL, changed, No: nothing is fetched", true, mrNo, true, "typed"},
      {"URL, changed, Yes", true, mrYes, true, "from the web"},
  };
  for (const auto& c : cases) {
    if (editor.Modified()) editor.SaveAs(f.dir.Path("kept.html"));  // the last case's typing
    f.dir.Write("start.html", "start");
    ASSERT_TRUE(editor.LoadFile(f.dir.Path("start.html")));  // nothing changed yet: no question
    if (c.modify) editor.SetSource("typed");
    const size_t calls = answers.Calls().size();
    const size_t requests = server.Requests().size();
    if (c.answer != mrNone) answers.Answer(c.answer);
    if (c.url)
      go();
    else
      EXPECT_EQ(editor.LoadFile(f.dir.Path("other.html")), c.source == "other page") << c.name;
    EXPECT_EQ(editor.Source(), c.source) << c.name;
    ASSERT_EQ(answers.Calls().size(), calls + (c.answer == mrNone ? 0 : 1)) << c.name;
    if (c.answer != mrNone) {
      const auto& q = answers.Calls().back();
      EXPECT_EQ(q.type, TMsgDlgType::Confirmation) << c.name;
      EXPECT_EQ(q.buttons, TMsgDlgButtons(mbYes | mbNo)) << c.name;
      EXPECT_EQ(q.text,
                "The document in the source code viewer has changes that were not saved. Load "
                "the other page and lose them?");
    }
    EXPECT_EQ(editor.Modified(), c.source == "typed") << c.name;
    if (c.url) {
      EXPECT_EQ(server.Requests().size(), requests + (c.answer == mrYes ? 1 : 0)) << c.name;
    }
  }
}

TEST_F(MetaHtmlEditorTest, GoLoadsThePageInItsEncodingOrKeepsTheDocumentAndSaysWhyNot) {
  const std::string page = "<html><head><meta name=x></head></html>";
  struct Case {
    const char* name;
    test::Script script;
    std::string source;   // "old": the document stayed
    std::string failure;  // in the message, empty when the page came
  } cases[] = {
      {"ok",
       {test::Write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page), test::Close()},
       page,
       ""},
      {"the server's charset",
       {test::Write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\n\r\n"
                    "<meta charset=utf-8>Caf\xE9\n"),
        test::Close()},
       "<meta charset=utf-8>Caf\xC3\xA9\r\n",
       ""},
      {"error status, nothing with the header",
       {test::Write("HTTP/1.0 404 Not Found\r\n\r\n"), test::Pause(50), test::Write("late body"),
        test::Close()},
       "old",
       "(HTTP 404 Not Found)"},
      {"error status with a body",
       {test::Write("HTTP/1.0 500 Server Error\r\n\r\n<p>oops</p>"), test::Close()},
       "old",
       "(HTTP 500 Server Error)"},
      {"connection reset", {test::Reset()}, "old", "("},
  };
  for (auto& c : cases) {
    test::ScriptServer server({c.script});
    editor.SetSource("old");
    answers.Answer(mrYes);  // the typed "old" may go
    editor.ShowUrlBar();
    EXPECT_EQ(editor.UrlLabel(), "URL:");
    editor.SetMetaUrl(server.Base() + "/page.html");
    QEventLoop loop;
    editor.OnUrlLoadEnded = [&] { loop.quit(); };
    const size_t calls = answers.Calls().size();
    editor.Go();
    ASSERT_TRUE(editor.Loading()) << c.name;
    EXPECT_FALSE(editor.UrlFieldVisible());
    EXPECT_EQ(editor.UrlLabel(), "Connecting...");
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(editor.Loading()) << c.name;
    EXPECT_EQ(editor.Source(), c.source) << c.name;
    EXPECT_EQ(editor.Modified(), c.source == "old") << c.name;
    EXPECT_FALSE(editor.UrlBarVisible());
    EXPECT_TRUE(editor.UrlFieldVisible());
    EXPECT_EQ(editor.UrlLabel(), "URL:");
    if (c.failure.empty()) {
      EXPECT_EQ(answers.Calls().size(), calls + 1) << c.name;  // the question alone
    } else {
      ASSERT_EQ(answers.Calls().size(), calls + 2) << c.name;
      const auto& m = answers.Calls().back();
      EXPECT_EQ(m.type, TMsgDlgType::Error);
      EXPECT_EQ(
          m.text.rfind(
              "The page could not be loaded from " + server.Base() + "/page.html " + c.failure, 0),
          0u)
          << m.text;
      EXPECT_NE(m.text.find("The document in the source code viewer was kept as it was."),
                std::string::npos)
          << m.text;
    }
    if (c.source == page) {
      ASSERT_EQ(server.Requests().size(), 1u);
      const std::string request = server.Requests()[0];
      EXPECT_EQ(request.rfind("GET /page.html HTTP/1.0\r\n", 0), 0u) << request;
      EXPECT_NE(request.find("User-Agent: Mozilla/3.0 (compatible)\r\n"), std::string::npos);
      EXPECT_NE(
          request.find("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"),
          std::string::npos);
    }
  }
  // An address the client cannot speak to fails the same way.
  editor.SetSource("old");
  answers.Answer(mrYes);
  editor.SetMetaUrl("ftp://site.test/");
  const size_t calls = answers.Calls().size();
  QEventLoop loop;
  editor.OnUrlLoadEnded = [&] { loop.quit(); };
  editor.Go();
  if (editor.Loading()) {
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
  }
  EXPECT_FALSE(editor.Loading());
  EXPECT_TRUE(editor.UrlFieldVisible());
  EXPECT_EQ(editor.Source(), "old");
  ASSERT_EQ(answers.Calls().size(), calls + 2);
  EXPECT_EQ(
      answers.Calls().back().text.rfind("The page could not be loaded from ftp://site.test/ (", 0),
      0u)
      << answers.Calls().back().text;
}

TEST_F(MetaHtmlEditorTest, GoShowsTheByteCountWhileDownloading) {
  test::ScriptServer server({{test::Write("HTTP/1.0 200 OK\r\n\r\n12345"), test::Pause(30),
                              test::Write("678"), test::Close()}});
  editor.SetMetaUrl(server.Base() + "/");
  std::vector<std::string> seen;
  QEventLoop loop;
  editor.OnUrlLoadEnded = [&] { loop.quit(); };
  editor.Go();
  auto original = editor.HttpMeta().OnDocData;
  editor.HttpMeta().OnDocData = [&](THttpCli& c, const char* b, int n) {
    original(c, b, n);
    seen.push_back(editor.UrlLabel());
  };
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(seen, (std::vector<std::string>{"Downloading... 5", "Downloading... 8"}));
  EXPECT_EQ(editor.Source(), "12345678");
}

class RecordingHandOff : public IImportHandOff {
 public:
  void StartImport(std::string_view mode, const std::string& startUrl,
                   const TNewProjectRecord& record, const TSpiderOptions&) override {
    calls.push_back(std::string(mode) + " " + startUrl + " " + record.url);
  }
  std::vector<std::string> calls;
};

TEST_F(MetaHtmlEditorTest, NoConnectionStopsGoAndUpdateMetaInfoWithTheMessage) {
  connection.connected = false;
  editor.SetSource("kept");
  editor.Go();
  EXPECT_FALSE(editor.Loading());
  EXPECT_EQ(editor.Source(), "kept");
  RecordingHandOff import;
  TWizardHandOff handOff;
  EXPECT_FALSE(UpdateMetaInfo(f.state, handOff, "http://site.test/", answers, connection, import));
  EXPECT_TRUE(import.calls.empty());
  ASSERT_EQ(answers.Calls().size(), 2u);
  for (const auto& call : answers.Calls())
    EXPECT_EQ(call.text, "No internet connection was detected.");

  connection.connected = true;
  EXPECT_TRUE(
      UpdateMetaInfo(f.state, handOff, "http://site.test/a.html", answers, connection, import));
  EXPECT_EQ(
      import.calls,
      (std::vector<std::string>{"updateproject http://site.test/a.html http://site.test/a.html"}));
}

}  // namespace
}  // namespace qs
