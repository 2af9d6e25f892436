#include "metatags/metahtmleditor.h"

#include <cerrno>

#include "base/errors.h"
#include "base/filesystem.h"
#include "metatags/metahtml.h"
#include "metatags/metatagblock.h"
#include "net/connectionsettings.h"
#include "net/receivelimits.h"
#include "projects/domainstore.h"

namespace qs {

std::string DocumentFilter(const std::string& allFiles) {
  return "*.htm *.html|*.htm;*.html|*.shtm *.shtml|*.shtm;*.shtml|*.asp|*.asp|"
         "*.php *.php3|*.php;*.php3|*.cfm|*.cfm|" +
         allFiles + "|*.*";
}

TMetaHtmlEditor::TMetaHtmlEditor(TAppState& state, const TMetaCatalogue& catalogue,
                                 IDialogs& dialogs, IInternetConnection& connection)
    : state_(state),
      catalogue_(catalogue),
      dialogs_(dialogs),
      connection_(connection),
      httpMeta_(std::make_unique<THttpCli>()) {
  urlLabel_ = Lookup("label2");
  httpMeta_->SetAgent("Mozilla/3.0 (compatible)");
  httpMeta_->SetAccept("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
  httpMeta_->SetRcvdStreamLimit(receive_limit::kMetaPage);
  httpMeta_->OnDocData = [this](THttpCli& c, const char*, int) { HttpMetaDocData(c); };
  httpMeta_->OnRequestDone = [this](THttpCli&, THttpRequest, int error) {
    HttpMetaRequestDone(error);
  };
}

void TMetaHtmlEditor::SetSource(std::string text, size_t caret) {
  source_ = std::move(text);
  caret_ = caret;
}

std::string TMetaHtmlEditor::Block() const {
  const TDomainStore store(state_.folder);
  return AsLineBreaks(
      MetaTagBlock(catalogue_, store, state_.currentDomain, state_.currentProjectKey));
}

bool TMetaHtmlEditor::MayReplaceSource() {
  return !Modified() || dialogs_.Ask(Lookup("metareplaceask"));
}

void TMetaHtmlEditor::Loaded(TDecodedPage page) {
  // The source's line breaks are CR LF, as the editor gives them back, so a page loaded and
  // not touched is not taken for a changed one.
  source_ = AsLineBreaks(page.text);
  savedSource_ = source_;
  encoding_ = std::move(page.encoding);
  caret_ = 0;
}

bool TMetaHtmlEditor::LoadFile(const std::string& path) {
  HideUrlBar();
  // A file that cannot be read is reported without a question about the source it would
  // have replaced.
  auto bytes = ReadFileBytes(path);
  if (!bytes) throw IoError(OsErrorText("Cannot open file", path, ENOENT));
  if (!MayReplaceSource()) return false;
  Loaded(DecodePage(*bytes));
  return true;
}

void TMetaHtmlEditor::ShowUrlBar() {
  urlBarVisible_ = true;
  urlFieldVisible_ = true;
  urlLabel_ = Lookup("label2");
}

void TMetaHtmlEditor::Go() {
  if (loading_) return;
  if (!TConnectionSettings::CheckInternet(connection_, &dialogs_, state_.languageTable)) return;
  if (!MayReplaceSource()) return;
  urlFieldVisible_ = false;
  urlLabel_ = Lookup("168");
  received_.close();
  received_.setData(QByteArray());
  received_.open(QIODevice::WriteOnly);
  httpMeta_->SetRcvdStream(&received_);
  httpMeta_->SetURL(metaUrl_);
  TConnectionSettings::ApplyStoredTo(state_.folder, *httpMeta_);
  try {
    httpMeta_->Get();
    loading_ = true;
  } catch (const THttpCliError& e) {
    // The field and Go come back for another try.
    received_.close();
    urlFieldVisible_ = true;
    urlLabel_ = Lookup("label2");
    UrlBarChanged();
    LoadFailed(e.what());
    return;
  }
  UrlBarChanged();
}

void TMetaHtmlEditor::HttpMetaDocData(THttpCli& client) {
  urlLabel_ = Lookup("167") + " " + std::to_string(client.RcvdCount());
  UrlBarChanged();
}

void TMetaHtmlEditor::HttpMetaRequestDone(int error) {
  loading_ = false;
  const QByteArray& body = received_.data();
  const int status = httpMeta_->StatusCode();
  // Only a page the server gave is a document: on a failure (no answer, a cut answer, a page
  // over the size limit) or an error status the user's document stays, and is told why.
  std::string failure;
  if (error != 0)
    failure = httpMeta_->ReasonPhrase();
  else if (status < 200 || status > 299)
    failure = "HTTP " + std::to_string(status) + " " + httpMeta_->ReasonPhrase();
  if (failure.empty())
    Loaded(DecodePage(std::string_view(body.constData(), static_cast<size_t>(body.size())),
                      httpMeta_->ContentType()));
  received_.close();
  received_.setData(QByteArray());
  httpMeta_->SetRcvdStream(nullptr);
  urlFieldVisible_ = true;
  urlBarVisible_ = false;
  urlLabel_ = Lookup("label2");
  UrlBarChanged();
  if (!failure.empty()) LoadFailed(failure);
  if (OnUrlLoadEnded) OnUrlLoadEnded();
}

void TMetaHtmlEditor::LoadFailed(const std::string& reason) {
  dialogs_.Message(Lookup("metaloadfailed") + " " + metaUrl_ + " (" + reason + "). " +
                   Lookup("metaloadkept"));
}

void TMetaHtmlEditor::DeleteMetaTags() {
  HideUrlBar();
  source_ = qs::DeleteMetaTags(source_);
  if (caret_ > source_.size()) caret_ = source_.size();
}

void TMetaHtmlEditor::PasteMetaTags() {
  HideUrlBar();
  source_ = InsertAt(source_, caret_, Block());
}

void TMetaHtmlEditor::InjectMetaTags() {
  HideUrlBar();
  source_ = InjectAfterHead(source_, Block());
}

void TMetaHtmlEditor::SaveAs(const std::string& path) {
  HideUrlBar();
  WriteFileAtomically(path, EncodePage(source_, encoding_));
  savedSource_ = source_;
}

}  // namespace qs
