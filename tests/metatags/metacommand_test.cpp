// The meta and doorway commands on a small application folder.
#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"
#include "cli/commandline.h"
#include "metafixture.h"

namespace qs {
namespace {

class MetaCommandTest : public testing::Test {
 protected:
  struct Result {
    int code;
    std::string out, err;
  };
  Result Invoke(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", f.dir.Root()});
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCommandLine(args, "/nonexistent", "", {in, out, err});
    return {code, out.str(), err.str()};
  }
  test::MetaFolder f{test::kMetaCatalogue,
                     "Title=Shop\r\nTitleck=-1\r\nA=alpha\r\nAck=-1\r\nkeywords=red,blue\r\n"};
};

TEST_F(MetaCommandTest, BlockCleanAndInject) {
  Result r = Invoke({"meta", "site.test", "Index"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "<TITLE>Shop</TITLE>\n<META NAME=\"A\" CONTENT=\"alpha\">\n");

  f.dir.Write("doc.html", "<html><head>\r\n<title>x</title>\r\n<meta a>\r\n</head></html>");
  r = Invoke({"meta", "clean", f.dir.Path("doc.html")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "<html><head>\r\n\r\n</head></html>");

  r = Invoke({"meta", "inject", "site.test", "Index", f.dir.Path("doc.html"), "--out",
              f.dir.Path("injected.html")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(f.dir.Read("injected.html"),
            "<html><head>\r\n<TITLE>Shop</TITLE>\r\n<META NAME=\"A\" CONTENT=\"alpha\">\r\n"
            "\r\n<title>x</title>\r\n<meta a>\r\n</head></html>");

  struct Bad {
    std::vector<std::string> args;
    int code;
  } bad[] = {
      {{"meta", "site.test"}, 2},
      {{"meta", "clean"}, 2},
      {{"meta", "clean", f.dir.Path("missing.html")}, 1},
      {{"meta", "nowhere.test", "Index"}, 1},
      {{"meta", "site.test", "Index", "--bogus"}, 2},
      {{"doorway", "site.test", "Index"}, 2},
      {{"doorway", "site.test", "Index", "--template", "9"}, 2},
  };
  for (const auto& b : bad) EXPECT_EQ(Invoke(b.args).code, b.code) << b.args.back();
}

// Quotes and a tag in a value stay inside their attribute in the printed and the injected
// block; the stored value is as typed.
TEST_F(MetaCommandTest, TheInjectedBlockKeepsEachValueInsideItsTag) {
  f.dir.Write(test::MetaFolder::ProjectFile(),
              "[Index]\r\nurl=http://site.test/\r\n[MetaTags]\r\nTitle=Tom & Jerry <3\r\n"
              "Titleck=-1\r\nDescription=The \"best\" <small> shop\r\nDescriptionck=-1\r\n");
  const std::string block =
      "<TITLE>Tom &amp; Jerry &lt;3</TITLE>\r\n"
      "<META NAME=\"Description\" CONTENT=\"The &quot;best&quot; &lt;small> shop\">\r\n";
  Result r = Invoke({"meta", "site.test", "Index"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, ReplaceAll(block, "\r\n", "\n"));
  f.dir.Write("doc.html", "<html><HEAD lang=\"en\">\r\n</HEAD><body>x</body></html>");
  r = Invoke({"meta", "inject", "site.test", "Index", f.dir.Path("doc.html")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "<html><HEAD lang=\"en\">\r\n" + block + "\r\n</HEAD><body>x</body></html>");
  EXPECT_EQ(f.Stored("Description"), "The \"best\" <small> shop");
}

TEST_F(MetaCommandTest, CleanAndInjectWriteThePageInItsOwnEncoding) {
  f.dir.Write(test::MetaFolder::ProjectFile(),
              "[Index]\r\nurl=http://site.test/\r\n[MetaTags]\r\n"
              "A=Caf\xC3\xA9 \xC5\x82\r\nAck=-1\r\n");
  const std::string latin1 =
      "<head>\r\n<meta charset=iso-8859-1>\r\n<meta name=x>\r\n</head><p>\xE9 \xA3</p>";
  f.dir.Write("latin1.html", latin1);
  Result r = Invoke({"meta", "clean", f.dir.Path("latin1.html")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "<head>\r\n<meta charset=iso-8859-1>\r\n</head><p>\xE9 \xA3</p>");
  // é is in the page's encoding, ł is not.
  r = Invoke({"meta", "inject", "site.test", "Index", f.dir.Path("latin1.html")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "<head>\r\n<META NAME=\"A\" CONTENT=\"Caf\xE9 &#322;\">\r\n\r\n"
            "<meta charset=iso-8859-1>\r\n<meta name=x>\r\n</head><p>\xE9 \xA3</p>");
}

TEST_F(MetaCommandTest, DoorwayWritesThePreviewOrTheNamedFile) {
  f.dir.Write("data/doorways/templates/template2.html", "<p>$title</p>\n<p>$url</p>\n$content");
  f.dir.Write("data/doorcontent.htm", "$keywords\r\n");
  Result r = Invoke({"doorway", "site.test", "Index", "--template", "2"});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string page =
      "<p>Shop</p>\r\n<p><a href=\"http://site.test/\">http://site.test/</a></p>\r\nred,blue\r\n";
  EXPECT_EQ(f.dir.Read("data/doorways/templates/temp.html"), page);
  r = Invoke({"doorway", "site.test", "Index", "--template", "2", "--out", f.dir.Path("d.html")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(f.dir.Read("d.html"), page);
  // A missing template is the file's error.
  r = Invoke({"doorway", "site.test", "Index", "--template", "5"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("template5.html"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qs
