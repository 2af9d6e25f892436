// The table of contact fields: each field read from the key a created project stores it
// under, the required fields in their order, and the plain names.
#include "projects/contactfields.h"

#include <gtest/gtest.h>

#include "projects/projecteditor.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

// A value of its own in every field, so a field read from another's key shows.
TContactData Distinct() {
  TContactData c;
  int n = 0;
  for (const TContactField& f : kContactFields) c.*f.member = "v" + std::to_string(++n);
  return c;
}

TEST(ContactFields, EachFieldIsReadBackFromTheKeyACreatedProjectStoresItUnder) {
  test::TempFolder dir;
  TAppState state;
  state.folder = dir.AppFolder();
  TScriptedAnswerer answers;
  TProjectEditor editor(state, answers);
  TNewProjectRecord record;
  record.url = "http://site.test/";
  record.domain = "site.test";
  record.listedName = "Index";
  record.contact = Distinct();
  editor.CreateDomain(record);
  editor.CreateProject(record);
  ASSERT_TRUE(editor.ProjectLoaded());

  for (size_t i = 0; i < kContactFields.size(); ++i)
    for (size_t j = i + 1; j < kContactFields.size(); ++j)
      EXPECT_NE(kContactFields[i].member, kContactFields[j].member)
          << kContactFields[i].key << " and " << kContactFields[j].key << " share a member";

  EXPECT_EQ(ReadContact([&](std::string_view key) { return editor.Text(key); }), record.contact);
  const TDomainStore& store = editor.Store();
  EXPECT_EQ(ReadContact([&](std::string_view key) {
              return store.ReadProjectValue("site.test", "Index", "Index", key, "");
            }),
            record.contact);
}

TEST(ContactFields, RequiredFieldsAreCheckedInOrder) {
  const struct {
    std::vector<std::string TContactData::*> blank;
    std::string_view missing;
  } cases[] = {
      {{}, ""},
      {{&TContactData::company, &TContactData::password, &TContactData::fax}, ""},
      {{&TContactData::email, &TContactData::category}, "nocategory"},
      {{&TContactData::lastName, &TContactData::firstName}, "nofname"},
      {{&TContactData::altEmail, &TContactData::lastName}, "nolname"},
      {{&TContactData::altEmail, &TContactData::email}, "noemail"},
      {{&TContactData::altEmail}, "noaltemail"},
  };
  for (const auto& c : cases) {
    TContactData contact = Distinct();
    for (auto member : c.blank) (contact.*member).clear();
    EXPECT_EQ(MissingContactField(contact), c.missing);
  }
}

TEST(ContactFields, FieldsAreFoundByKeyAndByPlainName) {
  EXPECT_EQ(ContactFieldByKey("catagory")->member, &TContactData::category);
  EXPECT_EQ(ContactFieldByName("category")->member, &TContactData::category);
  EXPECT_EQ(ContactFieldByName("first")->member, &TContactData::firstName);
  EXPECT_EQ(ContactFieldByName("alt-email")->member, &TContactData::altEmail);
  EXPECT_EQ(ContactFieldByKey("alt_email")->member, &TContactData::altEmail);
  for (std::string_view other : {"url", "title", "alt_email", "", "Category"})
    EXPECT_EQ(ContactFieldByName(other), nullptr) << other;
  EXPECT_EQ(ContactFieldByKey("category"), nullptr);
}

}  // namespace
}  // namespace qs
