#include "projects/contactfields.h"

namespace qs {

const TContactField* ContactFieldByKey(std::string_view key) {
  for (const TContactField& f : kContactFields)
    if (f.key == key) return &f;
  return nullptr;
}

const TContactField* ContactFieldByName(std::string_view name) {
  for (const TContactField& f : kContactFields)
    if (f.name == name) return &f;
  return nullptr;
}

TContactData ReadContact(const std::function<std::string(std::string_view key)>& read) {
  TContactData contact;
  for (const TContactField& f : kContactFields) contact.*f.member = read(f.key);
  return contact;
}

std::string_view MissingContactField(const TContactData& contact) {
  for (const TContactField& f : kContactFields)
    if (!f.missing.empty() && (contact.*f.member).empty()) return f.missing;
  return {};
}

}  // namespace qs
