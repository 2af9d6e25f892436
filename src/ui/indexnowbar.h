// The IndexNow key actions beside a password field: Generate, Save key file and Check, and a
// line that tells what the last one found. What the key is, which site it belongs to and what
// Generate does are the owner's: the bar asks for them when a button is used.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "base/event.h"
#include "indexnow/indexnowcheck.h"
#include "indexnow/keyactions.h"

class QLabel;
class QPushButton;

namespace qs {

class TIndexNowBar : public QWidget {
  Q_OBJECT
 public:
  TIndexNowBar(const TAppState& state, IDialogs& dialogs, QWidget* parent = nullptr);

  // The key in the password field, and the address of the site it is for.
  std::function<std::string()> key;
  std::function<std::string()> siteUrl;
  // Generate was clicked.
  std::function<void()> generate;
  // The save dialog, proposed the key file's name: the chosen path, or empty for Cancel.
  std::function<QString(const QString& proposedName)> pickSavePath;

  void ApplyTable(const TLanguageTable& table);
  void ShowStatus(const std::string& text, bool problem);
  // The last check ends (tests).
  std::function<void(const TKeyFileCheck&)> OnChecked;

  QPushButton* GenerateButton() const { return generate_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* CheckButton() const { return check_; }
  QLabel* Status() const { return status_; }

 private:
  void SaveKeyFile();
  void Check();

  IDialogs& dialogs_;
  QLabel *caption_, *status_;
  QPushButton *generate_, *save_, *check_;
  TKeyActions actions_;
  // Where the focus went when the focused Check button was disabled (see Check).
  bool refocusCheck_ = false;
  QPointer<QWidget> focusMovedTo_;
  // What the page listens to of the behaviour objects; it ends first, before the members
  // its handlers use.
  TSubscriptions listeners_;
};

}  // namespace qs
