#include "engines/databaseupdate.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>

#include "base/clock.h"
#include "base/errors.h"
#include "base/filesystem.h"
#include "base/text.h"
#include "engines/updateinfo.h"
#include "net/connectionsettings.h"
#include "net/receivelimits.h"
#include "platform/cabfile.h"
#include "platform/regional.h"
#include "store/settings.h"

namespace qs {
namespace {

constexpr const char* kSignatureFailure = "signature";
constexpr const char* kUnpackFailure = "unpack: ";

std::string_view Bytes(const QByteArray& a) {
  return std::string_view(a.constData(), static_cast<size_t>(a.size()));
}

std::string SizeText(int64_t bytes) {
  if (bytes >= receive_limit::kMiB && bytes % receive_limit::kMiB == 0)
    return std::to_string(bytes / receive_limit::kMiB) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

TDatabaseUpdate::TDatabaseUpdate(TAppState& state, TEngineCatalogue& catalogue, IDialogs& dialogs,
                                 TPublicKey trustedKey)
    : state_(state), catalogue_(catalogue), dialogs_(dialogs), trustedKey_(trustedKey) {
  http_.SetAgent(std::string(kUpdateAgent));
  http_.OnHeaderEnd = [this](THttpCli& c) {
    headerStatus_ = c.RcvdHeader().empty() ? 0 : c.StatusCode();
  };
  http_.OnDocData = [this](THttpCli&, const char*, int) { DocData(); };
  http_.OnRequestDone = [this](THttpCli&, THttpRequest, int error) { RequestDone(error); };
}

std::string TDatabaseUpdate::Lookup(std::string_view key) const {
  return state_.languageTable.Lookup(key);
}

void TDatabaseUpdate::Update() {
  // A second Update while one runs leaves the running one, and the tree it reports into,
  // alone.
  if (busy_ || http_.State() != THttpState::Ready) return;
  tree_.Build(Lookup("159"), Lookup("160"), Lookup("161") + " ", Lookup("162") + " ");
  failed_ = false;
  unreachable_ = false;
  restartRequested_ = false;
  softwareDue_ = false;
  archive_.clear();
  serverSoftware_.clear();
  busy_ = true;
  if (OnBusyChange) OnBusyChange();
  try {
    const TAppFolder& folder = state_.folder;
    TSettingsFile settings(folder);
    lang_ = settings->Text(setting::kLang);
    base_ = settings->Text(setting::kUpdateUrl);
    settings.Close();
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
    TConnectionSettings::ApplyStoredTo(folder, http_);
  } catch (const std::exception& e) {
    Abandon(e.what());
    return;
  }
  Start(kCheckPhase, TPart::Archive, UpdateCheckPath(lang_));
}

bool TDatabaseUpdate::PackagedSoftware() const {
  return state_.folder.InstalledProgram();
}

std::string TDatabaseUpdate::ArchivePath(TPhase phase) const {
  return "/summit/" + lang_ + (phase == kDataPhase ? "-data.cab" : "-software.cab");
}

void TDatabaseUpdate::Start(TPhase phase, TPart part, const std::string& path) {
  part_ = part;
  headerStatus_ = 0;
  stream_.close();
  body_.clear();
  stream_.setBuffer(&body_);
  stream_.open(QIODevice::WriteOnly);
  http_.SetTag(phase);
  http_.SetRcvdStream(&stream_);
  http_.SetRcvdStreamLimit(part == TPart::Signature ? kMaxSignatureBytes
                           : phase == kCheckPhase   ? receive_limit::kUpdateInfo
                                                    : receive_limit::kUpdateArchive);
  http_.SetURL(base_ + path);
  try {
    http_.Get();
  } catch (const THttpCliError& e) {
    Abandon(e.what());
  }
}

void TDatabaseUpdate::DocData() {
  if (part_ == TPart::Signature) return;  // the progress counts the archive's bytes
  // The check's phase text: the same "Downloading..." the other page fetches show.
  const std::string phaseText = http_.Tag() == kDataPhase       ? Lookup("141")
                                : http_.Tag() == kSoftwarePhase ? Lookup("142")
                                                                : Lookup("167");
  tree_.SetText(TUpdateTree::Status,
                Lookup("143") + " <b>" + phaseText + "</b> " + std::to_string(body_.size()), true);
}

void TDatabaseUpdate::RequestDone(int error) {
  lastError_ = error;
  stream_.close();
  // A body cut short (a reset connection, an answer beyond its bound) is no answer, whatever
  // its status line said; it is reported with the status code received.
  if (error != 0 && http_.StatusCode() == 200) body_.clear();
  const bool answered = error == 0 && http_.StatusCode() == 200;
  // Nothing at all came back: the server (or the proxy) could not be reached, and the
  // client's reason says why. The 404 the client reports then is no answer of the server.
  unreachable_ = error != 0 && http_.RcvdHeader().empty() && http_.RcvdCount() == 0;
  const auto phase = static_cast<TPhase>(http_.Tag());
  try {
    if (phase == kCheckPhase) {
      if (!answered) {
        ShowFailure(TUpdateTree::Status, "# 00-");
        Finish();
        return;
      }
      CheckDone();
    } else if (part_ == TPart::Archive) {
      // "Update Completed" waits until the archive is in place: a download that fails after
      // this point never shows it above its red line.
      if (!answered) {
        if (phase == kDataPhase) {
          ShowFailure(TUpdateTree::Status, "# 01-");
        } else {
          ShowFailure(TUpdateTree::Software, "# 02-");
          TSettingsFile settings(state_.folder);
          settings->WriteText(setting::kSoftware, "1");
          settings.Close();
        }
        Finish();
        return;
      }
      archive_.assign(body_.constData(), static_cast<size_t>(body_.size()));
      Start(phase, TPart::Signature, ArchivePath(phase) + std::string(kSignatureSuffix));
    } else {
      const bool trusted = answered && VerifySignature(trustedKey_, archive_, Bytes(body_));
      if (!trusted) {
        // An archive that cannot be proven to come from the publisher is a failed download
        // of its phase, with "signature" in place of the status code (unless the server
        // could not be reached for it).
        const std::string code =
            std::string(phase == kDataPhase ? "# 01-" : "# 02-") + kSignatureFailure;
        const TUpdateTree::TChild child =
            phase == kDataPhase ? TUpdateTree::Status : TUpdateTree::Software;
        if (unreachable_)
          ShowFailure(child, code);
        else
          tree_.AddLine(child, Lookup("144") + code, TUpdateColour::Red);
        if (phase != kDataPhase) {
          TSettingsFile settings(state_.folder);
          settings->WriteText(setting::kSoftware, "1");
          settings.Close();
        }
        Finish();
        return;
      }
      if (phase == kDataPhase)
        InstallData();
      else
        InstallSoftware();
    }
  } catch (const std::exception& e) {
    Abandon(e.what());
  }
}

void TDatabaseUpdate::ShowFailure(TUpdateTree::TChild child, const std::string& code) {
  if (unreachable_) {
    tree_.AddLine(child,
                  Lookup("updateunreachable") + " (" + HtmlEscaped(base_) +
                      "): " + HtmlEscaped(http_.ReasonPhrase()),
                  TUpdateColour::Red);
    return;
  }
  if (lastError_ != 0 && headerStatus_ != 0) {
    // The server answered, and the transfer failed after that (cut off, too slow, beyond its
    // bound): the status the server gave, then what ended it.
    const std::string why = lastError_ == http_error::kReceiveLimit
                                ? "stopped at its limit of " + SizeText(http_.RcvdStreamLimit())
                                : http_.ReasonPhrase();
    tree_.AddLine(child,
                  Lookup("144") + code + std::to_string(headerStatus_) + ": " + HtmlEscaped(why),
                  TUpdateColour::Red);
    return;
  }
  tree_.AddLine(child, Lookup("144") + code + std::to_string(http_.StatusCode()),
                TUpdateColour::Red);
}

void TDatabaseUpdate::CheckDone() {
  const auto answer = ReadKeyValues(Bytes(body_));
  TSettingsFile settings(state_.folder);
  const std::string localUpdate = settings->Text(setting::kUpdate);
  const std::string localSoftware = settings->Text(setting::kSoftware);
  settings.Close();

  const bool dataDue = VersionNumber(localUpdate) < VersionOf(answer, "update");
  tree_.SetText(TUpdateTree::Databases, Lookup(dataDue ? "157" : "156"));
  softwareDue_ = VersionNumber(localSoftware) < VersionOf(answer, "software");
  // Only the direct path (no data download) keeps the server's number for later.
  serverSoftware_ = dataDue ? "" : answer.at("software");
  tree_.SetText(TUpdateTree::Software, Lookup(softwareDue_ ? "155" : "154"));
  if (PackagedSoftware()) {
    // The program's files belong to the package manager: nothing of the software is
    // downloaded or installed here, whatever the server offers.
    tree_.AddLine(TUpdateTree::Software, Lookup("softpackage"), TUpdateColour::Green);
    softwareDue_ = false;
  }

  if (dataDue) {
    tree_.SetText(TUpdateTree::Status, Lookup("147"));
    Start(kDataPhase, TPart::Archive, ArchivePath(kDataPhase));
  } else if (softwareDue_) {
    StartSoftware();
  } else {
    tree_.SetText(TUpdateTree::Status, Lookup("146"));
    Finish();
  }
}

void TDatabaseUpdate::StartSoftware() {
  tree_.SetText(TUpdateTree::Status, Lookup("147"));
  Start(kSoftwarePhase, TPart::Archive, ArchivePath(kSoftwarePhase));
}

void TDatabaseUpdate::InstallData() {
  const TAppFolder& folder = state_.folder;
  TSdfDataSet& table = catalogue_.EnginesTable;
  // An archive the extraction would refuse is refused before anything in the folder
  // changes: the table stays open, and data.cab and update-info.txt of the last update stay
  // as they are.
  {
    TCABFile check(folder.Path(kDataArchiveFile));
    std::vector<TCabEntry> entries;
    std::string refusal;
    if (!check.ListBytes(archive_, entries)) {
      refusal = check.ErrorText();
    } else if (std::none_of(entries.begin(), entries.end(), [](const TCabEntry& e) {
                 return e.path == kUpdateInfoFile.substr(1);
               })) {
      refusal = "the archive holds no update-info.txt";
    }
    if (!refusal.empty()) {
      archive_.clear();
      tree_.AddLine(TUpdateTree::Status, Lookup("144") + "# 01-" + kUnpackFailure + refusal,
                    TUpdateColour::Red);
      Finish();
      return;
    }
  }
  // Unpacked from a file of its own; it becomes data.cab only once everything is in place.
  QTemporaryFile unpacked(QString::fromStdString(folder.Path("\\data.cab.XXXXXX")));
  if (!unpacked.open() ||
      unpacked.write(archive_.data(), static_cast<qint64>(archive_.size())) !=
          static_cast<qint64>(archive_.size()) ||
      !unpacked.flush()) {
    Abandon(OsErrorText("Cannot write file", unpacked.fileName().toStdString(), errno));
    return;
  }
  // Closing writes the user's changes first; when they cannot be written the table stays
  // open with them and nothing is unpacked.
  table.Close();
  // A table that start-up could not open is opened on its file after the update.
  table.SetFileName(folder.Path(kMainTableFile));

  std::string unpackFailure, error;
  try {
    // The archive holds an update-info.txt (checked above), so the one read below is this
    // archive's once the extraction succeeded.
    TCABFile cab(unpacked.fileName().toStdString());
    cab.OnWriteError = [this](const std::string& text) {
      dialogs_.Message(text, TMsgDlgType::Error);
    };
    const bool extracted = cab.ExtractTo(folder.Root());
    if (extracted) WriteFileAtomically(folder.Path(kDataArchiveFile), archive_);
    const std::optional<std::string> info =
        extracted ? ReadFileBytes(folder.Path(kUpdateInfoFile)) : std::nullopt;
    if (!cab.ErrorText().empty()) {
      unpackFailure = cab.ErrorText();
    } else if (!info) {
      unpackFailure = "the archive holds no update-info.txt";
    } else {
      const auto values = ReadKeyValues(*info);
      TSettingsFile settings(folder);
      static constexpr struct {
        const SettingKey* key;
        std::string_view name, line;
      } kComponents[] = {{&setting::kDb, "db", "151"},
                         {&setting::kManDb, "mandb", "150"},
                         {&setting::kCats, "cats", "149"},
                         {&setting::kRank, "rank", "148"}};
      for (const auto& c : kComponents) {
        const std::string name(c.name);
        if (VersionNumber(settings->Text(*c.key)) < VersionOf(values, name)) {
          tree_.AddLine(TUpdateTree::Databases, Lookup(c.line), TUpdateColour::Green);
          settings->WriteText(*c.key, values.at(name));
          VersionOf(values, "update");  // a conversion error for a missing or broken value
          settings->WriteText(setting::kUpdate, values.at("update"));
        }
      }
      if (!PackagedSoftware() &&
          VersionNumber(settings->Text(setting::kSoftware)) < VersionOf(values, "software")) {
        settings->WriteText(setting::kSoftware, values.at("software"));
        softwareDue_ = true;
      }
      settings.Close();
    }
  } catch (const std::exception& e) {
    error = e.what();
  }

  // Whatever happened, the lists and the main table come back from the files now in place.
  try {
    if (OnReloadLists) OnReloadLists();
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }
  try {
    table.Open();
    catalogue_.Count(table);
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }

  if (!error.empty()) {
    Abandon(error);
    return;
  }
  if (!unpackFailure.empty()) {
    // The archive arrived but cannot be installed: a failed data download whose code is
    // "unpack" and the reason.
    tree_.AddLine(TUpdateTree::Status, Lookup("144") + "# 01-" + kUnpackFailure + unpackFailure,
                  TUpdateColour::Red);
    Finish();
    return;
  }
  tree_.SetText(TUpdateTree::Status, Lookup("146"));
  state_.dbUp = regional::FormatDate(clock::Today());
  {
    TSettingsFile settings(folder);
    settings->WriteText(setting::kDbUp, state_.dbUp);
    settings.Close();
  }
  if (OnDatesChange) OnDatesChange();
  if (softwareDue_)
    StartSoftware();
  else
    Finish();
}

void TDatabaseUpdate::InstallSoftware() {
  const TAppFolder& folder = state_.folder;
  // The signature goes first: an archive without its signature beside it is never installed.
  WriteFileAtomically(folder.Path(kSoftwareSignatureFile), Bytes(body_));
  WriteFileAtomically(folder.Path(kSoftwareArchiveFile), archive_);
  archive_.clear();
  tree_.SetText(TUpdateTree::Status, Lookup("146"));
  restartRequested_ = true;
  tree_.AddLine(TUpdateTree::Software, Lookup("145"), TUpdateColour::Red);
  state_.softUp = regional::FormatDate(clock::Today());
  TSettingsFile settings(folder);
  settings->WriteText(setting::kSoftUp, state_.softUp);
  // When the check found only newer software, the version is stored once the archive is
  // here; the data path stored it from update-info.txt before the download.
  if (!serverSoftware_.empty() &&
      VersionNumber(settings->Text(setting::kSoftware)) < VersionNumber(serverSoftware_))
    settings->WriteText(setting::kSoftware, serverSoftware_);
  settings.Close();
  if (OnDatesChange) OnDatesChange();
  Finish();
}

void TDatabaseUpdate::Abandon(const std::string& text) {
  failed_ = true;
  dialogs_.Message(text, TMsgDlgType::Error);
  Finish();
}

void TDatabaseUpdate::Finish() {
  stream_.close();
  body_.clear();
  archive_.clear();
  if (!busy_) return;
  busy_ = false;
  // However the update ended, the status line no longer says that it is under way.
  if (!Succeeded()) tree_.SetText(TUpdateTree::Status, Lookup("updatefailed"));
  if (OnBusyChange) OnBusyChange();
  if (OnFinished) OnFinished(Succeeded());
}

}  // namespace qs
