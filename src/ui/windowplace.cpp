#include "ui/windowplace.h"

#include <QByteArray>
#include <QWidget>
#include <exception>

namespace qs {

TWindowPlace::TWindowPlace(QWidget& window, const TAppFolder& folder, const SettingKey& key,
                           IDialogs* dialogs)
    : QObject(&window), window_(window), folder_(folder), key_(key), dialogs_(dialogs) {
  saver_.setSingleShot(true);
  saver_.setInterval(1000);
  connect(&saver_, &QTimer::timeout, this, &TWindowPlace::Save);
}

void TWindowPlace::Guarded(const std::function<void()>& io) {
  try {
    io();
  } catch (const std::exception& e) {
    if (dialogs_) dialogs_->Message(e.what(), TMsgDlgType::Error);
  }
}

bool TWindowPlace::Restore(const SettingKey* alsoKey, std::string* alsoValue) {
  std::string geometry;
  Guarded([&] {
    geometry = ReadSettingText(folder_, key_);
    if (alsoKey && alsoValue) *alsoValue = ReadSettingText(folder_, *alsoKey);
  });
  // A stored value that Qt cannot read (edited by hand) leaves the window as it is.
  return !geometry.empty() &&
         window_.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
}

void TWindowPlace::Save() {
  saver_.stop();
  Guarded([&] {
    WriteSettingText(folder_, key_, window_.saveGeometry().toBase64().toStdString());
    if (OnSave) OnSave();
  });
}

}  // namespace qs
