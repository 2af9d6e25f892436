// Where the user left a window, kept in one key of \dfd.ini as Qt's geometry in Base64: read
// when the window opens, written a second after the user stops moving or resizing it (a drag
// sends many changes), and at once when the window closes with a write still due. A settings
// file that cannot be read or written is said through the dialogs; without dialogs the window
// simply keeps its place for this session.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "base/appfolder.h"
#include "base/dialogs.h"
#include "store/settings.h"

class QWidget;

namespace qs {

class TWindowPlace : public QObject {
  Q_OBJECT
 public:
  TWindowPlace(QWidget& window, const TAppFolder& folder, const SettingKey& key, IDialogs* dialogs);

  // Restores the stored geometry; false when none is stored, it cannot be read, or Qt cannot
  // use it. `alsoKey` is read in the same go into `alsoValue` (the main window's splitter).
  bool Restore(const SettingKey* alsoKey = nullptr, std::string* alsoValue = nullptr);
  // The window moved or changed size, or what OnSave writes changed: a write is due.
  void Changed() { saver_.start(); }
  // The window took its place (after Restore and showing it): no write is due for that.
  void Settled() { saver_.stop(); }
  bool Due() const { return saver_.isActive(); }
  // Writes the geometry, then what OnSave adds, now.
  void Save();
  void SaveIfDue() {
    if (Due()) Save();
  }

  // Other keys written with the geometry, in the same go.
  std::function<void()> OnSave;

 private:
  // Runs `io`; a failure is shown through the dialogs, or passed over without them.
  void Guarded(const std::function<void()>& io);

  QWidget& window_;
  TAppFolder folder_;
  SettingKey key_;
  IDialogs* dialogs_;
  QTimer saver_;
};

}  // namespace qs
