// The owner's contact data and the category, field by field: the key each is stored and
// edited under, its member of TContactData, its plain name (the stored keys keep old
// spellings such as "catagory"), its caption, the most the wizards take of it, and the
// message the wizards show when a required one is empty. Every place that copies contact
// data field by field goes through this one table.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "projects/newproject.h"

namespace qs {

inline constexpr size_t kContactFieldLimit = 60;

struct TContactField {
  std::string_view key;  // in project files and the project editor
  std::string TContactData::*member;
  std::string_view name;              // plain: "category", "first", "alt-email", ...
  std::string_view caption;           // the language key of its caption
  size_t limit = kContactFieldLimit;  // bytes, cut at a whole UTF-8 character
  std::string_view missing;           // the message key when it is empty; none: optional
};

// In the order the wizards check them and the windows show them.
inline constexpr std::array<TContactField, 15> kContactFields = {{
    {"catagory", &TContactData::category, "category", "label21", kContactFieldLimit, "nocategory"},
    {"name", &TContactData::firstName, "first", "label23", kContactFieldLimit, "nofname"},
    {"last", &TContactData::lastName, "last", "label27", kContactFieldLimit, "nolname"},
    {"email", &TContactData::email, "email", "label28", kContactFieldLimit, "noemail"},
    {"alt_email", &TContactData::altEmail, "alt-email", "label5", kContactFieldLimit, "noaltemail"},
    {"password", &TContactData::password, "password", "label6", kContactFieldLimit, ""},
    {"company", &TContactData::company, "company", "label29", kContactFieldLimit, ""},
    {"address1", &TContactData::address1, "address1", "label31", kContactFieldLimit, ""},
    {"address2", &TContactData::address2, "address2", "label32", kContactFieldLimit, ""},
    {"city", &TContactData::city, "city", "label33", kContactFieldLimit, ""},
    {"state", &TContactData::state, "state", "label69", kContactFieldLimit, ""},
    {"zip", &TContactData::zip, "zip", "label34", kContactFieldLimit, ""},
    {"country", &TContactData::country, "country", "label35", kContactFieldLimit, ""},
    {"phone", &TContactData::phone, "phone", "label39", kContactFieldLimit, ""},
    {"fax", &TContactData::fax, "fax", "label70", kContactFieldLimit, ""},
}};

// The field stored under `key`, or its plain `name`; none for another text.
const TContactField* ContactFieldByKey(std::string_view key);
const TContactField* ContactFieldByName(std::string_view name);

// Contact data read field by field: `read` is given each field's key.
TContactData ReadContact(const std::function<std::string(std::string_view key)>& read);

// Each field cut to its limit.
TContactData WithinContactLimits(TContactData contact);

// The message key of the first required field that is empty, or an empty text.
std::string_view MissingContactField(const TContactData& contact);

}  // namespace qs
