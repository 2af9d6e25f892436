#include "projects/wizards.h"

#include "base/errors.h"
#include "base/text.h"
#include "projects/naming.h"
#include "projects/projectfields.h"

namespace qs {

void TWizard::SetUrl(std::string_view url) {
  url_ = std::string(url);
}

void TWizard::SetContact(TContactData contact) {
  contact_ = std::move(contact);
}

void TWizard::Reset() {
  handOff_.spiderOptions = TSpiderOptions{};
  step_ = 1;
  choice_ = TAddChoice::JustAdd;
}

std::string TWizard::ValidateContact() const {
  return std::string(MissingContactField(contact_));
}

std::string TWizard::TooLongField() const {
  auto tooLong = [this](std::string_view key, std::string_view caption, const std::string& value) {
    if (value.size() <= TProjectFields::MaxLength(key)) return std::string();
    std::string name = Lookup(caption);
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    return name + " " + Lookup("fieldtoolong") + " " +
           std::to_string(TProjectFields::MaxLength(key));
  };
  if (std::string text = tooLong("url", "label2", url_); !text.empty()) return text;
  for (const TContactField& f : kContactFields)
    if (std::string text = tooLong(f.key, f.caption, contact_.*f.member); !text.empty())
      return text;
  return {};
}

bool TWizard::LeaveStep1() {
  // A bare host name is taken as the site it names rather than refused: what the user meant
  // is plain, and the field then shows the URL that is stored.
  url_ = WithDefaultScheme(url_);
  std::string failure = ValidateStep1();
  failure = failure.empty() ? TooLongField() : Lookup(failure);
  if (!failure.empty()) {
    dialogs_.Message(failure, TMsgDlgType::Error);
    step_ = 1;
    return false;
  }
  step_ = 2;
  return true;
}

bool TWizard::Connected() {
  if (!IsConnected || IsConnected()) return true;
  dialogs_.Message(Lookup("nointernet"), TMsgDlgType::Error);
  return false;
}

void TWizard::HandOff(std::string_view mode) {
  if (importMonitor)
    importMonitor->StartImport(mode, url_, handOff_.newProject, handOff_.spiderOptions);
}

// ---- new domain ---------------------------------------------------------------------------

std::string TNewDomainWizard::ValidateStep1() const {
  if (url_.empty()) return "nourl";
  if (std::string_view problem = UrlProblem(url_); !problem.empty()) return std::string(problem);
  const std::string domain = DomainNameOf(url_);
  if (IsIpv6Literal(domain)) return "ipv6domain";
  // Another spelling of a listed host is that domain (lists written before hosts had one
  // form may hold several; the first is found).
  if (IndexOfSameDomain(editor_.Domains(), domain) >= 0) return "duplicatedomain";
  return ValidateContact();
}

bool TNewDomainWizard::Add() {
  TNewProjectRecord& record = handOff_.newProject;
  record.contact = contact_;
  const std::string domain = DomainNameOf(url_);
  try {
    CheckDomainName(domain);
    if (choice_ == TAddChoice::JustAdd) {
      const std::string listed = ListedNameOf(url_);
      CheckProjectKey(ProjectKeyOf(listed));
      record.url = url_;
      record.domain = domain;
      record.listedName = listed;
      record.title.clear();
      record.description.clear();
      record.keywords.clear();
      editor_.CreateDomainWithProject(record);
      return true;
    }
    if (!Connected()) return false;
    record.url = url_;
    record.domain = domain;
    editor_.CreateDomain(record);
    HandOff(choice_ == TAddChoice::AddImportManual ? kJustSpider : kAddSpidered);
    return true;
  } catch (const NameError& e) {
    dialogs_.Message(e.what(), TMsgDlgType::Error);
    return false;
  } catch (const ConversionError& e) {  // a value longer than its line (TooLongField)
    dialogs_.Message(e.what(), TMsgDlgType::Error);
    return false;
  }
}

// ---- new project --------------------------------------------------------------------------

void TNewProjectWizard::Open() {
  Reset();
  std::string source = editor_.Text("url");
  if (source.empty()) source = editor_.CurrentDomain();
  // The site's root, with the scheme the site is reached by.
  std::string scheme = "http://";
  if (auto p = source.find("https://"); p != std::string::npos) {
    scheme = "https://";
    source.erase(0, p + 8);
  } else if (p = source.find("http://"); p != std::string::npos) {
    source.erase(0, p + 7);
  }
  if (auto slash = source.find('/'); slash != std::string::npos) source.resize(slash);
  SetUrl(scheme + source + "/");
  SetContact(ReadContact([this](std::string_view key) { return editor_.Text(key); }));
}

std::string TNewProjectWizard::ValidateStep1() const {
  if (url_.empty()) return "nourl";
  if (std::string_view problem = UrlProblem(url_); !problem.empty()) return std::string(problem);
  if (editor_.IndexOfProject(ListedNameOf(url_)) >= 0) return "duplicateproject";
  if (!editor_.ProjectSharingFileWith(ListedNameOf(url_)).empty()) return "sharedprojectfile";
  if (!SameDomain(DomainNameOf(url_), editor_.CurrentDomain())) return "wrongdomain";
  return ValidateContact();
}

bool TNewProjectWizard::Add() {
  TNewProjectRecord& record = handOff_.newProject;
  record.title.clear();
  record.description.clear();
  record.keywords.clear();
  record.contact = contact_;
  try {
    if (choice_ == TAddChoice::JustAdd) {
      const std::string listed = ListedNameOf(url_);
      CheckProjectKey(ProjectKeyOf(listed));
      record.url = url_;
      // The current domain as it is listed, which may be an older spelling of the host.
      record.domain = editor_.CurrentDomain();
      record.listedName = listed;
      editor_.CreateProject(record);
      return true;
    }
    if (!Connected()) return false;
    // Every importing way starts from this site: the record names it too.
    record.url = url_;
    record.domain = editor_.CurrentDomain();
    HandOff(choice_ == TAddChoice::AddImportManual ? kJustSpider : kAddSpidered);
    return true;
  } catch (const NameError& e) {
    dialogs_.Message(e.what(), TMsgDlgType::Error);
    return false;
  } catch (const ConversionError& e) {  // a value longer than its line (TooLongField)
    dialogs_.Message(e.what(), TMsgDlgType::Error);
    return false;
  }
}

}  // namespace qs
