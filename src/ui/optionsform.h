// The Options window: Proxy Settings, Timeouts Ports and Dialup Internet Connection, bound
// to the connection settings.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/languagechoice.h"
#include "base/dialogs.h"
#include "base/langtable.h"
#include "net/connectionsettings.h"
#include "ranking/rankkeys.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qs {

enum class TOptionsPanel { Proxy, TimeoutsPorts, Dialup, Language, RankKeys };

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  TOptionsForm(TConnectionSettings& settings, IDialogs& dialogs, QWidget* parent = nullptr);

  // What the dialog's creation reads: the time-out and ports, the dial-up boxes.
  void ReadSettings();
  // The proxy panel shows what the settings last read.
  void ShowProxyPanel();
  void OpenPanel(TOptionsPanel panel);
  TOptionsPanel OpenedPanel() const;
  void ApplyTable(const TLanguageTable& table);

  // The language panel: the choices offered, the current one selected (the first when it is
  // none of them).
  void ShowLanguages(const std::vector<TLanguageOffer>& offers, const std::string& current);
  // Apply on the language panel, with the choice.
  std::function<void(const std::string& choice)> OnLanguageChosen;
  QComboBox* LanguageField() const { return language_; }

  // After Apply on the proxy panel: the clients take the new values.
  std::function<void(const TProxyValues&)> OnProxyApplied;
  // The browse button of the trusted certificates field: the file chosen, or an empty text
  // when the choice was cancelled. A file-open dialog unless replaced.
  std::function<std::string(const std::string& current)> BrowseCaFile;

  // The ranking keys panel: one field per keyed ranking engine, holding its key as kept.
  void ShowRankKeys(const std::vector<TRankKeyEntry>& entries);
  // Apply on the ranking keys panel, with every field's engine and text as typed.
  std::function<void(const std::vector<TRankKeyEntry>&)> OnRankKeysApplied;
  // The key fields, in the order shown.
  const std::vector<QLineEdit*>& RankKeyFields() const { return keyFields_; }

  QSpinBox* TimeoutField() const { return timeout_; }
  QSpinBox* PortsField() const { return ports_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // After a change of size (longer captions in another language): the whole window on its
  // screen, moved left or up as far as needed.
  void KeepOnScreen();
  QWidget* BuildProxy();
  QWidget* BuildTimeouts();
  QWidget* BuildDialup();
  QWidget* BuildLanguage();
  QWidget* BuildRankKeys();
  void ApplyProxy();

  TConnectionSettings& settings_;
  IDialogs& dialogs_;
  QTabWidget* panels_;
  QLabel *proxyTip_, *hostLabel_, *portLabel_, *userLabel_, *passwordLabel_;
  QLineEdit *host_, *port_, *user_, *password_;
  QLabel *caFileTip_, *caFileLabel_;
  QLineEdit* caFile_;
  QPushButton* browseCaFile_;
  QRadioButton *behind_, *notBehind_;
  QLabel *timeoutsTip_, *timeoutLabel_, *portsLabel_, *dialupTip_, *connectionOptions_;
  QSpinBox *timeout_, *ports_;
  QCheckBox *onDemand_, *conPrompt_, *hangUp_;
  QLabel* languageLabel_;
  QComboBox* language_;
  QLabel *keysTip_, *noKeys_;
  QFormLayout* keysForm_;
  std::vector<std::string> keyEngines_;
  std::vector<QLineEdit*> keyFields_;
  std::vector<QPushButton*> applyButtons_, closeButtons_;
  // The texts of the refusals Apply shows: the built-in table until ApplyTable gives one.
  TLanguageTable table_;
};

}  // namespace qs
