// The owner's contact data and the category, field by field: the key each is stored and
// edited under, its member of TContactData, its plain name (the stored keys keep old
// spellings such as "catagory"), its caption, and the message the wizards show when a
// required one is empty. How long each may be is TProjectFields::MaxLength of its key. Every place
// that copies contact data field by field goes through this one table.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "projects/newproject.h"

namespace qs {

struct TContactField {
  std::string_view key;  // in project files and the project editor
  std::string TContactData::*member;
  std::string_view name;     // plain: "category", "first", "alt-email", ...
  std::string_view caption;  // the language key of its caption
  std::string_view missing;  // the message key when it is empty; none: optional
};

// In the order the wizards check them and the windows show them.
inline constexpr std::array<TContactField, 15> kContactFields = {{
    {"catagory", &TContactData::category, "category", "label21", "nocategory"},
    {"name", &TContactData::firstName, "first", "label23", "nofname"},
    {"last", &TContactData::lastName, "last", "label27", "nolname"},
    {"email", &TContactData::email, "email", "label28", "noemail"},
    {"alt_email", &TContactData::altEmail, "alt-email", "label5", "noaltemail"},
    {"password", &TContactData::password, "password", "label6", ""},
    {"company", &TContactData::company, "company", "label29", ""},
    {"address1", &TContactData::address1, "address1", "label31", ""},
    {"address2", &TContactData::address2, "address2", "label32", ""},
    {"city", &TContactData::city, "city", "label33", ""},
    {"state", &TContactData::state, "state", "label69", ""},
    {"zip", &TContactData::zip, "zip", "label34", ""},
    {"country", &TContactData::country, "country", "label35", ""},
    {"phone", &TContactData::phone, "phone", "label39", ""},
    {"fax", &TContactData::fax, "fax", "label70", ""},
}};

// The field stored under `key`, or its plain `name`; none for another text.
const TContactField* ContactFieldByKey(std::string_view key);
const TContactField* ContactFieldByName(std::string_view name);

// Contact data read field by field: `read` is given each field's key.
TContactData ReadContact(const std::function<std::string(std::string_view key)>& read);

// The message key of the first required field that is empty, or an empty text.
std::string_view MissingContactField(const TContactData& contact);

}  // namespace qs
